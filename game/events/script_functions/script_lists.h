// The list that a list-returning script function builds. The global value `scratch_a` carries the
// list's handle while a named fast loop appends one text per pass; at the end the list becomes the
// call's result.
#pragma once

#include <string>

#include "engine/data/python_bridge.h"

class GlobalValues;

// A new, empty list whose handle the global value `scratch_a` now holds.
void start_script_list(GlobalValues& values);
// Appends the text to the list that the global value `scratch_a` names, and stores the handle back.
void append_to_script_list(GlobalValues& values, const std::string& text);
// Ends the handle in the global value `scratch_a` and hands its list over as a new reference; None when the
// value names no list.
PyObject* finish_script_list(const GlobalValues& values);
