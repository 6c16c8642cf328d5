# Run by tarnok_embed_text at build time: writes a C++ source whose function returns the exact
# bytes of a text file. The bytes travel as a hex array, so no content can break the literal.
#
# Variables: INPUT (the text file), OUTPUT (the .cpp to write), HEADER (include path of the
# declaring header), FUNCTION (name of the function `const std::string& FUNCTION()`).
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
string(REPLACE "0x0a," "0x0a,\n    " bytes "${bytes}")  # one line of text per line
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated at build time from ${source_name}; edit that file, not this one.
#include \"${HEADER}\"

namespace {
// One NUL more than the text, so that an empty text still makes a valid array.
const unsigned char bytes[] = {
    ${bytes}0x00};
}

const std::string& ${FUNCTION}()
{
    static const std::string text(reinterpret_cast<const char*>(bytes), sizeof bytes - 1);
    return text;
}
")
