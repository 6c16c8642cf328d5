/*
 * Handles an INI object's lifetime, loading and saving. A load gives the parser ini_parse_callback
 * with the object as its user pointer, and the callback brings each item back through
 * store_parsed_item into data. A save goes through its refusals first, then builds the whole text
 * in memory and writes it in one step. A bound object works on its own copy of the store's entry,
 * so its changes reach the SharedIniStore only when it is destroyed.
 */
#include "engine/data/ini_object.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "engine/core/paths.h"
#include "engine/data/file_io.h"
#include "engine/data/shared_ini_store.h"

INI::INI(std::string object_name, int object_x, int object_y, int object_type_id)
    : FrameObject(std::move(object_name), object_x, object_y, object_type_id)
{
    create_alterables();
}

INI::~INI()
{
    // This replaces the whole entry, without merging: of two live objects bound to the same key,
    // the one destroyed last decides what the store keeps.
    if (!store_key.empty())
        SharedIniStore::instance().entry(store_key) = std::move(data);
}

void INI::bind_store(const std::string& key)
{
    data = SharedIniStore::instance().entry(key);
    store_key = key;
}

int ini_parse_callback(void* user, std::string_view group, std::string_view key, std::string_view value)
{
    static_cast<INI*>(user)->store_parsed_item(group, key, value);
    // Tells the parser that the item was accepted, so only a line's syntax can make it bad, not a
    // repeated key.
    return 1;
}

void INI::store_parsed_item(std::string_view group, std::string_view key, std::string_view value)
{
    // The maps compare with std::less<>, so the views are looked up directly and strings are built
    // only for a new group or key.
    auto found = data.find(group);
    if (found == data.end())
        found = data.emplace(std::string(group), IniGroup()).first;
    if (found->second.find(key) == found->second.end())
        found->second.emplace(std::string(key), std::string(value));
}

int INI::load_file(const std::string& path, bool read_only_flag, bool merge)
{
    read_only = read_only_flag;
    file_name = convert_path(path);
    // The old data go before the file is read, so a load without merge that finds no file leaves
    // the object empty.
    if (!merge)
        data.clear();
    std::cout << "Loading " << file_name << " (" << name << ")" << std::endl;
    create_parent_directories(file_name);
    int result = ini_parse_file(file_name, ini_parse_callback, this);
    if (result != 0)
        std::cout << "INI load failed (" << file_name << ") with code " << result << std::endl;
    return result;
}

int INI::load_string(std::string_view text, bool merge)
{
    if (!merge)
        data.clear();
    int result = ini_parse_string(text, ini_parse_callback, this);
    if (result != 0)
        std::cout << "INI load failed with code " << result << std::endl;
    return result;
}

bool INI::save_file(const std::string& path, bool force)
{
    if (path.empty() || (read_only && !force))
        return false;
    // The new path is stored before the checks below, so file_name changes even when the save is
    // refused or fails.
    file_name = convert_path(path);
    if (is_in_world_folder(file_name)) {
        std::cout << "INI save refused (" << file_name << "): the world's own files are never overwritten"
                  << std::endl;
        return false;
    }
    if (ini_data_breaks_lines(data)) {
        std::cout << "INI save refused (" << file_name << "): an item would not read back in its own line"
                  << std::endl;
        return false;
    }
    create_parent_directories(file_name);
    std::string text;
    write_ini_text(data, text);
    if (write_file_atomically(file_name, text))
        return true;
    std::cout << "INI save failed (" << file_name << "): " << std::strerror(errno) << std::endl;
    return false;
}

void INI::write_text(std::ostream& out) const
{
    std::string text;
    write_ini_text(data, text);
    out << text;
}
