// The values that cross between the game's script functions and the scripts: arguments read by
// position from the call's argument tuple, and the results handed back.
//
// Arguments are read in the kind the function expects, without checking what the script passed:
// a text is the argument's text form (an integer arrives as its decimal text, a truth value as
// "True" or "False"), an integer is the argument's integer value. A position the script did not
// pass reads as the empty text or 0.
#pragma once

#include <string>

#include "engine/data/python_bridge.h"

std::string script_arg_text(PyObject* args, int position);
// An integer argument; a decimal number is truncated toward zero, anything else reads as 0.
int script_arg_integer(PyObject* args, int position);
// The leading decimal number of the text form, 0 when it does not start with one.
double script_arg_number(PyObject* args, int position);
// "True" or "False" taken as text, so any other value is neither.
bool script_arg_is_true(PyObject* args, int position);
bool script_arg_is_false(PyObject* args, int position);

// Results, all new references.
PyObject* script_none();
// The interpreter's True or False, by evaluating that text in the main namespace.
PyObject* script_truth(bool value);
// The value made whole by truncation toward zero (saturating at the int range; NaN gives 0).
PyObject* script_integer(double value);
PyObject* script_text(const std::string& text);

// Appends a new string of the text to the list a handle names (the list then owns it). False when
// the handle names no list.
bool append_script_text(double list_handle, const std::string& text);
// Appends a new integer to the list a handle names. False when the handle names no list.
bool append_script_integer(double list_handle, int value);
// Drops a reference made by one of the functions above.
void release_script_value(PyObject* value);
