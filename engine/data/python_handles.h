// Python objects that event code keeps in plain numbers (a global value holds the list that a
// list-returning script function fills). A number is an entry of a table of its own, never an
// address, so a number that is stale or made up finds nothing.
//
// The table holds one reference to each object it names, until the number is taken back or
// released.
#pragma once

#include "engine/data/python_bridge.h"

// A new, empty Python list, as a number; 0 when none could be made.
double make_python_list_handle();

// The object the number names (borrowed: the table keeps its reference), or null.
PyObject* handle_from_number(double number);

// Ends the number and hands the table's reference to the caller (null for no object), for a
// script function that returns the object it built.
PyObject* take_python_handle(double number);

// Ends the number and drops the table's reference.
void release_python_handle(double number);
