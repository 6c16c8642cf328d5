// The leak check's own probe, built in an AddressSanitizer build only: makes one list of 12345
// items through the scripting bridge, hands it to the interpreter's main namespace and ends. The
// interpreter holds the list, and the list's item table (98760 bytes, too large for the
// interpreter's own arenas) through it: the leak check must report nothing.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python_bridge.h"

int main()
{
    if (!init_python())
        return 2;
    PyObject* list = PyList_New(12345);
    if (!list)
        return 2;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i)
        PyList_SET_ITEM(list, i, Py_NewRef(Py_None));
    const bool kept = PyObject_SetAttrString(PyImport_AddModule("__main__"), "kept_list", list) == 0;
    Py_DECREF(list);
    return kept ? 0 : 2;
}
