// Folders of this user alone in a folder that everybody can write to (the shared temporary
// folder): a fallback there is used only when lstat shows a real folder owned by this user with
// no access for anybody else; otherwise the program makes a folder of its own beside it.
// Header-only, so the simulated world's store uses it without linking the platform.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system {

// True when lstat shows a real folder (not a link) owned by this user, with no access for the
// group or others.
inline bool is_private_folder(std::string const& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

namespace private_folder_detail {

// A folder of ours made before under `parent` with the substitute's name, so that the processes
// of one user that all found the usual fallback refused still meet in one folder.
inline std::string earlier_substitute(std::string const& parent, std::string const& prefix)
{
    std::string found;
    DIR* folder = ::opendir(parent.c_str());
    if (!folder)
        return found;
    while (dirent const* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (is_private_folder(parent + name) && (found.empty() || parent + name < found))
            found = parent + name;
    }
    ::closedir(folder);
    return found;
}

inline std::string new_substitute(std::string const& parent, std::string const& prefix)
{
    std::string pattern = parent + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

struct Substitutes {
    std::mutex mutex;
    std::map<std::string, std::string> chosen;
};

inline Substitutes& substitutes()
{
    static Substitutes table;
    return table;
}

}

// A fallback folder in a folder that everybody can write to (the shared temporary folder):
// `path` when it is private (made 0700 when missing and `make` is set); otherwise a folder of
// this user alone beside it, named as `path` plus "-XXXXXX" ("/tmp/zorvel-<uid>" gives
// "/tmp/zorvel-<uid>-XXXXXX"): one made so before, else a new one from mkdtemp. Which one is
// used is said in one line on standard error, and holds for the process's life. Without
// `make`, a missing `path` is answered as it is and nothing is made. The choice is checked
// again at each use (one lstat): a substitute removed while the program runs is replaced.
inline std::string private_fallback_folder(std::string const& path, bool make = true)
{
    auto& table = private_folder_detail::substitutes();
    std::lock_guard lock(table.mutex);
    auto kept = table.chosen.find(path);
    if (kept != table.chosen.end() && is_private_folder(kept->second))
        return kept->second;
    if (kept == table.chosen.end()) {
        struct stat info {};
        bool missing = ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
        if (missing && !make)
            return path;
        if (missing)
            ::mkdir(path.c_str(), 0700);
        if (is_private_folder(path))
            return path;
    }
    std::string parent = path.substr(0, path.find_last_of('/') + 1);
    std::string prefix = path.substr(path.find_last_of('/') + 1) + "-";
    std::string substitute = private_folder_detail::earlier_substitute(parent, prefix);
    if (substitute.empty())
        substitute = private_folder_detail::new_substitute(parent, prefix);
    if (substitute.empty())
        return path;
    std::fprintf(stderr, "%s is not a folder of this user alone (a link, another owner, or open to others); using %s\n",
        path.c_str(), substitute.c_str());
    table.chosen[path] = substitute;
    return substitute;
}

}
