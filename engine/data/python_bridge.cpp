#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python_bridge.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <utility>

#include "engine/data/python2/python2_runtime.h"
#include "engine/data/python2/script_translation.h"

namespace {

enum class InterpreterState { not_started, running, failed };

InterpreterState state = InterpreterState::not_started;
PyObject* main_namespace = nullptr;    // the "__main__" module's dictionary
PyObject* functions_module = nullptr;  // "interface.functions"
PyObject* error_printer = nullptr;     // python2_errors.print_error, once that module has loaded
PyObject* text_maker = nullptr;        // python2_builtins.engine_text, once that module has loaded

// Debian's CPython; its standard library is /usr/lib/python3.11. The home is never taken from
// the working directory, where a world's files could shadow the standard library.
constexpr const wchar_t* python_home = L"/usr";

bool start_interpreter()
{
    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);  // no environment, no user site, no working directory
    config.site_import = 0;
    config.install_signal_handlers = 0;  // the engine keeps its own signal handling
    config.write_bytecode = 0;
    config.buffered_stdio = 0;  // script output and tracebacks keep their order with the engine's
    config.pathconfig_warnings = 0;
    PyStatus status = PyConfig_SetString(&config, &config.home, python_home);
    // Scripts hold bytes as Latin-1 text; printing them writes those bytes back.
    if (!PyStatus_Exception(status))
        status = PyConfig_SetString(&config, &config.stdio_encoding, L"latin-1");
    if (!PyStatus_Exception(status))
        status = PyConfig_SetString(&config, &config.stdio_errors, L"replace");
    // File names too: a script's byte string names the file of exactly those bytes, and a name
    // the system gives back (os.listdir) is the byte string of its bytes, whatever the locale.
    if (!PyStatus_Exception(status))
        status = PyConfig_SetString(&config, &config.filesystem_encoding, L"latin-1");
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) {
        std::cout << "Python could not start: " << (status.err_msg ? status.err_msg : "unknown error")
                  << std::endl;
        return false;
    }
    return true;
}

// A new empty module, entered in sys.modules so that scripts can import it. The caller owns the
// returned reference, so the module lives even if a script removes it from sys.modules.
PyObject* add_module(const char* name)
{
    PyObject* module = PyModule_New(name);
    if (module && PyDict_SetItemString(PyImport_GetModuleDict(), name, module) < 0)
        Py_CLEAR(module);
    return module;
}

// A module whose Python source is embedded in the engine, entered in sys.modules under its name.
void load_embedded_module(const std::string& name, const std::string& source)
{
    PyObject* module = add_module(name.c_str());
    PyObject* code = Py_CompileString(source.c_str(), (name + ".py").c_str(), Py_file_input);
    if (module && code) {
        PyObject* namespace_ = PyModule_GetDict(module);
        PyDict_SetItemString(namespace_, "__builtins__", PyEval_GetBuiltins());
        Py_XDECREF(PyEval_EvalCode(code, namespace_, namespace_));
    }
    Py_XDECREF(code);
    Py_XDECREF(module);
    print_python_error();
}

// A function of a module of the runtime: a new reference, or null with the error set.
PyObject* runtime_function(const char* module_name, const char* name)
{
    PyObject* module = PyImport_ImportModule(module_name);
    PyObject* function = module ? PyObject_GetAttrString(module, name) : nullptr;
    Py_XDECREF(module);
    return function;
}

// The modules of the runtime that only a library of Python 2 needs (StringIO): their sources wait
// in the module "python2_sources", and python2_modules compiles each at a script's first use of
// such a library, so that a start of the game does not compile them.
void add_sources_compiled_at_first_use()
{
    const std::pair<const char*, const std::string& (*)()> modules[] = {
        {"python2_stringio", python2_stringio_source},
        {"python2_user_sequences", python2_user_sequences_source},
    };
    PyObject* sources = add_module("python2_sources");
    for (const auto& [name, source] : modules) {
        const std::string& text = source();
        PyObject* value = sources ? PyUnicode_FromStringAndSize(text.data(), Py_ssize_t(text.size())) : nullptr;
        if (value)
            PyObject_SetAttrString(sources, name, value);
        Py_XDECREF(value);
    }
    Py_XDECREF(sources);
    print_python_error();
}

// The modules that give the world's Python 2 scripts their meaning and translate them, each
// after the modules it imports.
void load_translation_modules()
{
    add_sources_compiled_at_first_use();
    const std::pair<const char*, const std::string& (*)()> modules[] = {
        {"python2_builtin_functions", python2_builtin_functions_source},
        {"python2_text", python2_text_source},
        {"python2_unicode", python2_unicode_source},
        {"python2_numbers", python2_numbers_source},
        {"python2_hashing", python2_hashing_source},
        {"python2_special_methods", python2_special_methods_source},
        {"python2_random", python2_random_source},
        {"python2_classes", python2_classes_source},
        {"python2_ordering", python2_ordering_source},
        {"python2_ordered_libraries", python2_ordered_libraries_source},
        {"python2_messages", python2_messages_source},
        {"python2_errors", python2_errors_source},
        {"python2_dropped_modules", python2_dropped_modules_source},
        {"python2_configparser", python2_configparser_source},
        {"python2_sets", python2_sets_source},
        {"python2_re", python2_re_source},
        {"python2_bytes_libraries", python2_bytes_libraries_source},
        {"python2_files", python2_files_source},
        {"python2_unpickling", python2_unpickling_source},
        {"python2_cpickle", python2_cpickle_source},
        {"python2_pickle", python2_pickle_source},
        {"python2_json", python2_json_source},
        {"python2_marshal", python2_marshal_source},
        {"python2_dropped_builtins", python2_dropped_builtins_source},
        {"python2_modules", python2_modules_source},
        {"python2_builtins", python2_builtins_source},
        {"script_fixer_nodes", script_fixer_nodes_source},
        {"script_fixers_text", script_fixers_text_source},
        {"script_fixers_operators", script_fixers_operators_source},
        {"script_fixers_statements", script_fixers_statements_source},
        {"script_fixers_exceptions", script_fixers_exceptions_source},
        {"script_keyword_names", script_keyword_names_source},
        {"script_translation", script_translation_source},
    };
    for (const auto& [name, source] : modules)
        load_embedded_module(name, source());
    error_printer = runtime_function("python2_errors", "print_error");
    text_maker = runtime_function("python2_builtins", "engine_text");
    PyErr_Clear();  // without them, errors are printed and texts made as Python 3 does
}

// Prints the fetched error as Python 2 did; Python 3's own display where that fails.
void display_error(PyObject* type, PyObject* value, PyObject* traceback)
{
    if (error_printer) {
        PyObject* printed = PyObject_CallFunctionObjArgs(error_printer, type, value ? value : Py_None,
                                                         traceback ? traceback : Py_None, nullptr);
        if (printed) {
            Py_DECREF(printed);
            return;
        }
        PyErr_Clear();
    }
    PyErr_Display(type, value, traceback);
}

bool create_modules()
{
    PyObject* main_module = PyImport_AddModule("__main__");
    if (!main_module)
        return false;
    main_namespace = PyModule_GetDict(main_module);
    Py_INCREF(main_namespace);

    PyObject* interface = add_module("interface");
    functions_module = add_module("interface.functions");
    bool linked = interface && functions_module &&
                  PyObject_SetAttrString(interface, "functions", functions_module) == 0;
    Py_XDECREF(interface);
    if (!linked)
        return false;
    load_translation_modules();
    return true;
}

std::string without_carriage_returns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Compiles and runs the bytes as source text. The text goes to the compiler as the Latin-1
// characters of its bytes, so a byte in a string literal arrives as the same byte in the engine.
PyObject* run_source(const std::string& text, int start)
{
    if (!init_python())
        return nullptr;
    if (text.find('\0') != std::string::npos) {  // the C string would end there
        PyErr_SetString(PyExc_ValueError, "source code string cannot contain null bytes");
        return nullptr;
    }
    PyObject* source = make_python_string(text);
    const char* utf8 = source ? PyUnicode_AsUTF8(source) : nullptr;
    PyCompilerFlags flags = _PyCompilerFlags_INIT;
    flags.cf_flags = PyCF_IGNORE_COOKIE;  // the text is already decoded: no coding declaration applies
    PyObject* result =
        utf8 ? PyRun_StringFlags(utf8, start, main_namespace, main_namespace, &flags) : nullptr;
    Py_XDECREF(source);
    return result;
}

// Records stay for the process: a function object points to its record. A name registered again
// reuses its record, so re-registration at every start of the game frame allocates nothing (and a
// function object of the earlier registration, if a script kept one, calls the new entry point).
// The interpreter is never shut down and its function objects outlive the program's statics, so
// the records are never destroyed either.
std::map<std::string, PyMethodDef>& method_records()
{
    static auto* records = new std::map<std::string, PyMethodDef>;
    return *records;
}

}  // namespace

bool init_python()
{
    if (state == InterpreterState::not_started) {
        state = start_interpreter() ? InterpreterState::running : InterpreterState::failed;
        if (state == InterpreterState::running && !create_modules()) {
            print_python_error();
            state = InterpreterState::failed;
        }
    }
    return state == InterpreterState::running;
}

void register_script_function(const std::string& name, ScriptFunction function)
{
    if (!init_python())
        return;
    auto record = method_records().try_emplace(name).first;
    record->second = {record->first.c_str(), function, METH_VARARGS, nullptr};
    PyObject* callable = PyCFunction_NewEx(&record->second, nullptr, nullptr);
    PyObject* key = make_python_string(name);
    if (callable && key)
        PyObject_SetAttr(functions_module, key, callable);
    Py_XDECREF(key);
    Py_XDECREF(callable);
    print_python_error();
}

void print_python_error()
{
    if (state != InterpreterState::running || !PyErr_Occurred())
        return;
    std::cout << "Error!" << std::endl;
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && traceback)
        PyException_SetTraceback(value, traceback);
    // PyErr_Print would end the process on SystemExit; displaying prints it like any error.
    display_error(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
}

PyObject* eval_python(std::string text)
{
    PyObject* result = run_source(without_carriage_returns(std::move(text)), Py_eval_input);
    print_python_error();
    return result;
}

bool exec_python(std::string text)
{
    PyObject* result = run_source(without_carriage_returns(std::move(text)), Py_file_input);
    print_python_error();
    bool ran = result != nullptr;
    Py_XDECREF(result);
    return ran;
}

PyObject* evaluate_python_quietly(const std::string& text)
{
    return run_source(text, Py_eval_input);
}

PyObject* make_python_string(const std::string& bytes)
{
    if (!init_python())
        return nullptr;
    return PyUnicode_DecodeLatin1(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), nullptr);
}

PyObject* python2_text(PyObject* value)
{
    if (!init_python())
        return nullptr;
    return text_maker ? PyObject_CallOneArg(text_maker, value) : PyObject_Str(value);
}

PyObject* make_python_int(int value)
{
    return init_python() ? PyLong_FromLong(value) : nullptr;
}
