/*
 * Translates key codes in both directions between GLFW and the stored numbering. One table serves
 * special keys both ways. Printable keys go by the name the caller's lookup gives them, turned
 * from UTF-8 into an upper-case Latin-1 code, with the US position as the fallback. No layout
 * state is kept between calls.
 */
#include "engine/core/key_table.h"

#include <GLFW/glfw3.h>

#include <array>
#include <utility>

namespace {

// Window-library key and stored code of every special key, in the stored order.
constexpr std::array<std::pair<int, int>, 69> special_keys = {{
    {GLFW_KEY_ESCAPE, 257},
    {GLFW_KEY_F1, 258}, {GLFW_KEY_F2, 259}, {GLFW_KEY_F3, 260}, {GLFW_KEY_F4, 261}, {GLFW_KEY_F5, 262},
    {GLFW_KEY_F6, 263}, {GLFW_KEY_F7, 264}, {GLFW_KEY_F8, 265}, {GLFW_KEY_F9, 266}, {GLFW_KEY_F10, 267},
    {GLFW_KEY_F11, 268}, {GLFW_KEY_F12, 269}, {GLFW_KEY_F13, 270}, {GLFW_KEY_F14, 271}, {GLFW_KEY_F15, 272},
    {GLFW_KEY_F16, 273}, {GLFW_KEY_F17, 274}, {GLFW_KEY_F18, 275}, {GLFW_KEY_F19, 276}, {GLFW_KEY_F20, 277},
    {GLFW_KEY_F21, 278}, {GLFW_KEY_F22, 279}, {GLFW_KEY_F23, 280}, {GLFW_KEY_F24, 281}, {GLFW_KEY_F25, 282},
    {GLFW_KEY_UP, 283}, {GLFW_KEY_DOWN, 284}, {GLFW_KEY_LEFT, 285}, {GLFW_KEY_RIGHT, 286},
    {GLFW_KEY_LEFT_SHIFT, 287}, {GLFW_KEY_RIGHT_SHIFT, 288},
    {GLFW_KEY_LEFT_CONTROL, 289}, {GLFW_KEY_RIGHT_CONTROL, 290},
    {GLFW_KEY_LEFT_ALT, 291}, {GLFW_KEY_RIGHT_ALT, 292},
    {GLFW_KEY_TAB, 293}, {GLFW_KEY_ENTER, 294}, {GLFW_KEY_BACKSPACE, 295}, {GLFW_KEY_INSERT, 296},
    {GLFW_KEY_DELETE, 297}, {GLFW_KEY_PAGE_UP, 298}, {GLFW_KEY_PAGE_DOWN, 299}, {GLFW_KEY_HOME, 300},
    {GLFW_KEY_END, 301},
    {GLFW_KEY_KP_0, 302}, {GLFW_KEY_KP_1, 303}, {GLFW_KEY_KP_2, 304}, {GLFW_KEY_KP_3, 305},
    {GLFW_KEY_KP_4, 306}, {GLFW_KEY_KP_5, 307}, {GLFW_KEY_KP_6, 308}, {GLFW_KEY_KP_7, 309},
    {GLFW_KEY_KP_8, 310}, {GLFW_KEY_KP_9, 311},
    {GLFW_KEY_KP_DIVIDE, 312}, {GLFW_KEY_KP_MULTIPLY, 313}, {GLFW_KEY_KP_SUBTRACT, 314},
    {GLFW_KEY_KP_ADD, 315}, {GLFW_KEY_KP_DECIMAL, 316}, {GLFW_KEY_KP_EQUAL, 317}, {GLFW_KEY_KP_ENTER, 318},
    {GLFW_KEY_NUM_LOCK, 319}, {GLFW_KEY_CAPS_LOCK, 320}, {GLFW_KEY_SCROLL_LOCK, 321}, {GLFW_KEY_PAUSE, 322},
    {GLFW_KEY_LEFT_SUPER, 323}, {GLFW_KEY_RIGHT_SUPER, 324}, {GLFW_KEY_MENU, 325},
}};

// Keys whose window-library code is their character on a US keyboard.
bool is_us_printable(int glfw_key)
{
    return glfw_key == GLFW_KEY_SPACE || glfw_key == GLFW_KEY_APOSTROPHE ||
           (glfw_key >= GLFW_KEY_COMMA && glfw_key <= GLFW_KEY_9) || glfw_key == GLFW_KEY_SEMICOLON ||
           glfw_key == GLFW_KEY_EQUAL || (glfw_key >= GLFW_KEY_A && glfw_key <= GLFW_KEY_RIGHT_BRACKET) ||
           glfw_key == GLFW_KEY_GRAVE_ACCENT;
}

bool is_printable_glfw_key(int glfw_key)
{
    // The two WORLD keys have no US character, so they get a stored code only when the layout
    // names them.
    return is_us_printable(glfw_key) || glfw_key == GLFW_KEY_WORLD_1 || glfw_key == GLFW_KEY_WORLD_2;
}

// Upper case within Latin-1: a-z and the accented letters 0xE0-0xFE (but the division sign 0xF7).
int latin1_upper(int code)
{
    // Upper case lies 0x20 lower: 0xE9 (é) becomes 0xC9 (É). 0xDF and 0xFF stay as they are, their
    // capitals being outside Latin-1.
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7))
        return code - 0x20;
    return code;
}

// The single character of a UTF-8 key name as a Latin-1 code, or -1 for anything else.
int latin1_from_key_name(const char* name)
{
    if (!name || !name[0])
        return -1;
    // Where char is signed, bytes from 0x80 up would be negative without the cast and pass the
    // ASCII test below.
    auto byte = [&](int i) { return static_cast<unsigned char>(name[i]); };
    if (byte(0) < 0x80)
        return name[1] == '\0' ? byte(0) : -1;
    // The two-byte form: é arrives as C3 A9 and gives (0x03 << 6) | 0x29 = 0xE9. A name cut short
    // fails on its terminator at byte 1, before name[2] is read.
    if ((byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80 && name[2] == '\0') {
        int code = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        // Larger codes would run into the special keys: ł (C5 82) gives 322, which is Pause.
        return code < 256 ? code : -1;
    }
    return -1;
}

int printable_stored_code(int glfw_key, const KeyNameLookup& key_name)
{
    if (glfw_key == GLFW_KEY_SPACE)
        return ' ';
    int code = latin1_from_key_name(key_name ? key_name(glfw_key) : nullptr);
    // The layout's character beats the position: on a French keyboard the key at US Q types a and
    // is stored as 65.
    if (code > ' ')
        return latin1_upper(code);
    return is_us_printable(glfw_key) ? glfw_key : -1;
}

}  // namespace

int stored_key_from_glfw(int glfw_key, const KeyNameLookup& key_name)
{
    for (auto [glfw, stored] : special_keys)
        if (glfw == glfw_key)
            return stored;
    if (is_printable_glfw_key(glfw_key))
        return printable_stored_code(glfw_key, key_name);
    return -1;
}

int glfw_key_from_stored(int stored_key, const KeyNameLookup& key_name)
{
    if (stored_key >= stored_key_special) {
        for (auto [glfw, stored] : special_keys)
            if (stored == stored_key)
                return glfw;
        // Reached by 256, which has no entry, and by codes above 325.
        return -1;
    }
    if (stored_key < 0)
        return -1;
    // The layout's key for the character first, then the US position.
    int us_position = -1;
    // When several keys type the character, the one with the lowest GLFW code wins.
    for (int glfw_key = GLFW_KEY_SPACE; glfw_key <= GLFW_KEY_WORLD_2; ++glfw_key) {
        if (!is_printable_glfw_key(glfw_key))
            continue;
        int code = latin1_from_key_name(key_name ? key_name(glfw_key) : nullptr);
        if (code > ' ' && latin1_upper(code) == stored_key)
            return glfw_key;
        // Only a key without a usable name may stand for its US position, and the search goes on
        // because a later key may still type the character. Space is found this way, as the test
        // above accepts only codes beyond it.
        if (is_us_printable(glfw_key) && glfw_key == stored_key && code <= ' ')
            us_position = glfw_key;
    }
    return us_position;
}
