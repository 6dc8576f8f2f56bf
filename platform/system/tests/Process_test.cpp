/*
 * Tests the emulated process calls: starting programs with WinExec and CreateProcess, finding them
 * again by name through EnumProcesses and tool-help snapshots, opening them with OpenProcess, and
 * answering session and version queries. The fixture points system services at a temporary folder
 * and sets variables for the SysHelper program: a file for its arguments, a named pipe to block
 * on, and an exit code. A test starts the helper, opens the pipe for writing to learn it has
 * reached that point, reads the argument file, then closes the pipe to let the helper end. Other
 * tests compare OpenProcess with /proc and check the strict process-id and session-id parsers.
 */
#include "platform/system/Process.h"
#include "platform/user/BoundedWaits.h"

#include "platform/system/CommandLine.h"
#include "platform/system/IniDocument.h"
#include "platform/system/ProcessTable.h"
#include "platform/system/Spawner.h"
#include "platform/user/Messages.h"
#include "platform/user/User.h"

#include "TempFolder.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::system::equal_ignoring_case;

// The lookup the station utility makes, on the process-status path.
DWORD find_process_id_by_name(char const* name)
{
    // EnumProcesses fills at most sizeof ids bytes and reports in `bytes` how many it wrote, so
    // the count of ids is bytes / sizeof(DWORD); a failed call is reported as no process found
    // (0).
    DWORD ids[1024], bytes = 0;
    if (!EnumProcesses(ids, sizeof ids, &bytes))
        return 0;
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        // Processes that cannot be opened for querying and reading memory are skipped, not treated
        // as errors.
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
        if (!process)
            continue;
        HMODULE module = nullptr;
        DWORD needed = 0;
        // Starts empty, so a process whose modules cannot be listed compares as an empty name and
        // does not match a non-empty `name`.
        char base[260] = "";
        // Room for one module handle only: just the first module, the executable, is asked for.
        if (EnumProcessModules(process, &module, sizeof module, &needed))
            GetModuleBaseName(process, module, base, sizeof base);
        // The handle is closed before comparing, so returning on a match leaves nothing open.
        CloseHandle(process);
        // Whole-name comparison without regard to case: "PROBE1.EXE" matches a module named
        // "Probe1.exe" but "Probe1" does not; the first id in enumeration order wins.
        if (equal_ignoring_case(base, name))
            return ids[i];
    }
    return 0;
}

// The same on the tool-help path: a prefix of the module name, without regard to case.
DWORD find_process_id_by_snapshot(char const* name)
{
    // One snapshot of all processes; for each process a second snapshot lists its modules.
    HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry {};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    // The loop ends after the process that set `found`, since the condition requires it to be
    // still 0.
    for (BOOL more = Process32First(processes, &entry); more && !found; more = Process32Next(processes, &entry)) {
        HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, entry.th32ProcessID);
        // Processes whose modules cannot be listed are skipped.
        if (modules == INVALID_HANDLE_VALUE)
            continue;
        MODULEENTRY32 module {};
        module.dwSize = sizeof module;
        for (BOOL next = Module32First(modules, &module); next; next = Module32Next(modules, &module)) {
            // Only the first strlen(name) characters of each module name are compared: for name
            // "PROBE1" the module "Probe1.exe" is cut to "Probe1" and matches. Every module of the
            // process is checked, not only the first.
            if (equal_ignoring_case(std::string_view(module.szModule).substr(0, std::strlen(name)), name))
                found = entry.th32ProcessID;
        }
        CloseHandle(modules);
    }
    CloseHandle(processes);
    return found;
}

// Each test gets a fresh temporary folder for system services and the helper's files; TearDown
// removes the helper variables so they do not reach later tests.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Routes the system services' files into this test's folder, then names the helper's
        // argument file and hold pipe there and creates the pipe, readable and writable by the
        // owner only.
        m_folder.use_for_system_services();
        ::setenv("ZORVEL_HELPER_OUT", m_folder.file("args.txt").c_str(), 1);
        ::setenv("ZORVEL_HELPER_FIFO", m_folder.file("hold").c_str(), 1);
        ::mkfifo(m_folder.file("hold").c_str(), 0600);
    }
    // ZORVEL_HELPER_EXIT is cleared too although SetUp never sets it, because one test sets it
    // itself.
    void TearDown() override
    {
        ::unsetenv("ZORVEL_HELPER_OUT");
        ::unsetenv("ZORVEL_HELPER_FIFO");
        ::unsetenv("ZORVEL_HELPER_EXIT");
    }
    // Blocks until the helper has written its arguments and opened the pipe; the helper
    // runs until the returned descriptor is closed.
    int hold_helper() { return ::open(m_folder.file("hold").c_str(), O_WRONLY); }
    // One line per line the helper wrote; callers skip the first and compare the rest with the
    // arguments they passed.
    std::vector<std::string> helper_arguments()
    {
        std::ifstream in(m_folder.file("args.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    platform::system::testing::TempFolder m_folder;
};

// Starts a renamed copy of the helper with a quoted ".exe" path, checks the exact argument split,
// finds it by its uppercased name both ways, and waits for it to end once released.
TEST_F(ProcessTest, WinExecPassesExactlyTheArgumentsOfTheLineAndTheProgramCanBeFound)
{
    // A copy under a name of its own, so that helpers started by tests running beside this
    // one are not found in its place.
    std::string name = "Probe" + std::to_string(::getpid());
    // The copy has no ".exe" on disk, yet the command line below names it with one.
    std::filesystem::copy_file(ZORVEL_TEST_BIN_DIR "/SysHelper", m_folder.file(name));
    ::setenv("LD_LIBRARY_PATH", ZORVEL_TEST_LIB_DIR, 1); // the copy's own folder has no libraries
    // Exercises the quoting rules: "Hot vane" keeps its blank; the two backslashes before the
    // closing quote of the folder become one; each backslash-quote inside "say" becomes a plain
    // quote; the unquoted last word keeps its single backslash.
    std::string line = "\"" + m_folder.file(name) + ".exe\" ON Zorvel \"Hot vane\" \"C:\\Program Files\\Vx\\\\\" "
                       "\"say \\\"hi\\\"\" {5D624F94}\\VWIFIMP";
    UINT result = WinExec(line.c_str(), 0);
    // WinExec answers success with a value above 31; 31 or less is an error, as
    // AMissingProgramIsReported checks.
    ASSERT_GT(result, 31u);
    // Opening the pipe waits until the helper has written its arguments, so the file is complete
    // when read.
    int hold = hold_helper();
    ASSERT_GE(hold, 0);
    auto arguments = helper_arguments();
    // Seven lines: the helper's own line plus the six arguments.
    ASSERT_EQ(arguments.size(), 7u);
    std::vector<std::string> expected { "ON", "Zorvel", "Hot vane", "C:\\Program Files\\Vx\\", "say \"hi\"",
        "{5D624F94}\\VWIFIMP" };
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 1, arguments.end()), expected);

    std::string upper = name;
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Found under the uppercased name with ".exe", although the copy on disk has neither.
    DWORD pid = find_process_id_by_name((upper + ".exe").c_str());
    ASSERT_NE(pid, 0u);
    // The snapshot path matches a prefix, so the bare uppercased name finds the same process.
    EXPECT_EQ(find_process_id_by_snapshot(upper.c_str()), pid);
    // The whole-name path needs the ".exe": without it nothing matches.
    EXPECT_EQ(find_process_id_by_name(name.c_str()), 0u);
    // Opened for SYNCHRONIZE only, to wait on it once closing the pipe lets the helper end.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    ::close(hold);
    EXPECT_EQ(platform::testing::wait_object_within(process, platform::testing::kGenerousBound, "the released helper"),
        WAIT_OBJECT_0);
    CloseHandle(process);
    // Once ended and waited for, the program is no longer listed under its name.
    EXPECT_EQ(find_process_id_by_name((name + ".exe").c_str()), 0u);
}

// Under test a runtime folder is a session of its own: a program started with another folder
// is not among the running processes, so tests side by side do not see each other's programs.
TEST_F(ProcessTest, UnderTestOnlyProgramsOfTheSameRuntimeFolderRun)
{
    std::string name = "Session" + std::to_string(::getpid());
    std::filesystem::copy_file(ZORVEL_TEST_BIN_DIR "/SysHelper", m_folder.file(name));
    ::setenv("LD_LIBRARY_PATH", ZORVEL_TEST_LIB_DIR, 1);
    // The caller's runtime folder is saved and restored afterwards, an empty saved value being
    // treated as unset.
    char const* before = std::getenv("ZORVEL_RUNTIME_DIR");
    std::string const saved = before ? before : "";
    ::setenv("ZORVEL_RUNTIME_DIR", m_folder.file("run-a").c_str(), 1);
    ASSERT_GT(WinExec(("\"" + m_folder.file(name) + ".exe\"").c_str(), 0), 31u);
    int hold = hold_helper();
    ASSERT_GE(hold, 0);
    EXPECT_NE(find_process_id_by_name((name + ".exe").c_str()), 0u);
    ::setenv("ZORVEL_RUNTIME_DIR", m_folder.file("run-b").c_str(), 1);
    // The same helper, still held on its pipe, is not listed once the folder differs, so the
    // folder alone decides what is seen.
    EXPECT_EQ(find_process_id_by_name((name + ".exe").c_str()), 0u);
    if (saved.empty())
        ::unsetenv("ZORVEL_RUNTIME_DIR");
    else
        ::setenv("ZORVEL_RUNTIME_DIR", saved.c_str(), 1);
    ::close(hold);
}

// The helper is told not to wait on the pipe and to exit with 7, so the handle's signal and exit
// code are checked without holding it.
TEST_F(ProcessTest, CreateProcessGivesAHandleSignalledAtTheEndWithTheExitCode)
{
    ::unsetenv("ZORVEL_HELPER_FIFO");
    ::setenv("ZORVEL_HELPER_EXIT", "7", 1);
    PROCESS_INFORMATION information {};
    // A writable array, since CreateProcess takes the command line as a non-const buffer.
    char line[] = "SysHelper.exe a";
    ASSERT_TRUE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, m_folder.path().c_str(), nullptr,
        &information));
    EXPECT_NE(information.dwProcessId, 0u);
    // Bounded at 10 s, so a helper that never ends fails the test instead of hanging it.
    ASSERT_EQ(WaitForSingleObject(information.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(information.hProcess);
    CloseHandle(information.hThread);
}

// OpenProcess opens a running process, and refuses an ended one not yet reaped (a zombie) and
// process 0 as processes that do not exist.
TEST_F(ProcessTest, OpenProcessOpensRunningProcessesOnly)
{
    // A running process, here the test itself, opens, and a zero-time wait on it times out because
    // it has not ended.
    HANDLE own = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(::getpid()));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(WaitForSingleObject(own, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(own);

    // The child exits at once and stays unreaped until the waitpid at the end of this test.
    pid_t const child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    // Waits for the end without reaping: the child stays a zombie until waitpid below.
    ASSERT_TRUE(platform::testing::process_ends_within(child, platform::testing::kGenerousBound));
    // The zombie and id 0 must both fail with ERROR_INVALID_PARAMETER, the answer for a process
    // that does not exist.
    for (DWORD pid : { static_cast<DWORD>(child), DWORD { 0 } }) {
        SCOPED_TRACE(pid);
        // Cleared first, so the check shows that OpenProcess itself set the error.
        SetLastError(0);
        EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, pid), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    ::waitpid(child, nullptr, WNOHANG); // ended above: reaped at once
}

// What OpenProcess should answer for `pid`, read from /proc another way: a process whose
// executable can be named opens; one that runs (its state is not Z) but cannot be named is
// refused; anything else does not exist.
struct ExpectedOpening {
    // expected_opening always uses the same non-null value, so two answers for one unchanged
    // process compare equal.
    HANDLE opens; // non-null: opens; null: refused with `error`
    DWORD error;
    // The executable's path without the kernel's " (deleted)" suffix; empty when the process does
    // not open.
    std::string executable;
    bool operator==(ExpectedOpening const&) const = default;
};

// Reads the /proc/<pid>/exe link first: when it can be read, the process opens with that path;
// otherwise the state letter in /proc/<pid>/stat decides between refused and nonexistent.
ExpectedOpening expected_opening(DWORD pid)
{
    std::string const folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    auto executable = std::filesystem::read_symlink(folder + "/exe", error);
    if (!error) {
        std::string path = executable.string();
        // The kernel appends " (deleted)" to the link of an executable removed from disk; 10 is
        // that suffix's length, so "/tmp/a (deleted)" becomes "/tmp/a".
        if (path.ends_with(" (deleted)"))
            path.resize(path.size() - 10);
        return { reinterpret_cast<HANDLE>(1), 0, path };
    }
    std::ifstream stat(folder + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the last ')' because the command name in parentheses may itself hold ')'
    // or blanks: in "12 (a) b) S 1" the last ')' is at index 8 and the state 'S' at index 10.
    size_t const close = line.rfind(')');
    // Process 0, a missing or unreadable stat file (empty line), a line too short to hold the
    // state, or state Z all count as not running.
    bool const runs = pid != 0 && close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
    // A running process whose executable cannot be named is refused with ERROR_ACCESS_DENIED;
    // anything else answers ERROR_INVALID_PARAMETER.
    return { nullptr, DWORD(runs ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER), {} };
}

// Every process of the machine (not only this test's session), kernel threads among them, and
// ids no process has: the largest the kernel gives is one less than pid_max.
std::vector<DWORD> every_process_and_some_unused()
{
    // Ids no process can have: 0, the largest signed 32-bit value and all bits set.
    std::vector<DWORD> ids { 0, 0x7FFFFFFFu, 0xFFFFFFFFu };
    // pid_max itself is appended, one past the largest id the kernel hands out; when the read
    // fails the appended entry stays 0.
    std::ifstream("/proc/sys/kernel/pid_max") >> ids.emplace_back();
    // Only /proc entries that parse as process ids are taken, so entries like "self" are left out.
    for (auto const& entry : std::filesystem::directory_iterator("/proc")) {
        if (auto pid = platform::system::parse_process_id(entry.path().filename().string()))
            ids.push_back(*pid);
    }
    return ids;
}

// Compares OpenProcess, both name queries and ProcessIdToSessionId with /proc for each id, reading
// /proc before and after, so that a process which changed in between is skipped.
TEST_F(ProcessTest, OpeningAnswersForEveryProcessWhatProcShows)
{
    int compared = 0;
    for (DWORD pid : every_process_and_some_unused()) {
        SCOPED_TRACE(pid);
        auto const before = expected_opening(pid);
        SetLastError(0);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
        // Read at once, before the later calls can overwrite the last error.
        DWORD const error = process ? 0 : GetLastError();
        // The names stay empty when the process does not open, matching the empty executable
        // expected then.
        char base[260] = "", path[4096] = "";
        if (process) {
            GetModuleBaseName(process, nullptr, base, sizeof base);
            GetModuleFileNameEx(process, nullptr, path, sizeof path);
            CloseHandle(process);
        }
        DWORD session = 0;
        // ProcessIdToSessionId must fail exactly when OpenProcess does, and with the same error.
        BOOL const has_session = ProcessIdToSessionId(pid, &session);
        DWORD const session_error = has_session ? 0 : GetLastError();
        // A process that started or ended meanwhile proves nothing.
        if (expected_opening(pid) != before)
            continue;
        ++compared;
        EXPECT_EQ(process != nullptr, before.opens != nullptr);
        EXPECT_EQ(error, before.error);
        EXPECT_EQ(path, before.executable);
        if (process) {
            // The base name is not the raw file name but what original_module_name makes of the
            // executable's file name.
            EXPECT_EQ(base, platform::system::original_module_name(std::filesystem::path(before.executable).filename().string()));
        }
        EXPECT_EQ(session_error, before.error);
    }
    // More than four ids must survive the before-and-after check, so a run that skipped nearly
    // everything does not pass.
    EXPECT_GT(compared, 4);
}

// A handle answers the name of the process it opened while the process runs, and nothing once
// it has ended: not yet reaped (a zombie) and after.
TEST_F(ProcessTest, AnOpenedProcessThatEndsNoLongerAnswersItsName)
{
    // The child blocks reading this pipe until the parent closes the write end, so it is surely
    // running when opened.
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    pid_t const child = ::fork();
    if (child == 0) {
        char byte;
        ::close(hold[1]);
        (void)!::read(hold[0], &byte, 1);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ::close(hold[0]);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(child));
    ASSERT_NE(process, nullptr);
    char name[260] = "";
    // The forked child runs the test binary, so it answers with the test binary's name with
    // ".exe".
    EXPECT_EQ(GetModuleBaseName(process, nullptr, name, sizeof name), std::strlen("platform_system_tests.exe"));
    EXPECT_STREQ(name, "platform_system_tests.exe");

    ::close(hold[1]);
    // Waits without reaping, so the first round below sees a zombie.
    ASSERT_TRUE(platform::testing::process_ends_within(child, platform::testing::kGenerousBound));
    // The first round checks the ended but unreaped child; its waitpid reaps it, so the second
    // round checks the same handle after reaping.
    for (bool reaped : { false, true }) {
        SCOPED_TRACE(reaped ? "reaped" : "not yet reaped");
        SetLastError(0);
        EXPECT_EQ(GetModuleBaseName(process, nullptr, name, sizeof name), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameEx(process, nullptr, name, sizeof name), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        DWORD session = 0;
        EXPECT_FALSE(ProcessIdToSessionId(static_cast<DWORD>(child), &session));
        // Though names and session fail, the handle itself is signalled once the process has
        // ended.
        EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
        ::waitpid(child, nullptr, WNOHANG); // ended above: reaped at once
    }
    CloseHandle(process);
}

// The helper is held on its pipe while the snapshot is taken, so it is surely listed, and released
// and waited for before the assertions, so a failing check leaves no helper running.
TEST_F(ProcessTest, TheSnapshotGivesEachProcessItsParentAndThreads)
{
    PROCESS_INFORMATION information {};
    char line[] = "SysHelper.exe";
    ASSERT_TRUE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, m_folder.path().c_str(), nullptr,
        &information));
    int hold = hold_helper();
    ASSERT_GE(hold, 0);
    HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(processes, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 entry {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(processes, &entry); more && !found; more = Process32Next(processes, &entry))
        found = entry.th32ProcessID == information.dwProcessId;
    CloseHandle(processes);
    ::close(hold);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(information.hProcess);
    CloseHandle(information.hThread);
    ASSERT_TRUE(found);
    // The parent is this test, which started the helper through CreateProcess.
    EXPECT_EQ(entry.th32ParentProcessID, static_cast<DWORD>(::getpid()));
    EXPECT_GE(entry.cntThreads, 1u);
    EXPECT_STREQ(entry.szExeFile, "SysHelper.exe");
}

// A missing program, quoted or not, and an empty line make WinExec answer ERROR_FILE_NOT_FOUND, an
// error value of 31 or less; CreateProcess fails and sets that same last error.
TEST_F(ProcessTest, AMissingProgramIsReported)
{
    EXPECT_EQ(WinExec("\"NoSuchProgram.exe\" ON", 0), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(WinExec("", 0), ERROR_FILE_NOT_FOUND);
    PROCESS_INFORMATION information {};
    char line[] = "NoSuchProgram.exe";
    EXPECT_FALSE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &information));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(ProcessTest, RunnerCollectsOutputAndExitCode)
{
    // A .bat file is run as a shell script: $1 is its first argument and `exit 3` becomes the exit
    // code.
    std::ofstream(m_folder.file("PingTest.bat")) << "echo reply from $1\nexit 3\n";
    auto result = platform::system::run_and_capture({ m_folder.file("PingTest.bat"), "10.0.0.1" }, 60000);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.output, "reply from 10.0.0.1\n");
    // A program that cannot be found reports started false rather than an exit code.
    EXPECT_FALSE(platform::system::run_and_capture({ "NoSuchProgram.exe" }, 1000).started);
}

// A script finds the system folder's programs before the machine's own of the same name.
TEST_F(ProcessTest, ScriptsFindTheSystemFolderFirst)
{
    std::filesystem::create_directory(m_folder.file("system32"));
    std::string const tool = m_folder.file("system32/ping");
    // A ping script in the folder named by ZORVEL_SYSTEM_DIR; the output shows whether it ran
    // rather than the machine's own ping.
    std::ofstream(tool) << "#!/bin/sh\necho stand-in ping $1\n";
    ::chmod(tool.c_str(), 0755);
    ::setenv("ZORVEL_SYSTEM_DIR", m_folder.file("system32").c_str(), 1);
    std::ofstream(m_folder.file("Ping.bat")) << "ping 10.0.0.1\n";
    // The variable is unset right after the run, before any check, so a failing expectation does
    // not leave it set.
    auto result = platform::system::run_and_capture({ m_folder.file("Ping.bat") }, 60000);
    ::unsetenv("ZORVEL_SYSTEM_DIR");
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.output, "stand-in ping 10.0.0.1\n");
}

TEST_F(ProcessTest, SessionsAndVersionOfThisProcess)
{
    ::setenv("ZORVEL_SESSION_ID", "3", 1);
    DWORD session = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
    EXPECT_EQ(session, 3u);
    ::unsetenv("ZORVEL_SESSION_ID");
    EXPECT_EQ(GetVersion(), 0x0A280105u) << "5.1, build 2600, high bit clear";
    OSVERSIONINFO info {};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 2600u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwOSVersionInfoSize, sizeof info);
    // A size of 8 is too small for the structure, so GetVersionEx refuses it with
    // ERROR_INSUFFICIENT_BUFFER; a null pointer is refused too.
    info.dwOSVersionInfoSize = 8;
    EXPECT_FALSE(GetVersionEx(&info));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_FALSE(GetVersionEx(nullptr));
    // Preset to TRUE, so the check shows that IsWow64Process wrote FALSE; a null process handle is
    // accepted.
    BOOL wow64 = TRUE;
    EXPECT_TRUE(IsWow64Process(nullptr, &wow64));
    EXPECT_FALSE(wow64);
    // The command line splits back into words whose first is this test binary's path.
    auto back = platform::system::split_command_line(GetCommandLine());
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(back[0].ends_with("platform_system_tests"));
}

// A program looking for itself by name finds itself, and first: other programs of the same
// name (other instances of this test binary run beside it) are not opened before it.
TEST_F(ProcessTest, ThisProcessIsListedFirst)
{
    // This process's id comes first, so a search by name such as find_process_id_by_name stops at
    // this process before other instances of the same binary.
    DWORD ids[1024], bytes = 0;
    ASSERT_TRUE(EnumProcesses(ids, sizeof ids, &bytes));
    ASSERT_GT(bytes, 0u);
    EXPECT_EQ(ids[0], GetCurrentProcessId());
    EXPECT_EQ(find_process_id_by_name("platform_system_tests.exe"), GetCurrentProcessId());
}

// Process ids come from "/proc" entries and the names of runtime records ("<pid>.windows"):
// "12abc" or "+12" is no process, where a lenient reader saw process 12.
TEST(ProcessIds, OnlyPlainDecimalIdsInRangeNameAProcess)
{
    // value_or(0) turns "no id" into 0, so each case compares with one number.
    struct Case {
        char const* name;
        char const* text;
        std::uint32_t expected; // 0: none
    };
    // Only plain decimal digits from 1 up to 2147483647 name a process; a sign, blank, newline,
    // letters or overflow give 0.
    constexpr Case cases[] = {
        { "first", "1", 1 },
        { "typical", "4194304", 4194304 },
        { "largest", "2147483647", 2147483647u },
        { "past the largest", "2147483648", 0 },
        { "far past", "99999999999999999999", 0 },
        { "zero", "0", 0 },
        { "negative", "-1", 0 },
        { "signed", "+12", 0 },
        { "trailing letters", "12abc", 0 },
        { "leading blank", " 12", 0 },
        { "trailing newline", "12\n", 0 },
        { "empty", "", 0 },
        { "self", "self", 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::system::parse_process_id(c.text).value_or(0), c.expected);
    }
}

TEST(SessionIds, TheKernelsUnsetValueAndDamagedTextAreNoSession)
{
    struct Case {
        char const* name;
        char const* text;
        std::optional<std::uint32_t> expected;
    };
    // Unlike process ids, one trailing newline as a file ends is allowed but not two, zero is a
    // real session, and all bits set, 4294967295, is the kernel's unset value and so no session.
    const Case cases[] = {
        { "plain", "3", 3u },
        { "as the file ends", "3\n", 3u },
        { "zero", "0", 0u },
        { "largest real", "4294967294", 4294967294u },
        { "unset", "4294967295", std::nullopt },
        { "unset with newline", "4294967295\n", std::nullopt },
        { "past the range", "4294967296", std::nullopt },
        { "negative", "-1", std::nullopt },
        { "two newlines", "3\n\n", std::nullopt },
        { "trailing letters", "3x", std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::system::parse_session_id(c.text), c.expected);
    }
}

// Damaged text is ignored rather than read in part: "3x" gives the same session as no variable at
// all, not 3.
TEST_F(ProcessTest, ADamagedSessionVariableIsIgnored)
{
    ::unsetenv("ZORVEL_SESSION_ID");
    DWORD unset = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &unset));
    ::setenv("ZORVEL_SESSION_ID", "3x", 1);
    DWORD damaged = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &damaged));
    ::unsetenv("ZORVEL_SESSION_ID");
    EXPECT_EQ(damaged, unset);
}

}
