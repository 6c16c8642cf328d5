/*
 * Keeps Python objects in one process-wide table that owns a reference to each, taking that
 * reference over on creation and giving it up on take or release.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python_handles.h"

#include "engine/core/handle_table.h"

namespace {

HandleTable<PyObject>& python_handles()
{
    static HandleTable<PyObject> table;
    return table;
}

}  // namespace

double make_python_list_handle()
{
    if (!init_python())
        return 0.0;
    PyObject* list = PyList_New(0);
    if (!list) {
        print_python_error();
        return 0.0;
    }
    // On success the table has taken over the new list's reference; on 0 it is still held here and
    // must be dropped.
    double number = python_handles().add(list);
    if (number == 0.0)
        Py_DECREF(list);
    return number;
}

PyObject* handle_from_number(double number)
{
    return python_handles().find(number);
}

PyObject* take_python_handle(double number)
{
    PyObject* object = python_handles().find(number);
    if (object)
        python_handles().remove(number);
    return object;
}

void release_python_handle(double number)
{
    Py_XDECREF(take_python_handle(number));
}
