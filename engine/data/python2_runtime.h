// The Python sources of the modules that give the world's Python 2 scripts their old meaning
// under Python 3: "python2_text" (text and the module string), "python2_ordering" (the order of
// values of any types) and "python2_builtins" (the built-ins a translated script runs with).
// The build embeds python2_text.py, python2_ordering.py and python2_builtins.py; init_python
// loads them before "script_translation".
#pragma once

#include <string>

const std::string& python2_text_source();
const std::string& python2_ordering_source();
const std::string& python2_builtins_source();
