/*
 * Collects call arguments in a Python list and later passes them, as a tuple, to the object that a
 * name evaluates to. Each other way of adding an argument ends in the PyObject* overload, which
 * makes the list on demand. Python errors met while adding or calling are printed, not returned to
 * the caller.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python_interpreter.h"

#include "engine/data/python_handles.h"

PythonInterpreter::PythonInterpreter(std::string name, int x, int y, int type_id)
    : FrameObject(std::move(name), x, y, type_id)
{
    init_python();
}

PythonInterpreter::~PythonInterpreter()
{
    Py_XDECREF(pending_arguments_);
}

void PythonInterpreter::run_string(std::string text)
{
    exec_python(std::move(text));
}

void PythonInterpreter::add_arg(PyObject* object)
{
    if (!init_python())
        return;
    if (!pending_arguments_ && !(pending_arguments_ = PyList_New(0))) {
        print_python_error();
        return;
    }
    // PyList_Append takes a reference of its own, which is why the other overloads release theirs
    // afterwards. None in place of a null object keeps the later arguments at their positions.
    if (PyList_Append(pending_arguments_, object ? object : Py_None) < 0)
        print_python_error();
}

void PythonInterpreter::add_arg(const std::string& text)
{
    PyObject* object = make_python_string(text);
    add_arg(object);
    Py_XDECREF(object);
}

void PythonInterpreter::add_arg(int value)
{
    PyObject* object = make_python_int(value);
    add_arg(object);
    Py_XDECREF(object);
}

void PythonInterpreter::add_arg_handle(double handle)
{
    add_arg(handle_from_number(handle));
}

void PythonInterpreter::call_global(const std::string& name)
{
    if (!init_python())
        return;
    print_python_error();  // an error left over from earlier is reported first

    PyObject* callable = evaluate_python_quietly(name);
    if (!callable) {
        PyErr_Clear();  // replaced, not chained, by the error below
        PyObject* message = make_python_string("no global exists with the name '" + name + "'");
        PyErr_SetObject(PyExc_AttributeError, message);
        Py_XDECREF(message);
        print_python_error();
        return;
    }

    PyObject* arguments = pending_arguments_ ? PyList_AsTuple(pending_arguments_) : PyTuple_New(0);
    // The tuple holds its own references to the items, so the list can go before the call.
    // Arguments added by code that runs during the call then start a new list and are kept for the
    // next call.
    Py_CLEAR(pending_arguments_);
    PyObject* result = arguments ? PyObject_Call(callable, arguments, nullptr) : nullptr;
    if (!result)
        print_python_error();
    Py_XDECREF(result);
    Py_XDECREF(arguments);
    Py_DECREF(callable);
}

std::string PythonInterpreter::to_std_string(PyObject* object)
{
    if (!object || !init_python())
        return {};
    if (PyBytes_Check(object))
        return std::string(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object));
    PyObject* text = python2_text(object);
    // A character outside Latin-1 becomes one '?' instead of raising an error, so the euro sign
    // gives "?".
    PyObject* bytes = text ? PyUnicode_AsEncodedString(text, "latin-1", "replace") : nullptr;
    std::string result;
    if (bytes)
        result.assign(PyBytes_AS_STRING(bytes), PyBytes_GET_SIZE(bytes));
    else
        print_python_error();
    Py_XDECREF(bytes);
    Py_XDECREF(text);
    return result;
}
