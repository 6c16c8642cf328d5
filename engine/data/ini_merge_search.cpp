// The INI object's merges, group copies, wildcard searches and wildcard deletions. Every walk
// goes over groups and keys in name order.
#include "engine/data/ini_object.h"

#include "engine/data/wildcard.h"

namespace {

void store_value(IniGroup& keys, const std::string& key, const std::string& value, bool overwrite)
{
    // Both branches add a missing key; they differ only for an existing one, whose value
    // try_emplace leaves alone.
    if (overwrite)
        keys[key] = value;
    else
        keys.try_emplace(key, value);
}

}  // namespace

void INI::merge_data(const IniData& source, bool overwrite)
{
    for (const auto& [group, keys] : source) {
        // The target group is looked up inside this loop, so it is created only once there is a
        // key to store. Merging an object's data into itself inserts nothing, as its groups and
        // keys all exist already.
        for (const auto& [key, value] : keys)
            store_value(data[group], key, value, overwrite);
    }
}

void INI::copy_group_items(IniData& source, const std::string& source_group, const std::string& destination_group,
                           bool overwrite)
{
    // A missing group is inserted here, which is why source is not const. The reference stays
    // valid even if source is this object's own data and the destination group is added to it
    // below, because inserting into a std::map moves no entries.
    const IniGroup& keys = source[source_group];
    for (const auto& [key, value] : keys)
        store_value(data[destination_group], key, value, overwrite);
}

void INI::search(const std::string& group_pattern, const std::string& key_pattern, const std::string& value_pattern)
{
    // Results are copies of the names, not references into data, so they stay as they are when
    // items are changed or deleted later, until the next search.
    search_results.clear();
    for (const auto& [group, keys] : data) {
        if (!wildcard_match(group_pattern, group))
            continue;
        for (const auto& [key, value] : keys) {
            if (wildcard_match(key_pattern, key) && wildcard_match(value_pattern, value))
                search_results.emplace_back(group, key);
        }
    }
}

std::string INI::search_result_group(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= search_results.size())
        return {};
    return search_results[index].first;
}

void INI::delete_matching(const std::string& group_pattern, const std::string& key_pattern,
                          const std::string& value_pattern)
{
    for (auto& [group, keys] : data) {
        if (!wildcard_match(group_pattern, group))
            continue;
        // The loop header has no increment: erase returns the key after the removed one, and
        // stepping from an erased iterator would be undefined.
        for (auto key = keys.begin(); key != keys.end();) {
            if (wildcard_match(key_pattern, key->first) && wildcard_match(value_pattern, key->second))
                key = keys.erase(key);
            else
                ++key;
        }
    }
}
