// The text of the game's main script (main_script.py, embedded by the build), which the game
// frame runs in the interpreter at its start.
#pragma once

#include <string>

const std::string& main_script_text();
