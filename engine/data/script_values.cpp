/*
 * Converts between a script call's argument tuple and C++ values. Text, number and truth readers
 * all go through the argument's text form, while integers are read from the object itself. The
 * append functions make a new object and hand it to a list found by its handle.
 */
#include "engine/data/script_values.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <climits>
#include <cmath>

#include "engine/data/ini_values.h"
#include "engine/data/python_handles.h"
#include "engine/data/python_interpreter.h"
#include "engine/objects/maths.h"

namespace {

// The result is borrowed from the tuple, so callers must not release it; null stands for a missing
// argument.
PyObject* argument(PyObject* args, int position)
{
    if (!args || !PyTuple_Check(args) || position < 0 || position >= PyTuple_GET_SIZE(args))
        return nullptr;
    return PyTuple_GET_ITEM(args, position);
}

// Appends the new reference (which the list then owns) to the list the handle names.
bool append_to_list(double list_handle, PyObject* item)
{
    PyObject* list = handle_from_number(list_handle);
    if (!list || !PyList_Check(list) || !item) {
        // The item is used up on failure too, so callers can pass a freshly made object and forget
        // it.
        Py_XDECREF(item);
        return false;
    }
    bool appended = PyList_Append(list, item) == 0;
    Py_DECREF(item);
    if (!appended)
        print_python_error();
    return appended;
}

}  // namespace

std::string script_arg_text(PyObject* args, int position)
{
    PyObject* value = argument(args, position);
    return value ? PythonInterpreter::to_std_string(value) : std::string();
}

int script_arg_integer(PyObject* args, int position)
{
    PyObject* value = argument(args, position);
    if (!value)
        return 0;
    if (PyFloat_Check(value))
        return saturate_to_int(PyFloat_AS_DOUBLE(value));
    // Python's bool is a kind of int, so True passes this check and reads as 1, while the text
    // "12" reads as 0.
    if (!PyLong_Check(value))
        return 0;
    int overflow = 0;
    long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    // Beyond long long only the sign is known: -2**70 gives INT_MIN and 2**70 gives INT_MAX.
    if (overflow != 0 || PyErr_Occurred()) {
        PyErr_Clear();
        return overflow < 0 ? INT_MIN : INT_MAX;
    }
    // The double is exact for every int value; numbers large enough to be rounded lie far outside
    // int and saturate anyway.
    return saturate_to_int(static_cast<double>(number));
}

double script_arg_number(PyObject* args, int position)
{
    return parse_number_or_default(script_arg_text(args, position), 0.0);
}

bool script_arg_is_true(PyObject* args, int position)
{
    return script_arg_text(args, position) == "True";
}

bool script_arg_is_false(PyObject* args, int position)
{
    return script_arg_text(args, position) == "False";
}

PyObject* script_none()
{
    Py_INCREF(Py_None);
    return Py_None;
}

PyObject* script_truth(bool value)
{
    return eval_python(value ? "True" : "False");
}

PyObject* script_integer(double value)
{
    return make_python_int(saturate_to_int(value));
}

PyObject* script_text(const std::string& text)
{
    return make_python_string(text);
}

bool append_script_text(double list_handle, const std::string& text)
{
    return append_to_list(list_handle, make_python_string(text));
}

bool append_script_integer(double list_handle, int value)
{
    return append_to_list(list_handle, make_python_int(value));
}

void release_script_value(PyObject* value)
{
    Py_XDECREF(value);
}
