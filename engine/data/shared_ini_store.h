// The process-wide store that hands an INI object's data on to the next object of the same key,
// so that what one frame loaded is there in the next frame although every frame builds its
// instances anew. Entries are made on first use and never removed while the process runs.
#pragma once

#include <map>
#include <string>

#include "engine/data/ini_format.h"

class SharedIniStore {
public:
    static SharedIniStore& instance();

    // The entry of the key, made empty when the key is new.
    IniData& entry(const std::string& key) { return entries_[key]; }
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }

private:
    SharedIniStore() = default;

    std::map<std::string, IniData> entries_;
};
