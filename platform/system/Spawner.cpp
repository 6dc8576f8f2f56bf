/*
 * Finds and starts programs by name. resolve_program looks in this program's own folder, then in
 * the absolute folders of PATH, and in each folder tries the name mapped by linux_file_name before
 * the name as given. spawn_process starts the result with posix_spawn and answers its pid, or 0
 * with errno set; .bat and .cmd files are run through /bin/sh with a PATH that begins with the
 * program's folder and the system folder. spawn_detached reaps the child on a thread of its own,
 * and run_and_capture collects the child's stdout and stderr until a deadline.
 */
#include "platform/system/Spawner.h"

#include "platform/system/IniDocument.h"
#include "platform/system/Paths.h"
#include "platform/system/ProcessTable.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::system {

namespace {

bool is_runnable(std::string const& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool is_script(std::string_view name)
{
    // The length test keeps a bare ".bat" from counting as a script.
    return name.size() > 4
        && (equal_ignoring_case(name.substr(name.size() - 4), ".bat")
            || equal_ignoring_case(name.substr(name.size() - 4), ".cmd"));
}

bool exists_as_file(std::string const& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// This program's folder, then the folders of PATH. Never the current folder: whoever chose it
// (a download folder, a shared one) would choose the program run, so PATH entries that name it
// (empty or relative) are skipped too.
std::vector<std::string> search_folders()
{
    std::vector<std::string> folders;
    if (auto self = own_executable())
        folders.push_back(folder_of(*self));
    if (char const* path = std::getenv("PATH")) {
        std::string_view list(path);
        while (!list.empty()) {
            size_t colon = list.find(':');
            std::string folder(list.substr(0, colon));
            // Empty and relative entries are skipped. Each kept folder gets a trailing "/" because
            // first_match joins folder and name directly: "/usr/bin::bin" keeps only "/usr/bin/".
            if (folder.starts_with('/'))
                folders.push_back(folder + "/");
            // With no colon left, the last entry takes up the rest of the list and the loop ends.
            list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
        }
    }
    return folders;
}

std::optional<std::string> first_match(std::string const& folder, std::string_view program)
{
    std::string mapped = folder + linux_file_name(program);
    std::string given = folder + std::string(program);
    // A script only has to exist as a regular file, since /bin/sh reads it, and the mapped name is
    // never tried for scripts.
    if (is_script(program))
        return exists_as_file(given) ? std::optional(given) : std::nullopt;
    if (is_runnable(mapped))
        return mapped;
    if (is_runnable(given))
        return given;
    return std::nullopt;
}

// A script's environment: the program's folder and the system folder ahead of PATH, as the
// command interpreter the scripts were written for found the system's programs first.
std::vector<std::string> script_environment()
{
    std::string path;
    if (auto self = own_executable())
        path = folder_of(*self) + ":";
    path += system_dir();
    if (char const* rest = std::getenv("PATH"); rest && *rest)
        path += std::string(":") + rest;
    // The built PATH replaces the inherited one; every other variable is copied from environ
    // unchanged.
    std::vector<std::string> environment { "PATH=" + path };
    for (char** entry = environ; *entry; ++entry) {
        if (std::string_view(*entry).rfind("PATH=", 0) != 0)
            environment.emplace_back(*entry);
    }
    return environment;
}

}

std::optional<std::string> resolve_program(std::string_view program)
{
    if (program.empty())
        return std::nullopt;
    // A name that contains a slash is looked up only in its own folder, with no search.
    if (program.find('/') != std::string_view::npos) {
        std::string folder = folder_of(std::string(program));
        return first_match(folder, base_name_of(std::string(program)));
    }
    for (auto const& folder : search_folders()) {
        if (auto found = first_match(folder, program))
            return found;
    }
    return std::nullopt;
}

std::uint32_t spawn_process(SpawnRequest const& request)
{
    if (request.arguments.empty()) {
        errno = EINVAL;
        return 0;
    }
    auto file = resolve_program(request.arguments[0]);
    if (!file) {
        errno = ENOENT;
        return 0;
    }
    std::vector<std::string> arguments = request.arguments;
    std::vector<std::string> environment;
    // The arguments {"setup.bat", "x"} become {"/bin/sh", "/dir/setup.bat", "x"}, with the
    // resolved script path in place of the name.
    if (is_script(*file)) {
        arguments[0] = *file;
        arguments.insert(arguments.begin(), "/bin/sh");
        file = "/bin/sh";
        environment = script_environment();
    }
    // argv points into `arguments` and envp into `environment`, so both vectors must outlive the
    // posix_spawn call.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!request.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.folder.c_str());
    // The same descriptor becomes both stdout and stderr, so run_and_capture sees both streams
    // interleaved in one buffer.
    if (request.output_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, request.output_fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, request.output_fd, STDERR_FILENO);
    }
    pid_t pid = 0;
    // Only scripts get a built environment; every other program inherits environ.
    int error = ::posix_spawn(&pid, file->c_str(), &actions, nullptr, argv.data(),
        environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno, so it is copied into errno
    // for callers.
    if (error != 0) {
        errno = error;
        return 0;
    }
    return static_cast<std::uint32_t>(pid);
}

std::uint32_t spawn_detached(SpawnRequest const& request)
{
    std::uint32_t const pid = spawn_process(request);
    // The waiting thread reaps the child so that it does not stay a zombie; callers never learn
    // its status.
    if (pid != 0)
        std::thread([pid] { ::waitpid(static_cast<pid_t>(pid), nullptr, 0); }).detach();
    return pid;
}

RunResult run_and_capture(std::vector<std::string> const& arguments, unsigned timeout_ms)
{
    RunResult result;
    int pipe_fds[2];
    // Both ends are close-on-exec, so no other child inherits them. dup2 clears that flag on the
    // copies the spawned program receives.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return result;
    SpawnRequest request { arguments, {}, pipe_fds[1] };
    std::uint32_t pid = spawn_process(request);
    ::close(pipe_fds[1]);
    if (pid == 0) {
        ::close(pipe_fds[0]);
        return result;
    }
    result.started = true;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // After SIGKILL the waitpid below reaps the child, and exit_code keeps its default because
        // the status is ignored on timeout.
        if (left.count() <= 0) {
            result.timed_out = true;
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            break;
        }
        pollfd entry { pipe_fds[0], POLLIN, 0 };
        // A timeout or an interrupted poll loops back to recompute the time left.
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            continue;
        ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // every writer closed: the program and its children are done with the output
        result.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid), &status, 0);
    if (!result.timed_out)
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}
