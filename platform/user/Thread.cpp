/*
 * Threads as waitable handles. start_thread registers a ThreadObject under a handle, runs the body
 * on a detached std::thread, and blocks until the new thread reports its id. The id is therefore
 * set before the handle is returned. finish stores the exit code under the wait mutex and wakes
 * the waiters.
 */
#include "platform/user/Thread.h"

#include "platform/user/Messages.h"
#include "platform/user/User.h"

#include <sys/syscall.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace platform {

void ThreadObject::finish(DWORD exit_code)
{
    {
        std::lock_guard lock(wait_mutex());
        m_exit_code = exit_code;
        m_finished = true;
        // The waiters are marked while the lock is held, together with the finished state; they
        // are notified after it is released.
        mark_waiters_running();
    }
    notify_waiters();
}

DWORD ThreadObject::exit_code() const
{
    std::lock_guard lock(wait_mutex());
    return m_exit_code;
}

HANDLE start_thread(std::function<DWORD()> body, DWORD* thread_id)
{
    auto object = std::make_shared<ThreadObject>();
    HANDLE handle = add_handle(object);
    // The id travels from the new thread through a promise, because it must be the value
    // GetCurrentThreadId gives on that thread.
    auto started = std::make_shared<std::promise<DWORD>>();
    auto started_id = started->get_future();
    // Capturing `object` keeps the ThreadObject alive until the body returns, even if its handle
    // is closed first.
    std::thread([object, body = std::move(body), started] {
        started->set_value(GetCurrentThreadId());
        object->finish(body());
    }).detach();
    DWORD id = started_id.get();
    {
        std::lock_guard lock(wait_mutex());
        // The id is set under the same lock that guards the exit code.
        object->set_id(id);
    }
    if (thread_id)
        *thread_id = id;
    return handle;
}

}

using namespace platform;

extern "C" {

DWORD GetCurrentThreadId()
{
    // Asked on nearly every window call. An initial-exec slot with no initialiser is read in
    // place, without a call into the dynamic linker or a first-use guard (this library is
    // always loaded with the program).
    static thread_local DWORD id __attribute__((tls_model("initial-exec"))) = 0;
    // Zero marks an unread slot; a thread id from gettid is never 0, so each thread makes the
    // system call once.
    if (id == 0)
        id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD, DWORD* thread_id)
{
    // The security, stack size and flags arguments are ignored.
    return start_thread([start, parameter] { return start(parameter); }, thread_id);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exit_code)
{
    auto object = find_handle_as<ThreadObject>(thread);
    // A null `exit_code` is reported as an invalid handle too.
    if (!object || !exit_code) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exit_code = object->exit_code();
    return TRUE;
}

}
