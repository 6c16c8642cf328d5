/*
 * Turns INI text into calls of a receiver, and an INI data set back into text. The file and stream
 * functions read their whole input and hand it to ini_parse_string, which cuts it at line feeds
 * and passes each line to one LineParser. That parser remembers the current group between lines,
 * so the order of the lines decides which group a key is reported under. The writer walks the maps
 * directly and checks nothing, so a caller that needs the text to read back asks
 * ini_data_breaks_lines first.
 */
#include "engine/data/ini_format.h"

#include <cstring>
#include <istream>
#include <iterator>

#include "engine/core/paths.h"
#include "engine/data/file_io.h"

namespace {

std::string_view trim_right(std::string_view s)
{
    while (!s.empty() && is_ini_space(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view skip_spaces(std::string_view s)
{
    while (!s.empty() && is_ini_space(s.front()))
        s.remove_prefix(1);
    return s;
}

// Where the wanted byte stands, or where a ';' stands whose previous byte inside s is white
// space (an inline comment), else s.size().
std::size_t find_char_or_comment(std::string_view s, char wanted)
{
    // Starts as false, so a ';' in the first byte of s is no comment. For a value, "a;b" is kept
    // whole, while "a ;b" stops at index 2 and becomes "a" once trimmed.
    bool previous_was_space = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == wanted || (previous_was_space && s[i] == ';'))
            return i;
        previous_was_space = is_ini_space(s[i]);
    }
    return s.size();
}

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

class LineParser {
public:
    LineParser(IniReceiver receiver, void* user) : receiver_(receiver), user_(user) {}

    // Handles one line (without its line feed); false when the line is bad.
    bool parse(std::string_view line, int line_number)
    {
        // The byte order mark is dropped before anything else, as it would otherwise become part
        // of the first group or key.
        if (line_number == 1 && line.substr(0, utf8_bom.size()) == utf8_bom)
            line.remove_prefix(utf8_bom.size());
        if (std::size_t nul = line.find('\0'); nul != std::string_view::npos)
            line = line.substr(0, nul);  // the line is a terminated string
        line = skip_spaces(trim_right(line));
        if (line.empty() || line[0] == ';' || line[0] == '#')
            return true;

        if (line[0] == '[') {
            std::string_view inside = line.substr(1);
            std::size_t end = find_char_or_comment(inside, ']');
            // The search may also have stopped at a comment: "[a ;b]" finds the ';' first and is
            // bad. A bad header leaves group_ as it was, so the keys after it still go to the
            // previous group.
            if (end == inside.size() || inside[end] != ']')
                return false;
            group_.assign(inside.substr(0, std::min(end, ini_group_name_limit)));
            return true;
        }

        std::size_t separator = find_char_or_comment(line, '=');
        // '=' is tried over the whole line before ':', so "a:b=c" has the key "a:b". In "a:b ;c=d"
        // the first search stops at the comment, and the second then finds the ':' and gives key
        // "a" and value "b".
        if (separator == line.size() || line[separator] != '=')
            separator = find_char_or_comment(line, ':');
        if (separator == line.size() || (line[separator] != '=' && line[separator] != ':'))
            return false;
        std::string_view key = trim_right(line.substr(0, separator));
        std::string_view value = skip_spaces(line.substr(separator + 1));
        // The line was cut at its first 0 byte above, so this search can stop only at a comment or
        // at the end.
        value = trim_right(value.substr(0, find_char_or_comment(value, '\0')));
        return receiver_(user_, group_, key, value) != 0;
    }

private:
    IniReceiver receiver_;
    void* user_;
    std::string group_;
};

}  // namespace

int ini_parse_string(std::string_view text, IniReceiver receiver, void* user)
{
    LineParser parser(receiver, user);
    int line_number = 0;
    int first_bad_line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const char* feed = static_cast<const char*>(std::memchr(text.data() + start, '\n', text.size() - start));
        std::size_t end = feed ? static_cast<std::size_t>(feed - text.data()) : text.size();
        ++line_number;
        // The parse stands first in the condition so that it runs for every line, also after a bad
        // one has been noted.
        if (!parser.parse(text.substr(start, end - start), line_number) && first_bad_line == 0)
            first_bad_line = line_number;
        // Steps over the line feed. After a last line without one, start lands past the end and
        // the loop stops; a text that ends in a line feed gets no extra empty line.
        start = end + 1;
    }
    return first_bad_line;
}

int ini_parse_stream(std::istream& input, IniReceiver receiver, void* user)
{
    std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    return ini_parse_string(text, receiver, user);
}

int ini_parse_file(const std::string& path, IniReceiver receiver, void* user)
{
    std::string text;
    if (!read_file_bytes(convert_path(path), text))
        return -1;
    return ini_parse_string(text, receiver, user);
}

void write_ini_text(const IniData& data, std::string& out)
{
    for (const auto& [group, keys] : data) {
        out += '[';
        out += group;
        out += "]\n";
        for (const auto& [key, value] : keys) {
            out += key;
            out += '=';
            out += value;
            out += '\n';
        }
        out += '\n';
    }
}

bool ini_data_breaks_lines(const IniData& data)
{
    auto has_feed = [](std::string_view s) { return s.find('\n') != std::string_view::npos; };
    for (const auto& [group, keys] : data) {
        if (has_feed(group))
            return true;
        for (const auto& [key, value] : keys) {
            // The parser skips leading white space before it looks for '[', so a key such as " [x"
            // has to be caught too.
            std::string_view start = skip_spaces(key);
            if (has_feed(key) || has_feed(value) || (!start.empty() && start[0] == '['))
                return true;
        }
    }
    return false;
}
