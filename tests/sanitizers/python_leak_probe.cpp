// The leak check's own probe, built in an AddressSanitizer build only: makes one list of 12345
// items through the scripting bridge, then either hands it to the interpreter's main namespace
// ("kept") or never releases its reference ("lost"), and ends. The leak check must report the
// lost list (its item table is 98760 bytes) and nothing for the kept one.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstring>

#include "engine/data/python_bridge.h"

int main(int argc, char** argv)
{
    const bool keep = argc > 1 && std::strcmp(argv[1], "kept") == 0;
    if (!init_python())
        return 2;
    PyObject* list = PyList_New(12345);
    if (!list)
        return 2;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i)
        PyList_SET_ITEM(list, i, Py_NewRef(Py_None));
    if (keep) {
        if (PyObject_SetAttrString(PyImport_AddModule("__main__"), "kept_list", list) < 0)
            return 2;
        Py_DECREF(list);
    }
    return 0;
}
