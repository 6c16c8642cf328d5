// Helpers for tests that run the real embedded interpreter: fake script functions that record
// their calls, and capture of what the bridge prints.
#pragma once

#include <string>
#include <vector>

#include "engine/data/python_bridge.h"

// Every call of a recording function, as its name followed by the repr of its argument tuple,
// for example "debug_console('a', 1)". Text is bytes, as the engine receives it.
std::vector<std::string>& recorded_calls();

// Registers a recording function under each name (at most 128 names). A recording function
// returns its first argument, or None when it has none.
void register_recording_functions(const std::vector<std::string>& names);

// The 85 script functions, in the order the game frame registers them.
const std::vector<std::string>& script_function_names();

// What the bridge printed between construction and finish(): "Error!" lines on standard output,
// tracebacks on standard error.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    void finish();

    std::string out, err;

private:
    bool capturing_ = true;
};

// The Python value of the expression's repr, as bytes ("" after an error).
std::string python_repr(const std::string& expression);

// The bytes 0 to 255, in order.
std::string all_bytes();
