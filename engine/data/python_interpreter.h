// The object kind through which event code runs script text and calls a global of the
// interpreter's main namespace by name, with arguments it collects beforehand.
#pragma once

#include <string>

#include "engine/data/python_bridge.h"
#include "engine/objects/frame_object.h"

class PythonInterpreter : public FrameObject {
public:
    // Starts the interpreter (once per process) so that it runs while the object exists.
    PythonInterpreter(std::string name, int x, int y, int type_id);
    ~PythonInterpreter() override;

    // Executes the text (every CR byte removed) as a module body in the main namespace; an error
    // is printed and ends the text at that statement.
    static void run_string(std::string text);

    // Pending arguments for the next call_global. The list keeps its own reference: the caller's
    // reference stays the caller's. A null object, or a handle that names nothing, adds None.
    void add_arg(PyObject* object);
    void add_arg(const std::string& text);  // a new Python string of the bytes
    void add_arg(int value);                // a new Python integer
    void add_arg_handle(double handle);

    // Calls the main namespace's global of that name with the pending arguments. When no global
    // has the name, an AttributeError is printed and the arguments stay pending for the next call;
    // otherwise they are used up, even when the call fails.
    void call_global(const std::string& name);

    // The bytes of the object's text form, as Python 2's str() gave it (a float's 12 significant
    // digits; see python_bridge.h: Latin-1; byte strings as they are). Empty for null, or when the
    // text form cannot be made (the error is printed).
    static std::string to_std_string(PyObject* object);

private:
    PyObject* pending_arguments_ = nullptr;  // a Python list, made by the first add_arg
};
