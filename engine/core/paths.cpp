#include "engine/core/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

const std::string line_break = "\r\n";

std::string get_platform_name()
{
    return "Tarnok Windows";
}

std::string get_application_folder()
{
    return "./";
}

std::string appdata_folder()
{
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && data_home[0] == '/')
        return data_home;
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::string(home) + "/.local/share";
    return ".";
}

namespace {

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

bool exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool same_ignoring_case(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The entry of folder whose name equals name but for case; the first in name order when several do.
std::string find_ignoring_case(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    std::string best;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (same_ignoring_case(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

}  // namespace

std::string convert_path(const std::string& path)
{
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    if (converted.empty() || exists(converted))
        return converted;

    // Walk the components as Windows reads a path: ".." takes away the component before it,
    // whether that one exists or not, and each missing component is replaced by its
    // case-insensitive match while the folder it lies in was found.
    const bool rooted = converted[0] == '/';
    std::vector<std::string> parts;
    std::size_t found = 0;  // how many leading parts were found; every part after them is missing
    const auto folder_of_next = [&] {
        std::string folder = rooted ? "/" : "";
        for (const std::string& part : parts)
            folder += part + "/";
        return folder;
    };
    for (std::size_t start = rooted ? 1 : 0; start <= converted.size();) {
        std::size_t end = converted.find('/', start);
        if (end == std::string::npos)
            end = converted.size();
        std::string component = converted.substr(start, end - start);
        start = end + 1;
        // "." and an empty component ("//") are no component; only a leading "./" and a trailing
        // separator stay as written.
        const bool last = start > converted.size();
        if ((component == "." && (rooted || !parts.empty())) || (component.empty() && !last))
            continue;
        if (component == ".." && !parts.empty() && parts.back() != "." && parts.back() != "..") {
            parts.pop_back();
            found = std::min(found, parts.size());
            continue;
        }
        bool here = found == parts.size();
        if (here && !component.empty() && component != "." && component != "..") {
            const std::string folder = folder_of_next();
            if (!exists(folder + component)) {
                std::string match = find_ignoring_case(folder, component);
                here = !match.empty();
                if (here)
                    component = match;
            }
        }
        parts.push_back(component);
        found += here ? 1 : 0;
    }
    std::string resolved = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        resolved += (i > 0 ? "/" : "") + parts[i];
    return resolved;
}

bool file_is_readable(const std::string& path)
{
    std::ifstream stream(convert_path(path), std::ios::binary);
    return stream.is_open();
}

void delete_file(const std::string& path)
{
    if (std::remove(convert_path(path).c_str()) != 0)
        std::cout << "Could not remove " << path << std::endl;
}

bool create_directories(const std::string& path)
{
    if (path.empty())
        return false;
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    std::error_code error;
    fs::create_directories(converted, error);
    return fs::is_directory(converted, error);
}

void create_parent_directories(const std::string& file_path)
{
    PathBuffer folder(file_path);
    folder.remove_file_name(true);
    create_directories(folder.str());
}

bool is_contained_relative_path(const std::string& path)
{
    if (path.empty() || is_separator(path[0]))
        return false;
    if (path.size() >= 2 && path[1] == ':')
        return false;  // a drive letter
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

namespace {

// The components of a path as the file system reads it, with "." and empty ones (from "//" or a
// trailing separator) left out and each ".." taking away the component before it.
std::vector<std::string> normal_components(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::string> components;
    for (const fs::path& component : fs::path(path).lexically_normal()) {
        const std::string text = component.string();
        if (!text.empty() && text != ".")
            components.push_back(text);
    }
    return components;
}

}  // namespace

bool stays_inside_folder(const std::string& folder, const std::string& path)
{
    const std::vector<std::string> base = normal_components(folder);
    const std::vector<std::string> joined = normal_components(folder + "/" + path);
    if (joined.size() < base.size() || !std::equal(base.begin(), base.end(), joined.begin()))
        return false;
    // After the folder's own components only ".." could lead out: a folder of ".." components
    // alone is matched by a path that climbs further.
    return std::find(joined.begin() + base.size(), joined.end(), "..") == joined.end();
}

namespace {

bool is_drive_root(const std::string& p)
{
    return p.size() == 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && is_separator(p[2]);
}

bool is_unc(const std::string& p)
{
    return p.size() >= 2 && p[0] == '\\' && p[1] == '\\';
}

bool is_drive_absolute(const std::string& p)
{
    return (p.size() > 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && is_separator(p[2])) ||
           is_unc(p);
}

bool is_rooted(const std::string& p)
{
    return (!p.empty() && is_separator(p[0])) || is_drive_absolute(p);
}

std::size_t last_separator(const std::string& p)
{
    return p.find_last_of("/\\");
}

}  // namespace

void PathBuffer::remove_file_name(bool strip_separator)
{
    std::string& p = path_;
    std::size_t cut = last_separator(p);
    if (cut != std::string::npos && cut + 1 == p.size() && !is_drive_root(p) && p.size() != 1) {
        p.pop_back();
        cut = last_separator(p);
    }
    bool cut_point = cut != std::string::npos;
    if (cut_point) {
        if (is_unc(p) && cut == p.find_first_of("/\\", 2))
            cut_point = false;  // cutting here would leave only the server name
        else if ((is_drive_absolute(p) && p.size() == 3) || (is_rooted(p) && p.size() == 1))
            cut_point = false;
        else if (is_unc(p) && cut < 2)
            cut_point = false;
    }
    if (!cut_point) {
        p.clear();
        return;
    }
    p.resize(cut + 1);
    if (strip_separator && p.size() > 1 && !is_drive_root(p))
        p.pop_back();
}
