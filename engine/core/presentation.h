// The window's OpenGL side: the extension checks, the 930 x 524 render target and the letterboxed
// presentation of it.
#pragma once

#include <functional>
#include <string>

struct LetterboxRect {
    int x, y, width, height;
    friend bool operator==(const LetterboxRect&, const LetterboxRect&) = default;
};

// The rectangle of a window (in drawable pixels) that the logical screen is scaled into: the
// largest 930 x 524 multiple that fits, centred; exact at 930 x 524.
LetterboxRect compute_letterbox(int window_width, int window_height);

using ExtensionProbe = std::function<bool(const char* extension)>;

// Prints "OpenGL extension '<name>' not supported." for the first missing one and gives false.
bool check_gl_extension(const char* extension, const ExtensionProbe& supported);
// Framebuffer objects, vertex and fragment shaders, non-power-of-two textures, in that order.
bool check_gl_extensions(const ExtensionProbe& supported);
// Ends the process with code 1 after "Not all OpenGL extensions supported. Quitting..." when an
// extension is missing.
void require_gl_extensions(const ExtensionProbe& supported);
