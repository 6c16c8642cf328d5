// The INI object kind: one INI data set held as a frame instance. Event code and script
// functions read and change the data; an object bound to a store key hands its data on to the
// next object of that key through the SharedIniStore.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/ini_format.h"
#include "engine/objects/frame_object.h"

class INI : public FrameObject {
public:
    INI(std::string name, int x, int y, int type_id);
    // A bound object leaves a copy of its data in the store.
    ~INI() override;

    // The data become a copy of the store's entry for the key (made empty when new), and the
    // object is bound to it.
    void bind_store(const std::string& key);

    // Loading prints "Loading <file> (<name>)", creates the file's folder, and prints
    // "INI load failed (<file>) with code <n>" when the file is missing (-1) or line n is bad;
    // the good lines are kept. Without merge the data are emptied first. Returns n, 0 when all
    // was good. The first occurrence of a key wins, so a merge adds only new keys.
    int load_file(const std::string& path, bool read_only_flag, bool merge);
    // Prints "INI load failed with code <n>" for a bad line n. Returns n, 0 when all was good.
    int load_string(std::string_view text, bool merge);
    // True when the file now holds the data. Nothing is written for an empty path or, unless
    // forced, for a read-only object. A save is refused (with a line on standard output) into
    // the world folder and when an item would not read back in its own line and group (a line
    // feed in a name or value, a key starting with '['). Missing folders are created; the write
    // is atomic, so a failed save leaves the old file whole, and says so in one line:
    // "INI save failed (<file>): <reason>".
    bool save_file(const std::string& path, bool force);
    void write_text(std::ostream& out) const;

    // Keeps an existing key's value; creates the group as needed.
    void store_parsed_item(std::string_view group, std::string_view key, std::string_view value);

    // The read and exists operations never create a group or a key.
    std::string read_string(const std::string& group, const std::string& key, const std::string& fallback) const;
    std::string read_current_string(const std::string& key, const std::string& fallback) const;
    double read_number(const std::string& group, const std::string& key, double fallback) const;
    double read_current_number(const std::string& key, double fallback) const;
    // Element index of the value split at ','; the fallback outside the elements. A missing key
    // has no elements.
    std::string read_list_element(const std::string& group, const std::string& key, int index,
                                  const std::string& fallback) const;
    bool key_exists(const std::string& group, const std::string& key) const;
    bool current_key_exists(const std::string& key) const;
    bool group_exists(const std::string& group) const;

    // Positions count in name order; out of range (or a missing group) gives "".
    int group_count() const;
    std::string group_name(int index) const;
    std::string key_name_at(const std::string& group, int index) const;
    std::string key_value_at(const std::string& group, int index) const;
    std::string current_key_name_at(int index) const;
    std::string current_key_value_at(int index) const;
    // These two create a missing group, empty.
    int key_count(const std::string& group);
    int current_key_count();

    void set_group(const std::string& group) { current_group = group; }
    void write_string(const std::string& group, const std::string& key, const std::string& value);
    void write_number(const std::string& group, const std::string& key, double value);
    void write_current_number(const std::string& key, double value);
    void delete_group(const std::string& group);
    // Creates a missing group, empty.
    void delete_key(const std::string& group, const std::string& key);
    // Removes every key whose group, key and value match their patterns; emptied groups stay.
    void delete_matching(const std::string& group_pattern, const std::string& key_pattern,
                         const std::string& value_pattern);
    void reset() { data.clear(); }

    // Copies every item of the source; an existing key takes the source's value only with
    // overwrite. A source group without keys creates nothing.
    void merge_data(const IniData& source, bool overwrite);
    void merge_all(const INI& other, bool overwrite) { merge_data(other.data, overwrite); }
    // Copies the keys of one source group into one group of this object. A missing source group
    // is created, empty, in the source.
    void copy_group_items(IniData& source, const std::string& source_group, const std::string& destination_group,
                          bool overwrite);
    void merge_group(INI& other, const std::string& source_group, const std::string& destination_group,
                     bool overwrite)
    {
        copy_group_items(other.data, source_group, destination_group, overwrite);
    }

    // The results become the (group, key) of every item whose group, key and value match.
    void search(const std::string& group_pattern, const std::string& key_pattern, const std::string& value_pattern);
    int search_result_count() const { return static_cast<int>(search_results.size()); }
    // "" for an index outside the results.
    std::string search_result_group(int index) const;

    std::string current_group;
    IniData data;
    std::vector<std::pair<std::string, std::string>> search_results;
    bool read_only = false;
    std::string file_name;  // the converted path of the last load or save
    std::string store_key;  // empty: not bound
};

// The receiver that INI objects pass to the parser: user is the INI object; always returns 1.
int ini_parse_callback(void* user, std::string_view group, std::string_view key, std::string_view value);
