/*
 * Makes the dialog's decisions without any window: parsing the double-null filter text, case-blind
 * wildcard matching, listing a folder, and deciding what a submitted name means. A FileDialogModel
 * holds its options, the current folder, the last answered path and the path the user confirmed;
 * submit either moves the folder or sets the result, and confirm after confirm_overwrite lets that
 * same path pass on its next submit. An accepted submit stores the file's folder in a process-wide
 * slot under a mutex, where later dialogs without a usable folder start.
 */
#include "platform/system/FileDialogModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <strings.h>
#include <system_error>
#include <unistd.h>

namespace platform::system {

namespace fs = std::filesystem;

std::vector<FileFilter> parse_filters(char const* pairs, std::size_t max_bytes)
{
    std::vector<FileFilter> filters;
    if (!pairs)
        return filters;
    std::size_t at = 0;
    // Reads one string at `at`; fails on an empty string (the list's end) or when no terminator
    // lies before max_bytes, so a label left without its pattern ends parsing and is not added.
    auto next = [&](std::string& out) {
        std::size_t length = strnlen(pairs + at, max_bytes - at);
        if (at + length >= max_bytes || length == 0)
            return false;
        out.assign(pairs + at, length);
        at += length + 1;
        return true;
    };
    FileFilter filter;
    std::string patterns;
    while (at < max_bytes && next(filter.label) && next(patterns)) {
        filter.patterns.clear();
        // Splits at ';' and trims spaces: "*.prof; *.txt;" yields "*.prof" and "*.txt", and the
        // empty piece after the last ';' is dropped. The <= lets the piece after the final ';' be
        // read.
        for (std::size_t start = 0; start <= patterns.size();) {
            std::size_t end = std::min(patterns.find(';', start), patterns.size());
            std::string one = patterns.substr(start, end - start);
            one.erase(0, one.find_first_not_of(' '));
            one.erase(one.find_last_not_of(' ') + 1);
            if (!one.empty())
                filter.patterns.push_back(one);
            start = end + 1;
        }
        // filter is reused across pairs: its patterns are cleared each round and its label is
        // overwritten by next.
        filters.push_back(filter);
    }
    return filters;
}

bool matches_pattern(std::string_view name, std::string_view pattern)
{
    // These two match any name, one without a dot included.
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Iterative wildcard match with one backtrack point: linear enough for file names.
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?'
                || std::tolower(static_cast<unsigned char>(pattern[p])) == std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and where in the name it began; on a later mismatch the star
            // takes one more character and matching resumes after it. For "*.txt" against
            // "a.b.txt" the '.' first matches at 1, fails at 'b', and the star grows until it
            // covers "a.b".
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace {

std::mutex g_last_mutex;
std::string g_last_folder; // the folder of this run's last chosen file

std::string last_folder()
{
    std::lock_guard lock(g_last_mutex);
    return g_last_folder;
}

void remember_folder(std::string const& file)
{
    std::lock_guard lock(g_last_mutex);
    // Stores the parent folder of the accepted file, not the file itself.
    g_last_folder = fs::path(file).parent_path().string();
}

std::string home_folder()
{
    if (char const* home = std::getenv("HOME"); home && *home)
        return home;
    // Falls back to the password entry when HOME is unset or empty, and to the root when that
    // gives nothing.
    if (passwd const* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

bool is_folder(std::string const& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

}

void forget_last_file_dialog_folder()
{
    std::lock_guard lock(g_last_mutex);
    g_last_folder.clear();
}

// The dialog starts in the folder asked for, else where this run last chose a file, else at
// home: never in the working folder, which for a program started from the desktop is
// wherever the launcher was.
FileDialogModel::FileDialogModel(Options options)
    : m_options(std::move(options))
{
    std::string start = m_options.folder;
    if (!is_folder(start))
        start = last_folder();
    if (!is_folder(start))
        start = home_folder();
    std::error_code error;
    // Resolves "..", "." and links in the part of the path that exists; on error the result is
    // empty, hence the root fallback.
    m_folder = fs::weakly_canonical(start, error).string();
    if (m_folder.empty())
        m_folder = "/";
    // An out-of-range filter index becomes 0, so entries() can index filters without a check
    // whenever any exist.
    if (m_options.filter >= m_options.filters.size())
        m_options.filter = 0;
}

void FileDialogModel::set_filter(std::size_t index)
{
    if (index < m_options.filters.size())
        m_options.filter = index;
}

std::vector<FolderEntry> FileDialogModel::entries() const
{
    std::vector<FolderEntry> folders, files;
    std::error_code error;
    // A folder that cannot be opened leaves error set and the loop runs zero times, so only ".."
    // is listed.
    for (auto const& entry : fs::directory_iterator(m_folder, fs::directory_options::skip_permission_denied, error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("."))
            continue;
        std::error_code ignored;
        if (entry.is_directory(ignored)) {
            folders.push_back({ name, true });
            continue;
        }
        // With no filters every file is shown; folders are listed whatever the filter.
        bool shown = m_options.filters.empty();
        if (!shown) {
            auto const& patterns = m_options.filters[m_options.filter].patterns;
            shown = std::any_of(patterns.begin(), patterns.end(), [&](auto const& p) { return matches_pattern(name, p); });
        }
        if (shown)
            files.push_back({ name, false });
    }
    auto by_name = [](FolderEntry const& a, FolderEntry const& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; };
    std::sort(folders.begin(), folders.end(), by_name);
    std::sort(files.begin(), files.end(), by_name);
    // Inserted after sorting, so ".." always leads instead of being sorted among the names.
    if (m_folder != "/")
        folders.insert(folders.begin(), FolderEntry { "..", true });
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

std::string FileDialogModel::with_default_extension(std::string path) const
{
    std::string name = fs::path(path).filename().string();
    // Only the last component is checked: "/a.b/report" gains the extension, while "report." keeps
    // its name.
    if (!m_options.default_extension.empty() && name.find('.') == std::string::npos)
        path += "." + m_options.default_extension;
    return path;
}

FileDialogModel::Outcome FileDialogModel::submit(std::string_view typed)
{
    std::string text(typed);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty())
        return Outcome::empty;
    std::error_code error;
    // Relative names resolve against the current folder; ".." picked from the list canonicalises
    // to the parent, which is then entered.
    fs::path path = fs::path(text).is_absolute() ? fs::path(text) : fs::path(m_folder) / text;
    path = fs::weakly_canonical(path, error);
    if (!error && fs::is_directory(path, error)) {
        m_folder = path.string();
        return Outcome::entered_folder;
    }
    // A name without extension gets the default one; an open dialog still takes the name as
    // typed when only that exists.
    std::string answer = with_default_extension(path.string());
    // In an open dialog with default extension txt, "notes" answers "notes.txt" if that exists,
    // else "notes" if that exists, else "notes.txt".
    if (m_options.kind == Kind::open && !fs::exists(answer, error) && fs::exists(path, error))
        answer = path.string();
    // Set before the checks, so must_exist and confirm_overwrite report the path they refer to.
    m_result = answer;
    bool exists = fs::exists(answer, error);
    if (m_options.kind == Kind::open && m_options.file_must_exist && !exists)
        return Outcome::must_exist;
    // m_confirmed holds the path last confirmed; submitting that same answer again passes, a
    // different one asks again.
    if (m_options.kind == Kind::save && m_options.overwrite_prompt && exists && m_confirmed != answer)
        return Outcome::confirm_overwrite;
    remember_folder(answer);
    return Outcome::accepted;
}

}
