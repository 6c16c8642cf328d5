// Translation between the window library's key codes and the stored key numbering that the game's
// events and key settings use: printable keys as their upper-case character (a Latin-1 code below
// 256), special keys 256-325 in a fixed order (Esc 257, F1-F25 258-282, Up 283 ... Menu 325).
//
// A printable key is named by the character it types on the user's layout; when the layout gives
// no usable character, by its position on a US keyboard.
#pragma once

#include <functional>

// The character a window-library key types on the current layout, as UTF-8, or null.
using KeyNameLookup = std::function<const char*(int glfw_key)>;

constexpr int stored_key_special = 256;
constexpr int stored_key_last = 325;

// The stored code of a window-library key, or -1 for a key the stored numbering lacks.
int stored_key_from_glfw(int glfw_key, const KeyNameLookup& key_name);
// The window-library key that produces a stored code, or -1 when no key does.
int glfw_key_from_stored(int stored_key, const KeyNameLookup& key_name);
