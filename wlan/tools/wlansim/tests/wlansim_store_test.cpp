// The store under writers that race, writers that die and a disk that fills, seen as a user sees
// it through `wlansim profiles` and `wlansim list`: the station library as the programs load it
// writes from a thread of its own while tools write beside it; a process driving the library is
// killed at random moments of a rename, a removal, an import and an export; a full disk refuses
// every write in words and keeps every listing.
#include "tests/SmallDisk.h"
#include "wlan/tools/wlansim/tests/WlansimRun.h"

#include "platform/system/Module.h"
#include "platform/user/BoundedWaits.h"
#include "platform/user/Testing.h"
#include "wlan/api/Exports.h"
#include "wlan/profile/ProfileFields.h"
#include "wlan/sim/ProfileFile.h"
#include "wlan/sim/ProfileStore.h"
#include "wlan/sim/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace wlansim_testing;
using wlan::sim::ProfileFileEntry;
using wlan::sim::ProfileStore;
using wlan::sim::Store;

namespace {

namespace fs = std::filesystem;

WLANPROFILE record(std::string const& name, std::uint32_t id)
{
    WLANPROFILE p {};
    wlan::profile::write_text(p.strProfileName, name.c_str());
    wlan::profile::write_ssid(p, name);
    p.nProfileID = id;
    p.wepDefaultKey = 1;
    return p;
}

std::vector<PAC_ENTRY> full_pac_list()
{
    std::vector<PAC_ENTRY> list(wlan::sim::kMaxPacEntries);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::snprintf(list[i].Name, sizeof list[i].Name, "pac%zu", i);
        std::snprintf(list[i].Path, sizeof list[i].Path, "/pac/%zu.pac", i);
        list[i].Value = 1;
    }
    return list;
}

// `wlansim profiles` read back: each profile's name with the size of its PAC list.
std::map<std::string, int> listed_profiles(ToolRun const& run)
{
    std::map<std::string, int> out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("profile\t", 0) != 0)
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() == 6 && fields[5].rfind("pac ", 0) == 0)
            out[fields[2]] = std::atoi(fields[5].c_str() + 4);
    }
    return out;
}

class StoreWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/wlansim-store-XXXXXX";
        m_folder = ::mkdtemp(templ);
        std::ofstream(m_folder + "/world.ini") << "[adapter:a]\nname = A\n[ap:open]\nssid = Open\nchannel = 1\n";
        use_store(m_folder + "/store");
        ::setenv("VXSIM_SCENARIO", (m_folder + "/world.ini").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("VXSIM_STORE");
        ::unsetenv("VXSIM_SCENARIO");
        std::filesystem::remove_all(m_folder);
    }
    void use_store(std::string const& folder)
    {
        m_store = folder;
        ::setenv("VXSIM_STORE", folder.c_str(), 1);
    }

    std::string m_folder;
    std::string m_store;
};

// The library as the programs bind it.
class BoundLibrary {
public:
    BoundLibrary() : m_module(LoadLibrary((std::string(VXWLAPI_FOLDER) + "/VxWLAPI.dll").c_str())) { }
    ~BoundLibrary()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    bool loaded() const { return m_module != nullptr; }
    template<typename Fn>
    Fn bind(char const* name) const
    {
        return reinterpret_cast<Fn>(GetProcAddress(m_module, name));
    }

private:
    HMODULE m_module;
};

}

// The program's own thread saves and connects through the library while twenty tools add
// profiles: every one of them is stored.
TEST_F(StoreWriters, TheLibrarySavingBesideTwentyToolsLosesNothing)
{
    platform::testing::use_manual_clock();
    BoundLibrary library;
    ASSERT_TRUE(library.loaded()) << platform::system::last_load_error();
    ASSERT_EQ(library.bind<PFN_VXWL_Initial>("VXWL_Initial")("Vexlor", nullptr), VXWL_ERROR_SUCCESS);
    auto const write_profile = library.bind<PFN_VXWL_WriteProfile>("VXWL_WriteProfile");
    auto const set_profile = library.bind<PFN_VXWL_SetWLANProfile>("VXWL_SetWLANProfile");
    ASSERT_TRUE(write_profile && set_profile);

    std::vector<std::vector<std::string>> adds;
    for (int i = 0; i < 20; ++i)
        adds.push_back({ "profile-add", "tool" + std::to_string(i), "ssid=Tool" + std::to_string(i) });
    auto const tools = start_all(adds);
    int saved = 0;
    std::thread program([&] {
        for (int i = 0; i < 10; ++i) {
            WLANPROFILE p = record("program" + std::to_string(i), std::uint32_t(100 + i));
            saved += write_profile("", &p) == VXWL_ERROR_SUCCESS;
            set_profile(&p);
        }
    });
    platform::testing::join_within(program, 4 * platform::testing::kGenerousBound, "the program's saving thread");
    EXPECT_EQ(count_done(tools), 20);
    EXPECT_EQ(saved, 10);
    library.bind<PFN_VXWL_DeInitial>("VXWL_DeInitial")();

    ToolRun const profiles = run_wlansim({ "profiles" });
    ASSERT_EQ(profiles.status, 0) << profiles.err;
    auto const listed = listed_profiles(profiles);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(listed.count("tool" + std::to_string(i))) << i << "\n" << profiles.out;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(listed.count("program" + std::to_string(i))) << i << "\n" << profiles.out;
}

namespace {

// A process driving the library is killed at random moments of its work, each time on a fresh
// copy of one store; what it leaves is read back with wlansim. The number of kills per case is
// STORE_KILLS (default a few, so the suite stays short; scripts/store_kills.sh asks for 100),
// the moments come from STORE_KILLS_SEED (default fixed).
class StoreKills : public StoreWriters {
protected:
    enum class Work { Rename, RemoveAndImport, Export };

    void SetUp() override
    {
        StoreWriters::SetUp();
        char const* kills = std::getenv("STORE_KILLS");
        m_kills = kills ? std::max(1, std::atoi(kills)) : 4;
        char const* seed = std::getenv("STORE_KILLS_SEED");
        m_random.seed(seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 20261212u);
        // The seed store: "Old" with a full PAC list, and a neighbour that no change touches.
        m_seed = m_folder + "/seed";
        Store store(m_seed);
        ProfileStore profiles(store);
        ASSERT_EQ(profiles.write("", record("Old", 1)), ProfileStore::kOk);
        ASSERT_TRUE(profiles.set_pac_list("Old", full_pac_list()));
        ASSERT_EQ(profiles.write("", record("Neighbour", 2)), ProfileStore::kOk);
        auto const file = wlan::sim::format_profile_file({ ProfileFileEntry { record("Old", 1), full_pac_list() } });
        std::ofstream(m_folder + "/old.prof", std::ios::binary)
            .write(reinterpret_cast<char const*>(file.data()), std::streamsize(file.size()));
        fs::create_directories(m_folder + "/exports");
    }

    void fresh_store()
    {
        fs::remove_all(m_store);
        fs::copy(m_seed, m_store, fs::copy_options::recursive);
    }

    // Starts the driver, lets it report 1 to 3 finished steps, waits a random part of a step
    // more, and kills it. False when it ended or stalled first.
    bool kill_while(Work work)
    {
        int progress[2];
        if (::pipe(progress) != 0)
            return false;
        pid_t const pid = ::fork();
        if (pid == 0) {
            ::close(progress[0]);
            drive(work, progress[1]);
        }
        ::close(progress[1]);
        int const steps = std::uniform_int_distribution<int>(1, 3)(m_random);
        auto last = std::chrono::steady_clock::now();
        auto step_time = std::chrono::steady_clock::duration::zero();
        bool alive = true;
        for (int i = 0; i < steps && alive; ++i) {
            char byte = 0;
            alive = platform::testing::bounded_waits_detail::readable_before(progress[0], std::chrono::steady_clock::now() + platform::testing::kGenerousBound)
                && ::read(progress[0], &byte, 1) == 1 && byte == '.';
            auto const now = std::chrono::steady_clock::now();
            if (i > 0)
                step_time = now - last;
            last = now;
        }
        // Into the step under way: the driver is killed wherever it is, the journal, a key, a
        // temporary, a rename. A busy wait of a part of one step, not a sleep: the outcome is
        // checked whatever the moment.
        if (alive) {
            auto const into = std::chrono::steady_clock::duration(
                std::uniform_int_distribution<long long>(0, std::max<long long>(1, step_time.count()))(m_random));
            for (auto const until = std::chrono::steady_clock::now() + into; std::chrono::steady_clock::now() < until;) { }
        }
        ::kill(pid, SIGKILL);
        auto const status = platform::testing::child_status_within(pid, platform::testing::kGenerousBound, "the driver");
        ::close(progress[0]);
        EXPECT_TRUE(alive) << "the driver ended or stalled before it was killed";
        EXPECT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
        return alive && status && WIFSIGNALED(*status);
    }

    // The driver's process: binds the library and works on until killed, one '.' per step begun.
    [[noreturn]] void drive(Work work, int progress)
    {
        BoundLibrary library;
        auto const write_profile = library.bind<PFN_VXWL_WriteProfile>("VXWL_WriteProfile");
        auto const delete_profile = library.bind<PFN_VXWL_DeleteProfile>("VXWL_DeleteProfile");
        auto const import_profile = library.bind<PFN_VXWL_ImportProfile>("VXWL_ImportProfile");
        auto const export_profile = library.bind<PFN_VXWL_ExportProfile>("VXWL_ExportProfile");
        if (!write_profile || !delete_profile || !import_profile || !export_profile)
            ::_exit(3);
        std::string const imported = m_folder + "/old.prof";
        std::string const exported = m_folder + "/exports/out.prof";
        for (int step = 0;; ++step) {
            if (::write(progress, ".", 1) != 1)
                ::_exit(4);
            bool done = true;
            switch (work) {
            case Work::Rename: {
                WLANPROFILE p = record(step % 2 ? "Old" : "New", 1);
                done = write_profile(step % 2 ? "New" : "Old", &p) == VXWL_ERROR_SUCCESS;
                break;
            }
            case Work::RemoveAndImport:
                done = step % 2 ? import_profile(imported.c_str()) == 0 : delete_profile("Old", 0) == VXWL_ERROR_SUCCESS;
                break;
            case Work::Export: done = export_profile("Old", exported.c_str()) == VXWL_ERROR_SUCCESS; break;
            }
            if (!done)
                ::_exit(5);
        }
    }

    // The names of `pair` present with a full list, the absent ones added anew (which must
    // start with none).
    void expect_whole_under_one_of(std::vector<std::string> const& names, bool one_required)
    {
        ToolRun const profiles = run_wlansim({ "profiles" });
        ASSERT_EQ(profiles.status, 0) << profiles.err;
        auto const listed = listed_profiles(profiles);
        int present = 0;
        for (auto const& name : names) {
            auto const found = listed.find(name);
            if (found == listed.end())
                continue;
            ++present;
            EXPECT_EQ(found->second, 1024) << name << "\n" << profiles.out;
        }
        std::string files;
        for (auto const& entry : fs::directory_iterator(m_store))
            files += " " + entry.path().filename().string() + "(" + std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + ")";
        EXPECT_EQ(present, one_required ? 1 : present) << profiles.out << profiles.err << "\nstore:" << files;
        EXPECT_LE(present, 1) << profiles.out;
        EXPECT_EQ(listed.count("Neighbour"), 1u) << profiles.out;
        for (auto const& name : names) {
            if (listed.count(name))
                continue;
            ToolRun const add = run_wlansim({ "profile-add", name, "ssid=" + name });
            EXPECT_EQ(add.status, 0) << add.err;
            ToolRun const again = run_wlansim({ "profiles" });
            ASSERT_EQ(again.status, 0) << again.err;
            auto const after = listed_profiles(again);
            auto const added = after.find(name);
            ASSERT_NE(added, after.end()) << name;
            EXPECT_EQ(added->second, 0) << name << " inherited a PAC list";
        }
    }

    int temporaries_of_the_export() const
    {
        int n = 0;
        for (auto const& entry : fs::directory_iterator(m_folder + "/exports"))
            n += entry.path().filename().string().rfind("out.prof.tmp.", 0) == 0;
        return n;
    }

    int m_kills { 4 };
    std::mt19937 m_random;
    std::string m_seed;
};

}

TEST_F(StoreKills, ARenameKilledAnywhereLeavesTheProfileWholeUnderOneName)
{
    for (int kill = 0; kill < m_kills && !HasFatalFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        fresh_store();
        if (!kill_while(Work::Rename))
            break;
        expect_whole_under_one_of({ "Old", "New" }, true);
    }
}

TEST_F(StoreKills, ARemovalOrImportKilledAnywhereLeavesTheProfileWholeOrGone)
{
    for (int kill = 0; kill < m_kills && !HasFatalFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        fresh_store();
        if (!kill_while(Work::RemoveAndImport))
            break;
        expect_whole_under_one_of({ "Old" }, false);
    }
}

// An export killed anywhere leaves at most the one temporary it was writing, and the target
// either as it was or whole; the next export clears what the killed one left.
TEST_F(StoreKills, AnExportKilledAnywhereLeavesAtMostOneTemporary)
{
    fresh_store();
    std::string const target = m_folder + "/exports/out.prof";
    for (int kill = 0; kill < m_kills && !HasFatalFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        if (!kill_while(Work::Export))
            break;
        EXPECT_LE(temporaries_of_the_export(), 1);
        if (fs::exists(target)) {
            std::ifstream in(target, std::ios::binary);
            std::vector<std::uint8_t> const bytes { std::istreambuf_iterator<char>(in), {} };
            ProfileFileEntry entry;
            ASSERT_EQ(wlan::sim::parse_profile_file(bytes, entry), wlan::sim::ProfileFileError::None);
            EXPECT_EQ(entry.pacs.size(), 1024u);
        }
    }
    Store store(m_store);
    ASSERT_EQ(ProfileStore(store).export_profile("Old", target), ProfileStore::kOk);
    EXPECT_EQ(temporaries_of_the_export(), 0);
}

namespace {

// The store on a small disk that the test fills once the store holds a profile and a
// certificate. (A file whose last block has room still takes bytes on a full disk, as on any
// file system: so the live log is begun only once the disk is full, and its first line needs a
// block.)
class FullDisk : public StoreWriters {
protected:
    void SetUp() override
    {
        StoreWriters::SetUp();
        std::ofstream(m_folder + "/world.ini") << "[world]\nsso = 1\n[adapter:a]\nname = A\n[ap:open]\nssid = Open\nchannel = 1\n";
        ASSERT_TRUE(m_disk.ready()) << m_disk.error();
        use_store(m_disk.path() + "/store");
        ASSERT_EQ(run_wlansim({ "profile-add", "Home", "ssid=Home" }).status, 0);
        ASSERT_EQ(run_wlansim({ "cert-add", "kept", "store=MY", "issued_to=Kept" }).status, 0);
        ASSERT_TRUE(m_disk.fill());
    }

    disk_testing::SmallDisk m_disk { 512 };
};

}

TEST_F(FullDisk, EveryWriteSaysCannotWriteAndEveryListingWorks)
{
    std::vector<std::vector<std::string>> const writes = {
        { "profile-add", "Cafe", "ssid=Cafe" },
        { "profile-add", "Home", "ssid=Moved" },
        { "profile-activate", "Home" },
        { "cert-add", "new", "store=ROOT", "issued_to=New" },
        { "cert-remove", "kept" },
        { "sso", "on" },
        { "ap-signal", "open", "-40" },
    };
    std::string const before = run_wlansim({ "list" }).out;
    for (auto const& args : writes) {
        SCOPED_TRACE(args[0]);
        ToolRun const r = run_wlansim(args);
        EXPECT_EQ(r.status, 1) << r.err; // -1 would be a crash (a SIGBUS among them)
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    }
    ToolRun const list = run_wlansim({ "list" });
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, before);
    EXPECT_NE(list.out.find("cert kept"), std::string::npos) << list.out;
    ToolRun const profiles = run_wlansim({ "profiles" });
    EXPECT_EQ(profiles.status, 0) << profiles.err;
    EXPECT_EQ(profiles.out, "profile\t1\tHome\tHome\topen/none\tpac 0\nactive\t\n");

    // Space again: the next change applies whole, after the refused ones left no torn line.
    m_disk.free_space();
    ToolRun const signal = run_wlansim({ "ap-signal", "open", "-45" });
    EXPECT_EQ(signal.status, 0) << signal.err;
    ToolRun const after = run_wlansim({ "list" });
    EXPECT_NE(after.out.find("-45"), std::string::npos) << after.out;
    std::ifstream in(m_store + "/live.cmd");
    std::string const log { std::istreambuf_iterator<char>(in), {} };
    EXPECT_EQ(log.find("-40"), std::string::npos) << log;
    EXPECT_EQ(log.back(), '\n');
}
