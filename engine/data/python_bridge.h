// The bridge to the embedded Python interpreter: starting it, the module "interface" with its
// submodule "functions" that scripts call the engine through, and evaluating and executing text
// in the interpreter's main namespace.
//
// Texts cross the bridge as bytes: a string going in becomes a Python str whose characters are
// its bytes (Latin-1), and a str coming out is encoded the same way, so every byte round-trips.
// Every interpreter error is reported by print_python_error and the engine goes on.
#pragma once

#include <string>

// The interpreter's object type, declared the way Python.h declares it, so that callers of the
// bridge need not include Python.h.
typedef struct _object PyObject;

// A script function as the interpreter calls it: self is always null, args is the tuple of
// positional arguments. Returns a new reference, or null with an interpreter error set.
using ScriptFunction = PyObject* (*)(PyObject* self, PyObject* args);

// Starts the interpreter once per process; later calls return at once. False when it could not
// start (reported once on standard output); every other bridge operation then does nothing.
bool init_python();

// Binds the function under the name in "interface.functions"; a name registered again replaces
// the earlier function.
void register_script_function(const std::string& name, ScriptFunction function);

// When an interpreter error is set: prints "Error!" on standard output, then the error with its
// traceback on the interpreter's error stream as Python 2 printed them (python2_errors), and
// clears it. A SystemExit is printed the same way; it never ends the process.
void print_python_error();

// Evaluates the text (every CR byte removed) as an expression in the main namespace. Returns a new
// reference to the value, or null after printing the error.
PyObject* eval_python(std::string text);

// The value's text as Python 2's str() gave it (python2_builtins.engine_text): a new reference to
// a str whose characters are its bytes, or null with the error set.
PyObject* python2_text(PyObject* value);

// New references; a null result means the interpreter could not make the object.
PyObject* make_python_string(const std::string& bytes);
PyObject* make_python_int(int value);

// Executes the text (every CR byte removed) as a module body in the main namespace; an error ends
// the text at that statement and is printed. False after an error.
bool exec_python(std::string text);

// Evaluates the text as an expression in the main namespace without reporting an error: a new
// reference, or null with the error still set.
PyObject* evaluate_python_quietly(const std::string& text);
