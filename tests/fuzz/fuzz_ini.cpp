// The INI parser over any bytes: it never crashes, keeps every item within its own line, and
// what it read is written, saved and read back unchanged.
#include <algorithm>
#include <string>

#include "engine/data/ini_format.h"
#include "engine/data/ini_object.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

int store_item(void* user, std::string_view group, std::string_view key, std::string_view value)
{
    FUZZ_CHECK(group.size() <= ini_group_name_limit);
    for (std::string_view text : {group, key, value})
        FUZZ_CHECK(text.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos);
    (*static_cast<IniData*>(user))[std::string(group)].try_emplace(std::string(key), value);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    const std::string_view text = input_bytes(data, size);

    IniData parsed;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const int result = ini_parse_string(text, store_item, &parsed);
    FUZZ_CHECK(result >= 0 && result <= lines);
    FUZZ_CHECK(!ini_data_breaks_lines(parsed));

    std::string written;
    write_ini_text(parsed, written);
    IniData again;
    FUZZ_CHECK(ini_parse_string(written, store_item, &again) == 0);
    FUZZ_CHECK(again == parsed);

    // The same through the INI object, saved to a file and loaded back.
    INI object("Fuzz", 0, 0, 1);
    FUZZ_CHECK(object.load_string(text, false) == result);
    FUZZ_CHECK(object.data == parsed);
    const std::string path = scratch_folder() + "/Fuzz.ini";
    FUZZ_CHECK(object.save_file(path, true));
    INI loaded("Loaded", 0, 0, 1);
    FUZZ_CHECK(loaded.load_file(path, true, false) == 0);
    FUZZ_CHECK(loaded.data == parsed);
    return 0;
}
