#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python2/script_translator_start.h"

#include "engine/data/python_bridge.h"

namespace {

// Translating a text makes the translator, which every later translation reuses; the empty text
// is cached as any text is. A translator that cannot be made is said where a script first needs
// it, as before: here the error is dropped.
void make_translator()
{
    const PyGILState_STATE held = PyGILState_Ensure();
    PyObject* translation = PyImport_ImportModule("script_translation");
    PyObject* translated = translation ? PyObject_CallMethod(translation, "to_python3", "s", "") : nullptr;
    Py_XDECREF(translated);
    Py_XDECREF(translation);
    PyErr_Clear();
    PyGILState_Release(held);
}

}  // namespace

ScriptTranslatorStart::ScriptTranslatorStart()
{
    if (!init_python())
        return;
    lender_ = PyEval_SaveThread();
    worker_ = std::thread(make_translator);
}

void ScriptTranslatorStart::finish()
{
    if (worker_.joinable())
        worker_.join();
    if (lender_)
        PyEval_RestoreThread(lender_);
    lender_ = nullptr;
}
