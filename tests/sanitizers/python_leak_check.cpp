// Built into every program that links the scripting bridge, in an AddressSanitizer build only
// (TARNOK_ASAN, see CMakeLists.txt). It lets the leak check see the Python objects that the
// engine leaks, and only those; the interpreter itself is never shut down.
//
// The interpreter keeps its small objects in arenas of its own, mapped memory that LeakSanitizer
// neither tracks nor scans: a leaked object there never shows, while a large block that only such
// an object points to (a big list's items, a dictionary's table) looks leaked although it is in
// use. So the interpreter is set to take every object from malloc before anything starts it.
//
// The cycle collector also links every container it tracks into lists of its own, which would
// keep a leaked list or dictionary reachable. At the end of the process, after the engine's own
// statics are gone, the garbage is collected and every container is taken off those lists: what
// stays reachable then is reachable through real references, and a container whose last reference
// the engine never released is reported where it was made.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdlib>

namespace {

void untrack_every_container()
{
    if (!Py_IsInitialized())
        return;
    PyObject* gc = PyImport_ImportModule("gc");
    PyObject* collected = gc ? PyObject_CallMethod(gc, "collect", nullptr) : nullptr;
    PyObject* containers = gc ? PyObject_CallMethod(gc, "get_objects", nullptr) : nullptr;
    if (containers && PyList_Check(containers)) {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(containers); ++i)
            PyObject_GC_UnTrack(PyList_GET_ITEM(containers, i));
    }
    Py_XDECREF(containers);
    Py_XDECREF(collected);
    Py_XDECREF(gc);
    PyErr_Clear();
}

// The same isolated pre-configuration that the bridge's start derives from its configuration;
// only the allocator differs. A later start keeps what was pre-configured here. Registered before
// main, the clean-up at exit runs after the statics that the program made while it ran are gone.
bool prepare_interpreter_for_leak_check()
{
    PyPreConfig preconfig;
    PyPreConfig_InitIsolatedConfig(&preconfig);
    preconfig.allocator = PYMEM_ALLOCATOR_MALLOC;
    if (PyStatus_Exception(Py_PreInitialize(&preconfig)))
        return false;
    return std::atexit(untrack_every_container) == 0;
}

[[maybe_unused]] const bool interpreter_ready_for_leak_check = prepare_interpreter_for_leak_check();

}  // namespace
