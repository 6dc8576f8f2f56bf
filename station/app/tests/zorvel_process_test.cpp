// The built program Zorvel as a process: headless on a simulated adapter, single instance
// across processes, and a clean end on SIGTERM. The program writes its trace into a pipe that
// the test reads, so the test follows it line by line instead of waiting for time to pass.
#include "platform/display/tests/TrayDouble.h"
#include "platform/user/BoundedWaits.h"
#include "platform/system/tests/PrivateBus.h"
#include "wlan/api/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <poll.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A line the program writes soon; generous for the sanitizer builds.
constexpr int kLineWithinMs = 60000;
// A stop signal ends the program at once; how soon is a figure of the benchmark in bench/. A
// test's bound on it would measure the machine, so it is as generous as the others.
constexpr int kStopWithinMs = 60000;

class ZorvelProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zorvel-proc-XXXXXX").string();
        m_work = ::mkdtemp(pattern.data());
        fs::create_directories(m_work + "/install");
        fs::create_directories(m_work + "/run");
        fs::create_directories(m_work + "/store");
        // A copy of the installation whose option file turns the trace on; the program finds
        // its folder through its own executable, so that one is copied, not linked.
        for (auto const& entry : fs::directory_iterator(ZORVEL_BIN_DIR)) {
            auto const name = entry.path().filename().string();
            if (name != "Zorvel" && name != "Zorvel.ini")
                fs::create_symlink(entry.path(), m_work + "/install/" + name);
        }
        fs::copy_file(std::string(ZORVEL_BIN_DIR) + "/Zorvel", m_work + "/install/Zorvel");
        std::ifstream in(std::string(ZORVEL_BIN_DIR) + "/Zorvel.ini");
        std::ofstream out(m_work + "/install/Zorvel.ini");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("DebugMode=", 0) == 0 ? "DebugMode=5" : line) << "\n";
        std::ofstream(m_work + "/world.ini") << "[world]\nos = 12\nadmin = 1\n\n[adapter:wlan0]\nname = Test card\n"
                                                "mac = 00:1A:2B:3C:4D:5E\nkind = 5\ninit_delay_ms = 0\n";
    }

    void TearDown() override
    {
        for (pid_t pid : m_children)
            platform::testing::kill_and_reap(pid);
        if (m_trace)
            std::fclose(m_trace);
        std::error_code ignored;
        fs::remove_all(m_work, ignored);
    }

    // Starts the program with its trace going to `trace` (a pipe or a file), or, when `trace`
    // is empty, wherever the program sends it unasked, with standard error in `errors`.
    pid_t start(std::string const& trace, std::vector<std::string> args = {}, std::string const& errors = {})
    {
        pid_t const pid = ::fork();
        if (pid == 0) {
            if (!errors.empty()) {
                int const fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                    ::_exit(126);
            }
            ::setenv("VX_PRESENTER", "headless", 1);
            ::setenv("ZORVEL_RUNTIME_DIR", (m_work + "/run").c_str(), 1);
            ::setenv("VXSIM_STORE", (m_work + "/store").c_str(), 1);
            ::setenv("VXSIM_SCENARIO", (m_work + "/world.ini").c_str(), 1);
            if (trace.empty())
                ::unsetenv("ZORVEL_TRACE_FILE");
            else
                ::setenv("ZORVEL_TRACE_FILE", trace.c_str(), 1);
            ::setenv("ZORVEL_CACHE_DIR", (m_work + "/cache").c_str(), 1);
            std::string const program = m_work + "/install/Zorvel";
            std::vector<char*> argv { const_cast<char*>(program.c_str()) };
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        m_children.push_back(pid);
        return pid;
    }

    // A pipe the program writes its trace into; opened for reading and writing so that
    // neither side blocks on the open.
    std::string trace_pipe()
    {
        std::string const path = m_work + "/trace";
        ::mkfifo(path.c_str(), 0600);
        if (m_trace)
            std::fclose(m_trace);
        m_trace = std::fopen(path.c_str(), "r+");
        return path;
    }

    // Reads trace lines until one contains `text`; false when none does within the time a
    // line takes. The test holds the pipe's write end too, so the pipe never ends by itself.
    bool read_until(std::string const& text) { return read_until_within(text, kLineWithinMs); }

    // As read_until, but false once `ms` milliseconds pass without the line. The trace is
    // read without blocking.
    bool read_until_within(std::string const& text, int ms)
    {
        int const fd = ::fileno(m_trace);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char chunk[1024];
        for (;;) {
            while (std::fgets(chunk, sizeof chunk, m_trace)) {
                m_partial += chunk;
                if (m_partial.back() != '\n')
                    continue;
                m_lines.push_back(std::move(m_partial));
                m_partial.clear();
                if (m_lines.back().find(text) != std::string::npos)
                    return true;
            }
            std::clearerr(m_trace);
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd readable { fd, POLLIN, 0 };
            ::poll(&readable, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        }
    }

    // The exit status, or -1 when the program is still running after `ms` milliseconds. The
    // wait is bounded: poll on the process's descriptor, which becomes readable as it ends.
    int wait_exit_within(pid_t pid, int ms)
    {
        auto const status = platform::testing::wait_for_child(pid, std::chrono::milliseconds(ms));
        if (!status)
            return -1;
        std::erase(m_children, pid);
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
    }

    std::string read_file(std::string const& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int wait_exit(pid_t pid) { return wait_exit_within(pid, kStopWithinMs); }

    std::string m_work;
    std::vector<pid_t> m_children;
    std::FILE* m_trace { nullptr };
    std::vector<std::string> m_lines;
    std::string m_partial; // a line read in part, without blocking
};

}

TEST_F(ZorvelProcess, RunsHeadlessUntilToldToEndAndWakesOnASecondStart)
{
    std::string const trace = trace_pipe();
    pid_t const first = start(trace, { "-s" });
    ASSERT_TRUE(read_until("Shell_NotifyIcon(NIM_ADD) return 1"));
    // The first radio tick finds the adapter; only then does a launch open the window.
    ASSERT_TRUE(read_until("CHideDlg::OnTimer(11)"));

    // A second start finds the first, wakes it and ends without a trace of its own.
    std::string const second_trace = m_work + "/second.trace";
    EXPECT_EQ(wait_exit(start(second_trace)), 0);
    std::ifstream second(second_trace);
    std::stringstream second_text;
    second_text << second.rdbuf();
    EXPECT_EQ(second_text.str().find("[Kivra]"), std::string::npos);
    // The first opens its configuration window (first creation reads the active profile).
    EXPECT_TRUE(read_until("[Kivra] active profile:"));

    ::kill(first, SIGTERM);
    EXPECT_TRUE(read_until("[Kivra] <-- VXWLLIB::Release"));
    EXPECT_EQ(wait_exit(first), 0);
}

// A desktop without a session or system bus is an ordinary one: a start that meets neither
// (a second start here, which hands over to the first and ends by itself) writes nothing on
// standard error, and says why only when the platform's trace is asked for.
TEST_F(ZorvelProcess, AStartWithoutTheDesktopsBusesIsQuietUnlessThePlatformTraceIsAsked)
{
    std::string const trace = trace_pipe();
    pid_t const first = start(trace, { "-s" });
    ASSERT_TRUE(read_until("CHideDlg::OnTimer(11)"));

    std::string const no_bus = "unix:path=" + m_work + "/no-bus";
    ::setenv("VX_SESSION_BUS", no_bus.c_str(), 1);
    ::setenv("VX_SYSTEM_BUS", no_bus.c_str(), 1);
    std::string const plain = m_work + "/plain.err";
    int const plain_status = wait_exit(start("", {}, plain));
    ::setenv("ZORVEL_PLATFORM_TRACE", "1", 1);
    std::string const traced = m_work + "/traced.err";
    int const traced_status = wait_exit(start("", {}, traced));
    ::unsetenv("ZORVEL_PLATFORM_TRACE");
    ::unsetenv("VX_SESSION_BUS");
    ::unsetenv("VX_SYSTEM_BUS");

    EXPECT_EQ(plain_status, 0);
    EXPECT_EQ(read_file(plain), "");
    EXPECT_EQ(traced_status, 0);
    std::string const said = read_file(traced);
    EXPECT_NE(said.find("display: no desktop tray on the session bus ("), std::string::npos) << said;
    EXPECT_NE(said.find("display: no sleep signal ("), std::string::npos) << said;

    ::kill(first, SIGTERM);
    EXPECT_EQ(wait_exit(first), 0);
}

// The bus, certificate, font configuration and font libraries are opened on first use: a
// tray-only start that meets no bus (none is named under test), lists no certificate (though
// its world names a certificate file, as the shipped world does) and finds its fonts' files
// and metrics kept by an earlier start never maps them.
TEST_F(ZorvelProcess, AStartWithoutABusCertificatesOrNewFontsMapsNoneOfTheirLibraries)
{
    std::ofstream(m_work + "/world.ini", std::ios::app)
        << "\n[cert:carol]\nfile = " << ZORVEL_BIN_DIR << "/scenarios/certs/carol.pem\n";
    for (bool const first : { true, false }) {
        SCOPED_TRACE(first ? "first start" : "second start");
        std::string const trace = trace_pipe();
        pid_t const pid = start(trace, { "-s" });
        ASSERT_TRUE(read_until("Shell_NotifyIcon(NIM_ADD) return 1"));
        ASSERT_TRUE(read_until("CHideDlg::OnTimer(11)"));
        std::string const maps = read_file("/proc/" + std::to_string(pid) + "/maps");
        ASSERT_NE(maps.find("VxWLAPI.so"), std::string::npos);
        EXPECT_EQ(maps.find("libsystemd"), std::string::npos);
        EXPECT_EQ(maps.find("libcrypto"), std::string::npos);
        EXPECT_EQ(maps.find("libfontconfig") == std::string::npos, !first);
        EXPECT_EQ(maps.find("libfreetype") == std::string::npos, !first);
        ::kill(pid, SIGTERM);
        EXPECT_EQ(wait_exit(pid), 0);
        EXPECT_TRUE(fs::exists(m_work + "/cache/font-matches"));
    }
}

// A stop signal while a modal dialog runs (the adapter choice, with two adapters in the world)
// ends that loop and the program: exit 0 at once, and no tray icon left behind.

TEST_F(ZorvelProcess, AStopSignalEndsTheProgramFromTheAdapterChoice)
{
    std::ofstream(m_work + "/world.ini") << "[world]\nos = 12\nadmin = 1\n\n"
                                            "[adapter:wlan0]\nname = Card A\nmac = 00:1A:2B:3C:4D:5E\nkind = 5\n"
                                            "[adapter:wlan1]\nname = Card B\nmac = 00:1A:2B:3C:4D:5F\nkind = 5\n";
    fs::create_directories(m_work + "/snap");
    ::setenv("VX_SNAPSHOT_DIR", (m_work + "/snap").c_str(), 1);
    std::string const trace = trace_pipe();
    pid_t const pid = start(trace);
    ::unsetenv("VX_SNAPSHOT_DIR");
    ASSERT_TRUE(read_until("[Kivra] Adapter count = 2"));

    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit_within(pid, kStopWithinMs), 0);
    // The last look, written as the dialog was destroyed, shows the choice of both cards.
    std::string const windows = read_file(m_work + "/snap/windows.txt");
    EXPECT_NE(windows.find("Select a Wireless LAN card"), std::string::npos) << windows;
    EXPECT_NE(windows.find("\tCard B\n"), std::string::npos) << windows;
    // No icon was left in the tray: none was shown, or it was taken down again.
    EXPECT_EQ(read_file(m_work + "/snap/tray.txt"), "");
    // The program has ended, so the rest of its trace is in the pipe: read it without blocking.
    read_until_within("(the rest of the trace)", 0);
    bool added = false;
    for (auto const& line : m_lines) {
        added = added || line.find("Shell_NotifyIcon(NIM_ADD) return 1") != std::string::npos;
        added = added && line.find("Shell_NotifyIcon(NIM_DELETE)") == std::string::npos;
    }
    EXPECT_FALSE(added);
}

// The desktop's buses, private ones here: the tray icon goes to the desktop's tray over the
// session bus, where the host's Activate opens the window and ContextMenu the tray menu (once,
// however often the host asks while it is open), and logind's sleep signal on the system bus
// becomes the power broadcasts.
TEST_F(ZorvelProcess, TheDesktopsBusTrayAndSleepSignalReachTheProgram)
{
    platform::system::testing::PrivateBus session;
    platform::system::testing::PrivateBus system;
    if (session.address().empty() || system.address().empty())
        GTEST_SKIP() << "no dbus-daemon";
    display_test::TrayDouble desktop(session.client());
    ASSERT_TRUE(desktop.become_watcher());
    sd_bus* logind = system.client();
    ASSERT_NE(logind, nullptr);
    ASSERT_GE(sd_bus_request_name(logind, "org.freedesktop.login1", 0), 0);

    ::setenv("VX_SESSION_BUS", session.address().c_str(), 1);
    ::setenv("VX_SYSTEM_BUS", system.address().c_str(), 1);
    ::setenv("VX_SNAPSHOT_DIR", (m_work + "/snapshots").c_str(), 1);
    std::string const trace = trace_pipe();
    pid_t const pid = start(trace, { "-s" });
    ::unsetenv("VX_SESSION_BUS");
    ::unsetenv("VX_SYSTEM_BUS");
    ::unsetenv("VX_SNAPSHOT_DIR");
    ASSERT_TRUE(read_until_within("CHideDlg::OnTimer(11)", kLineWithinMs));
    using platform::system::testing::PrivateBus;
    ASSERT_TRUE(PrivateBus::until(desktop.bus(), [&] { return !desktop.registered.empty(); }));
    auto const item = desktop.registered.back();
    EXPECT_EQ(desktop.tool_tip(item), "Not connected|");
    EXPECT_EQ(desktop.pixmap(item).width, 16);

    ASSERT_TRUE(desktop.call(item, "Activate", 900, 700));
    EXPECT_TRUE(read_until_within("[Kivra] active profile:", kLineWithinMs)) << "the configuration window opens";
    std::size_t const before_menu = m_lines.size();
    ASSERT_TRUE(desktop.call(item, "ContextMenu", 900, 700));
    EXPECT_TRUE(read_until_within("[Kivra] tray menu", kLineWithinMs));
    // A host asking again while the menu is open gets no second menu over it: up to the end of
    // the program, the menu is made once.
    ASSERT_TRUE(desktop.call(item, "ContextMenu", 900, 700));

    // Said at the start, and read already while the test waited for other lines.
    bool const watching = std::any_of(m_lines.begin(), m_lines.end(),
        [](std::string const& line) { return line.find("sleep watch: watching") != std::string::npos; });
    ASSERT_TRUE(watching || read_until_within("sleep watch: watching", kLineWithinMs));
    for (int going_to_sleep : { 1, 0 }) {
        ASSERT_GE(sd_bus_emit_signal(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                      "PrepareForSleep", "b", going_to_sleep),
            0);
        sd_bus_flush(logind);
    }
    EXPECT_TRUE(read_until_within("PrepareForSleep(true): power broadcast 4", kLineWithinMs));
    EXPECT_TRUE(read_until_within("PrepareForSleep(false): power broadcast 18", kLineWithinMs));
    sd_bus_flush_close_unref(logind);

    ::kill(pid, SIGTERM);
    EXPECT_TRUE(read_until_within("[Kivra] <-- VXWLLIB::Release", kStopWithinMs));
    EXPECT_EQ(wait_exit_within(pid, kStopWithinMs), 0);
    EXPECT_EQ(std::count_if(m_lines.begin() + std::ptrdiff_t(before_menu), m_lines.end(),
                  [](std::string const& line) { return line.find("[Kivra] tray menu") != std::string::npos; }),
        1)
        << "the menu was made again for the second request";
    // The last look, written as the program ends with the menu open: one menu window.
    std::ifstream tree(m_work + "/snapshots/windows.txt");
    int menus = 0;
    for (std::string line; std::getline(tree, line);)
        menus += line.rfind("window\t0\t", 0) == 0 && line.find("\t#32768\t") != std::string::npos;
    EXPECT_EQ(menus, 1);
}

// The desktop panel's menu, published by the program: its exit item ends the program with
// status 0, and the program's name leaves the bus.
TEST_F(ZorvelProcess, ExitInThePanelsMenuEndsTheProgramAndItsNameLeavesTheBus)
{
    platform::system::testing::PrivateBus session;
    if (session.address().empty())
        GTEST_SKIP() << "no dbus-daemon";
    display_test::TrayDouble panel(session.client());
    ASSERT_TRUE(panel.become_watcher());
    ::setenv("VX_SESSION_BUS", session.address().c_str(), 1);
    std::string const trace = trace_pipe();
    pid_t const pid = start(trace, { "-s" });
    ::unsetenv("VX_SESSION_BUS");
    // The icon is added at the end of a start-up that may be slow on a loaded machine.
    ASSERT_TRUE(read_until_within("Shell_NotifyIcon(NIM_ADD) return 1", kLineWithinMs));
    using platform::system::testing::PrivateBus;
    ASSERT_TRUE(PrivateBus::until(panel.bus(), [&] { return !panel.registered.empty(); }));
    auto const item = panel.registered.back();
    auto const answer = panel.about_to_show(item, 0);
    ASSERT_TRUE(PrivateBus::until(panel.bus(), [&] { return !answer->empty(); }));
    display_test::MenuLayout const layout = panel.layout(item);
    ASSERT_TRUE(layout.read);
    // The item is found by the text the language file gives it.
    std::string exit_text;
    std::ifstream language(m_work + "/install/Languages/Lang0409.ini");
    for (std::string line; std::getline(language, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("IDS_TRAY_EXIT=", 0) == 0)
            exit_text = line.substr(std::strlen("IDS_TRAY_EXIT="));
    }
    ASSERT_FALSE(exit_text.empty());
    auto const exit = std::find_if(layout.root.children.begin(), layout.root.children.end(),
        [&](display_test::MenuEntry const& entry) { return entry.properties.at("label") == exit_text; });
    ASSERT_NE(exit, layout.root.children.end());

    EXPECT_TRUE(panel.menu_event(item, exit->id));
    EXPECT_EQ(wait_exit_within(pid, kStopWithinMs), 0);
    EXPECT_TRUE(PrivateBus::until(panel.bus(), [&] { return !panel.has_owner(item.sender); }));
}

namespace {

// The kept font answers of a cache file, by key, and the two lines above them.
struct CacheFile {
    std::string head;
    std::vector<std::pair<std::string, std::string>> entries;
};

CacheFile read_cache(std::string const& path)
{
    CacheFile cache;
    std::ifstream in(path);
    std::string line;
    for (int i = 0; i < 2 && std::getline(in, line); ++i)
        cache.head += line + "\n";
    while (std::getline(in, line)) {
        auto const tab = line.find('\t');
        if (tab != std::string::npos)
            cache.entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return cache;
}

void write_cache(std::string const& path, CacheFile const& cache)
{
    std::ofstream out(path);
    out << cache.head;
    for (auto const& [key, value] : cache.entries)
        out << key << '\t' << value << '\n';
}

// The record with its `index`th word (format, flags, pixel size, six metrics, 95 advances,
// then the family) replaced.
std::string with_word(std::string const& record, std::size_t index, std::string const& word)
{
    std::size_t begin = 0;
    for (std::size_t i = 0; i < index; ++i)
        begin = record.find(' ', begin) + 1;
    return record.substr(0, begin) + word + record.substr(record.find(' ', begin));
}

long resident_kib(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}

// A font cache another start left damaged, or somebody planted: metrics no face has and a
// FIFO where a font file was. The program starts as usual; the bad entries are measured and
// matched again, the others kept as they were.
TEST_F(ZorvelProcess, ADamagedFontCacheIsMeasuredAgainAndNeverHangsTheStart)
{
    std::string const file = m_work + "/cache/font-matches";
    long sound_rss = 0;
    {
        std::string const trace = trace_pipe();
        pid_t const pid = start(trace, { "-s" });
        ASSERT_TRUE(read_until("CHideDlg::OnTimer(11)"));
        sound_rss = resident_kib(pid);
        ::kill(pid, SIGTERM);
        ASSERT_EQ(wait_exit(pid), 0);
    }
    CacheFile cache = read_cache(file);
    std::vector<std::size_t> metrics, faces;
    for (std::size_t i = 0; i < cache.entries.size(); ++i)
        (cache.entries[i].first.rfind("metrics|", 0) == 0 ? metrics : faces).push_back(i);
    ASSERT_GE(metrics.size(), 1u);
    ASSERT_GE(faces.size(), 1u);
    std::string const fifo = m_work + "/fifo.ttf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CacheFile damaged = cache;
    for (std::size_t i : metrics) // an ascent and an advance of 65536
        damaged.entries[i].second = with_word(with_word(cache.entries[i].second, 3, "65536"), 20, "65536");
    damaged.entries[faces[0]].second = fifo;
    write_cache(file, damaged);

    std::string const trace = trace_pipe();
    pid_t const pid = start(trace, { "-s" });
    ASSERT_TRUE(read_until("CHideDlg::OnTimer(11)")) << "the start hangs on the FIFO";
    long const rss = resident_kib(pid);
    ::kill(pid, SIGTERM);
    ASSERT_EQ(wait_exit(pid), 0);
    // Nothing is sized by the damaged numbers: the start takes what a sound one takes (the
    // sanitizer builds' own overhead included), give or take.
    EXPECT_LT(rss, sound_rss + 50 * 1024) << "KiB resident, against " << sound_rss;

    // Each damaged entry holds what a measure or match gives again; the others are untouched.
    CacheFile const after = read_cache(file);
    auto value_of = [&](std::string const& key) {
        for (auto const& [k, v] : after.entries)
            if (k == key)
                return v;
        return std::string("(gone)");
    };
    for (std::size_t i = 0; i < cache.entries.size(); ++i) {
        auto const& [key, value] = cache.entries[i];
        SCOPED_TRACE(key);
        EXPECT_EQ(value_of(key), value);
    }
}

// Advanced settings stored as random bytes (a damaged disk, another program's file): every
// word read from them, the wireless mode and the regions among them, is far past the known
// values. The program starts as usual, opens its window when asked, and ends on a stop signal; the
// sanitizers' build stops it at the first undefined operation.
TEST_F(ZorvelProcess, StartsOnAdvancedSettingsStoredAsRandomBytes)
{
    struct Case {
        char const* name;
        unsigned seed;
        std::uint8_t set_bits;
    } const cases[] = {
        { "random bytes", 7, 0x00 },
        { "every byte above 127", 60, 0x80 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 generator(c.seed);
        std::string bytes(sizeof(ADVANCE_CONFIG_DATA), '\0');
        for (char& b : bytes)
            b = char(std::uint8_t(generator()) | c.set_bits);
        std::ofstream(m_work + "/store/advance_cfg", std::ios::binary) << bytes;
        std::string const trace = trace_pipe();
        pid_t const pid = start(trace, { "-s" });
        ASSERT_TRUE(read_until("CHideDlg::OnTimer(11)"));
        // A second start has the first open its window, which shows the stored settings.
        EXPECT_EQ(wait_exit(start(m_work + "/second.trace")), 0);
        EXPECT_TRUE(read_until("[Kivra] active profile:")) << "the window did not open";
        ::kill(pid, SIGTERM);
        EXPECT_EQ(wait_exit(pid), 0);
    }
}
