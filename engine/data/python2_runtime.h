// The Python sources of the modules that give the world's Python 2 scripts their old meaning
// under Python 3: "python2_text" (text, and the module string), "python2_numbers" (division and
// rounding), "python2_ordering" (the order of values of any types), "python2_modules" (the
// Python 2 forms of standard modules) and "python2_builtins" (the built-ins a translated script
// runs with). The build embeds their .py files; init_python loads them, each after those it
// imports, before "script_translation".
#pragma once

#include <string>

const std::string& python2_text_source();
const std::string& python2_numbers_source();
const std::string& python2_ordering_source();
const std::string& python2_modules_source();
const std::string& python2_builtins_source();
