// The Python source of the module "script_translation", which turns the world's Python 2 scripts
// into Python 3. The build embeds script_translation.py; init_python loads it.
#pragma once

#include <string>

const std::string& script_translation_text();
