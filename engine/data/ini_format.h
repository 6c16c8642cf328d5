// The INI text format: the byte-wise line parser with its receiver, and the writer.
//
// One line is one item: "[group]" starts a group, "key=value" (or "key:value" in a line without
// '=') stores a value, ';' after white space starts a comment, and a line that starts with ';' or
// '#' is a comment. There is no quoting, escaping or line continuation.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

// The keys of one group and the groups of one data set. std::string compares through
// char_traits<char>, which orders bytes as unsigned values, so "B" sorts before "a" and byte
// 0xC4 after every ASCII byte; every walk over groups or keys follows this order.
using IniGroup = std::map<std::string, std::string, std::less<>>;
using IniData = std::map<std::string, IniGroup, std::less<>>;

// The C locale's white space (space, tab, line feed, vertical tab, form feed, carriage return);
// bytes 128 to 255 never count.
inline bool is_ini_space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Group names longer than this are cut to their first bytes when read.
constexpr std::size_t ini_group_name_limit = 49;

// Receives each item as it is read; returning 0 makes the line bad. The texts hold no NUL byte
// and are valid for the call only.
using IniReceiver = int (*)(void* user, std::string_view group, std::string_view key, std::string_view value);

// Each returns 0 when every line was good, else the 1-based number of the first bad line; the
// good lines before and after a bad one all reach the receiver.
int ini_parse_string(std::string_view text, IniReceiver receiver, void* user);
int ini_parse_stream(std::istream& input, IniReceiver receiver, void* user);
// -1 when the file cannot be read, and the receiver is never called.
int ini_parse_file(const std::string& path, IniReceiver receiver, void* user);

// Appends the data in the format: per group "[name]", then "key=value" per key, then an empty
// line. Nothing is escaped.
void write_ini_text(const IniData& data, std::string& out);

// True when an item of the data would leave its line or its group if written and read back: a
// line feed in a group name, key or value starts a new line, and a key whose first non-blank
// byte is '[' reads back as a group header. Saves refuse such data.
bool ini_data_breaks_lines(const IniData& data);
