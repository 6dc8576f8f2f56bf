/*
 * Checks the Windows-style kernel object calls this platform provides: auto-reset and manual-reset
 * events, named events and mutexes shared between threads and between processes, mutex ownership,
 * security descriptor strings and zeroed global memory. Each test runs in a fixture that first
 * points system services at its own temporary folder. Cross-process tests start SysHelper.exe in a
 * mode chosen by ZORVEL_HELPER_MODE, then wait on named events, process handles and exit codes
 * with bounded waits, so a helper that hangs or exits early fails the test instead of stalling it.
 */
#include "platform/system/Kernel.h"
#include "platform/user/BoundedWaits.h"
#include "platform/system/Process.h"
#include "platform/user/Clock.h"
#include "platform/user/KernelObject.h"
#include "platform/user/Messages.h"
#include "platform/user/User.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

class KernelTest : public ::testing::Test {
protected:
    // The folder must be set before any object is created, so SetUp does it ahead of every test
    // body.
    void SetUp() override { m_folder.use_for_system_services(); }
    platform::system::testing::TempFolder m_folder;
};

TEST_F(KernelTest, AutoResetEventWakesOneWaitManualResetStays)
{
    // Auto-reset and created signalled, so one zero-timeout wait succeeds at once; the
    // manual-reset event starts unsignalled.
    HANDLE automatic = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // The first wait takes the signal and the auto-reset clears it, so the second wait times out.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    // A manual-reset event stays signalled across waits until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    HANDLE both[] = { automatic, manual };
    // The automatic event was already consumed, so wait-any reports index 1, the manual event, as
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    ResetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    // A made-up handle value is refused, and the reason is left in GetLastError.
    EXPECT_FALSE(SetEvent(reinterpret_cast<HANDLE>(0x7777)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(automatic);
    CloseHandle(manual);
}

TEST_F(KernelTest, AWaitingThreadWakesWhenAnotherThreadSignals)
{
    // Named so that OpenEvent below reaches the same object through a second handle.
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "Wake");
    DWORD result = 0;
    // The wait is bounded, so a lost wake-up fails the test instead of hanging it.
    std::thread waiter([&] { result = platform::testing::wait_object_within(event, platform::testing::kGenerousBound, "a wait for a named event"); });
    HANDLE other = OpenEvent(EVENT_ALL_ACCESS, FALSE, "Wake");
    ASSERT_NE(other, nullptr);
    // Setting through the opened handle must wake a waiter blocked on the creating handle.
    SetEvent(other);
    platform::testing::join_within(waiter, "a thread waiting for a named event");
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); // consumed by the waiter
    CloseHandle(other);
    CloseHandle(event);
}

TEST_F(KernelTest, NamedObjectsReportExistenceAndVanishWithTheirLastHandle)
{
    // No event of this name exists yet, which is reported as ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "ShowUIEvent"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE first = CreateEvent(nullptr, FALSE, FALSE, "ShowUIEvent");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A create under an existing name still returns a handle, ignores its own reset and
    // initial-state arguments, and sets ERROR_ALREADY_EXISTS.
    HANDLE second = CreateEvent(nullptr, TRUE, TRUE, "ShowUIEvent");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The second create opened the first's event: auto-reset and not signalled.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    CloseHandle(first);
    CloseHandle(second);
    // With its last handle closed the object is gone, so its name no longer opens.
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "ShowUIEvent"), nullptr);

    HANDLE mutex = CreateMutex(nullptr, FALSE, "KT90");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The "Global\\" prefix reaches the same object as the bare name.
    HANDLE again = CreateMutex(nullptr, FALSE, "Global\\KT90");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    CloseHandle(mutex);
    // Both earlier handles are closed, so this create makes a new mutex and reports ERROR_SUCCESS.
    CloseHandle(CreateMutex(nullptr, FALSE, "KT90"));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST_F(KernelTest, MutexBelongsToOneThreadAtATime)
{
    // Created owned by the calling thread.
    HANDLE mutex = CreateMutex(nullptr, TRUE, "Owned");
    // The owner can wait again without blocking; this raises its hold to two.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // recursive for its owner
    DWORD other_wait = 0;
    BOOL other_release = TRUE;
    // Another thread can neither take the held mutex with a zero timeout nor release it.
    std::thread other([&] {
        other_wait = WaitForSingleObject(mutex, 0);
        other_release = ReleaseMutex(mutex);
    });
    platform::testing::join_within(other, "taking an owned mutex on another thread");
    EXPECT_EQ(other_wait, WAIT_TIMEOUT);
    EXPECT_FALSE(other_release);
    // Two releases match the initial ownership plus the recursive wait; a third fails with
    // ERROR_NOT_OWNER.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    // Once fully released, another thread can take and release it.
    std::thread again([&] {
        other_wait = WaitForSingleObject(mutex, 0);
        other_release = ReleaseMutex(mutex);
    });
    platform::testing::join_within(again, "taking a released mutex on another thread");
    EXPECT_EQ(other_wait, WAIT_OBJECT_0);
    EXPECT_TRUE(other_release);
    CloseHandle(mutex);
}

TEST_F(KernelTest, SecondProcessSeesTheMutexAndWakesTheFirst)
{
    // Manual-reset, so a signal the helper sets stays visible however late the test waits for it.
    HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, "HelperReady");
    HANDLE woke = CreateEvent(nullptr, TRUE, FALSE, "HelperWoke");
    ::setenv("ZORVEL_HELPER_MODE", "first-instance", 1);
    PROCESS_INFORMATION first {};
    char first_line[] = "SysHelper.exe";
    ASSERT_TRUE(CreateProcess(nullptr, first_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &first));
    // The process handle is in the set so that a helper exiting early ends the wait with index 1,
    // and the assertion fails at once.
    HANDLE started[] = { ready, first.hProcess };
    ASSERT_EQ(platform::testing::wait_any_within(2, started, platform::testing::kGenerousBound, "the first helper's start"),
        WAIT_OBJECT_0);

    ::setenv("ZORVEL_HELPER_MODE", "second-instance", 1);
    PROCESS_INFORMATION second {};
    char second_line[] = "SysHelper.exe -s";
    // The second instance runs with "-s" after the first has signalled that it is ready.
    ASSERT_TRUE(CreateProcess(nullptr, second_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &second));
    ASSERT_EQ(platform::testing::wait_object_within(second.hProcess, platform::testing::kGenerousBound, "the second helper"),
        WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(second.hProcess, &code);
    // The failure message ties exit code 10 to the second helper having found the first's mutex.
    EXPECT_EQ(code, 10u) << "the second process did not see the first's mutex";
    EXPECT_EQ(platform::testing::wait_object_within(woke, platform::testing::kGenerousBound, "the first helper's wake-up"),
        WAIT_OBJECT_0);

    // Killed without closing anything, the first process leaves no mutex behind.
    ASSERT_TRUE(TerminateProcess(first.hProcess, 1));
    ASSERT_EQ(platform::testing::wait_object_within(first.hProcess, platform::testing::kGenerousBound,
                  "the first helper after TerminateProcess"),
        WAIT_OBJECT_0);
    // A fresh create of KT90 succeeds only if the killed process left no mutex of that name
    // behind.
    HANDLE mutex = CreateMutex(nullptr, FALSE, "KT90");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    for (HANDLE handle : { mutex, ready, woke, first.hProcess, first.hThread, second.hProcess, second.hThread })
        CloseHandle(handle);
    ::unsetenv("ZORVEL_HELPER_MODE");
}

// Runs the test helper in `mode` with `argument` and waits for it to end; its exit code.
DWORD run_helper(char const* mode, char const* argument)
{
    ::setenv("ZORVEL_HELPER_MODE", mode, 1);
    // CreateProcess takes a writable command line, which line.data() provides.
    std::string line = std::string("SysHelper.exe ") + argument;
    PROCESS_INFORMATION process {};
    // Stays 99 when the helper cannot be started or has to be killed after the timeout.
    DWORD code = 99;
    if (CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process)) {
        // Bounded, so a helper that hangs fails the test instead of hanging it.
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        else
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    ::unsetenv("ZORVEL_HELPER_MODE");
    return code;
}

// A thread waiting for ever on a named event blocks until another process sets it: it wakes
// once, not on a polling period while other processes come and go.
TEST_F(KernelTest, NamedEventWaiterSleepsUntilAnotherProcessSetsIt)
{
    // Real time: a manual clock left by an earlier test would make the wait poll.
    platform::set_clock(nullptr);
    // Auto-reset, so the waiter's single successful wait consumes the signal.
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "IdleWaiter");
    DWORD result = WAIT_FAILED;
    std::uint64_t wakeups = 0;
    std::thread waiter([&] {
        // A long bound rather than INFINITE: a lost wake-up fails the test instead of hanging it,
        // and a waiter that polled would still count its wake-ups meanwhile. It outlasts the four
        // helper runs below, each of which may take a while on a loaded machine.
        result = WaitForSingleObject(event, 120000);
        // Read on the waiter's thread right after its wait returns, so it counts the wake-ups that
        // wait went through.
        wakeups = platform::wait_wakeups();
    });
    // Real processes started and ended meanwhile take far longer than a polling period.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run_helper("set-event", "NoSuchEvent"), 1u);
    // Only this helper sets the awaited event, and it exits with 0.
    EXPECT_EQ(run_helper("set-event", "IdleWaiter"), 0u);
    platform::testing::join_within(waiter, "a thread waiting for an event set by another process");
    EXPECT_EQ(result, WAIT_OBJECT_0);
    // At most one wake-up shows the waiter slept until the set, not on a polling period.
    EXPECT_LE(wakeups, 1u);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "auto-reset event stayed set";
    CloseHandle(event);
}

TEST_F(KernelTest, ConvertsTheSecurityDescriptorStringsInUse)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A descriptor made only of a DACL with four allow entries converts, and can secure a named
    // event.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptor(
        "D:(A;OICI;GA;;;BG)(A;OICI;GA;;;AN)(A;OICI;GA;;;AU)(A;OICI;GA;;;BA)", SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes { sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE };
    HANDLE event = CreateEvent(&attributes, FALSE, FALSE, "Shared");
    EXPECT_NE(event, nullptr);
    CloseHandle(event);
    // The converted descriptor is allocated by the conversion and freed with LocalFree.
    LocalFree(descriptor);
    // Each malformed or unsupported string, including an owner-only one, fails with
    // ERROR_INVALID_PARAMETER.
    for (char const* bad : { "", "D:(A;OICI;GA;;BG)", "D:(X;;GA;;;BG)", "D:(A;;GA;;;ZZ)", "O:BA", "D:(A;;GA;;;BG" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptor(bad, SDDL_REVISION_1, &descriptor, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST_F(KernelTest, GlobalMemoryIsZeroed)
{
    // GHND asks for zero-initialised movable memory; the first and the last of the 0x8000 bytes
    // are checked.
    HGLOBAL memory = GlobalAlloc(GHND, 0x8000);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(memory));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[0x7FFF], 0);
    GlobalUnlock(memory);
    // GlobalFree returns null on success.
    EXPECT_EQ(GlobalFree(memory), nullptr);
}

}
