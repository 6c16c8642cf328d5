// The INI object's reads, counts, positional accessors, writes and deletions. Reads never create
// anything; only key counts, key deletion and writes create a missing group.
#include "engine/data/ini_object.h"

#include <iterator>

#include "engine/data/ini_values.h"

namespace {

// Searches with find rather than operator[], so a miss leaves the data unchanged. Null means the
// group or key is absent; a key stored with an empty value gives a pointer to an empty string,
// which counts as present. The pointer leads into the stored data, so use it before anything
// deletes that key or group.
const std::string* find_value(const IniData& data, const std::string& group, const std::string& key)
{
    auto found_group = data.find(group);
    if (found_group == data.end())
        return nullptr;
    auto found_key = found_group->second.find(key);
    return found_key == found_group->second.end() ? nullptr : &found_key->second;
}

// The entry at a position of a map in its order, or end() when the position is outside.
template <typename Map>
typename Map::const_iterator entry_at(const Map& map, int index)
{
    // Keeps std::next inside the map, since stepping past end() is undefined: with three entries,
    // index 2 is the last one and index 3 gives end().
    if (index < 0 || static_cast<std::size_t>(index) >= map.size())
        return map.end();
    return std::next(map.begin(), index);
}

// A missing group and a position outside it both give null, so key_name_at and key_value_at answer
// either case with an empty string.
const IniGroup::value_type* key_entry_at(const IniData& data, const std::string& group, int index)
{
    auto found = data.find(group);
    if (found == data.end())
        return nullptr;
    auto entry = entry_at(found->second, index);
    return entry == found->second.end() ? nullptr : &*entry;
}

}  // namespace

std::string INI::read_string(const std::string& group, const std::string& key, const std::string& fallback) const
{
    const std::string* value = find_value(data, group, key);
    return value ? *value : fallback;
}

std::string INI::read_current_string(const std::string& key, const std::string& fallback) const
{
    return read_string(current_group, key, fallback);
}

double INI::read_number(const std::string& group, const std::string& key, double fallback) const
{
    const std::string* value = find_value(data, group, key);
    return value ? parse_number_or_default(*value, fallback) : fallback;
}

double INI::read_current_number(const std::string& key, double fallback) const
{
    return read_number(current_group, key, fallback);
}

// Elements come back untrimmed, and an empty one counts as found: "a,,b" gives "" at index 1 and
// the fallback at index 3, while "a, b" gives " b" at index 1.
std::string INI::read_list_element(const std::string& group, const std::string& key, int index,
                                   const std::string& fallback) const
{
    const std::string* value = find_value(data, group, key);
    if (!value || index < 0)
        return fallback;
    std::vector<std::string> elements;
    split_by_char(*value, ',', elements);
    return static_cast<std::size_t>(index) < elements.size() ? elements[index] : fallback;
}

bool INI::key_exists(const std::string& group, const std::string& key) const
{
    return find_value(data, group, key) != nullptr;
}

bool INI::current_key_exists(const std::string& key) const
{
    return key_exists(current_group, key);
}

bool INI::group_exists(const std::string& group) const
{
    return data.find(group) != data.end();
}

int INI::group_count() const
{
    return static_cast<int>(data.size());
}

std::string INI::group_name(int index) const
{
    auto entry = entry_at(data, index);
    return entry == data.end() ? std::string() : entry->first;
}

std::string INI::key_name_at(const std::string& group, int index) const
{
    const IniGroup::value_type* entry = key_entry_at(data, group, index);
    return entry ? entry->first : std::string();
}

std::string INI::key_value_at(const std::string& group, int index) const
{
    const IniGroup::value_type* entry = key_entry_at(data, group, index);
    return entry ? entry->second : std::string();
}

std::string INI::current_key_name_at(int index) const
{
    return key_name_at(current_group, index);
}

std::string INI::current_key_value_at(int index) const
{
    return key_value_at(current_group, index);
}

// Not const because operator[] inserts a missing group: the answer is 0, but group_exists is true
// afterwards and the positions used by group_name may shift.
int INI::key_count(const std::string& group)
{
    return static_cast<int>(data[group].size());
}

int INI::current_key_count()
{
    return key_count(current_group);
}

void INI::write_string(const std::string& group, const std::string& key, const std::string& value)
{
    data[group][key] = value;
}

// The text keeps six significant digits, so a larger number does not survive a round trip: 1234567
// is stored as "1.23457e+06" and read_number then gives 1234570.
void INI::write_number(const std::string& group, const std::string& key, double value)
{
    write_string(group, key, number_to_string(value));
}

void INI::write_current_number(const std::string& key, double value)
{
    write_number(current_group, key, value);
}

// Leaves current_group as it is, so after the current group is deleted, reads through it give
// their fallbacks until a write or key count creates it again.
void INI::delete_group(const std::string& group)
{
    data.erase(group);
}

// A group stays in place, with a key count of 0, after its last key is erased.
void INI::delete_key(const std::string& group, const std::string& key)
{
    data[group].erase(key);
}
