/*
 * Exercises the engine's link to its embedded Python from the C++ side: starting it, registering
 * functions that scripts call, running or evaluating text, reporting errors, and converting text
 * and integers. One interpreter serves the whole process, so names that a test defines stay there
 * for tests that run later in it. Text crosses as bytes, one character of a Python string for each
 * byte, and several tests pin that rule down. Where output matters, a CapturedOutput is opened
 * before the call, and finish() comes before its out and err are read.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/python_interpreter.h"
#include "tests/engine/data/python_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class PythonBridgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // init_python() also succeeds when the interpreter already runs, so each test can ask for
        // it; if it fails, the ASSERT keeps the test body from running.
        ASSERT_TRUE(init_python());
        recorded_calls().clear();
    }
};

TEST_F(PythonBridgeTest, StartsOnceWithOneInterfaceModule)
{
    // PyImport_AddModule returns a borrowed reference, so nothing is released here. The same
    // pointer after the second start means that the module was not made anew.
    PyObject* first = PyImport_AddModule("interface");
    ASSERT_TRUE(init_python());
    EXPECT_EQ(PyImport_AddModule("interface"), first);
    // __import__ of a dotted name returns the top package, so the submodule is reached as its
    // attribute.
    EXPECT_EQ(python_repr("__import__('interface.functions').functions.__name__"),
              "'interface.functions'");
}

TEST_F(PythonBridgeTest, RunsIsolatedOnDebiansStandardLibrary)
{
    EXPECT_TRUE(exec_python("import sys, os\n"));
    EXPECT_EQ(python_repr("'site' in sys.modules"), "False");
    EXPECT_EQ(python_repr("sys.flags.isolated"), "1");
    EXPECT_EQ(python_repr("os.__file__"), "'/usr/lib/python3.11/os.py'");
    // Lists the offending entries, so that a failure names them. The prefix ends before the minor
    // version because the path may hold /usr/lib/python311.zip beside /usr/lib/python3.11.
    EXPECT_EQ(python_repr("[p for p in sys.path if not p.startswith('/usr/lib/python3')]"), "[]");
}

// A world's folder is the working directory: nothing in it may stand in for the standard library.
TEST(PythonStartTest, TheWorkingDirectoryIsNeitherHomeNorPath)
{
    // Bait for two mistakes: json.py would be imported if the working directory were on sys.path,
    // the files under lib/python3.11 if it were taken for Python's home.
    TempDir world;
    for (const char* file : {"json.py", "lib/python3.11/os.py", "lib/python3.11/json/__init__.py"})
        world.write(file, "raise RuntimeError('taken from the working directory')\n");
    // The directory has to be entered before init_python(), since Python works out its home and
    // path as it starts. Hence a plain TEST: the fixture's SetUp would start it first.
    ScopedWorkingDirectory inside(world.path());
    ASSERT_TRUE(init_python());
    EXPECT_EQ(python_repr("__import__('json').__file__"), "'/usr/lib/python3.11/json/__init__.py'");
}

TEST_F(PythonBridgeTest, RegisteringANameAgainReplacesTheFunction)
{
    register_recording_functions({"first_bridge_function"});
    // This reference is held until after the comparison: were the first function freed, the new
    // one could get the same address and EXPECT_NE would mean nothing.
    PyObject* earlier = PyObject_GetAttrString(
        PyImport_AddModule("interface.functions"), "first_bridge_function");
    register_recording_functions({"second_bridge_function", "first_bridge_function"});

    EXPECT_TRUE(exec_python("from interface import functions\n"
                            "functions.first_bridge_function('x')\n"));
    PyObject* later = PyObject_GetAttrString(
        PyImport_AddModule("interface.functions"), "first_bridge_function");
    EXPECT_NE(later, earlier);
    EXPECT_THAT(recorded_calls(), ElementsAre("first_bridge_function('x',)"));
    Py_XDECREF(later);
    Py_XDECREF(earlier);
}

TEST_F(PythonBridgeTest, EvaluatesWithCarriageReturnsRemoved)
{
    // The carriage return splits the name, so this gives True only if it is dropped, not if it is
    // turned into a line break or a space.
    PyObject* value = eval_python("Tr\rue");
    EXPECT_EQ(value, Py_True);
    Py_XDECREF(value);

    // A lone \r counts as a line end in Python source; left in after "6 *", it would be a syntax
    // error.
    EXPECT_TRUE(exec_python("def crlf_function():\r\n    return 6 *\r 7\r\n"));
    EXPECT_EQ(python_repr("crlf_function()"), "42");
}

TEST_F(PythonBridgeTest, ErrorsPrintErrorAndTraceback)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Errors at run time, at compile time, and SystemExit, which Python's own PyErr_Print would
    // answer by ending the process.
    std::vector<Case> cases = {
        {"1 / 0", "ZeroDivisionError: division by zero"},
        {"undefined_name", "NameError: name 'undefined_name' is not defined"},
        {"x = (", "SyntaxError"},
        {"raise SystemExit(3)", "SystemExit: 3"},
        {"import sys\nsys.exit('leaving')", "SystemExit: leaving"},
    };
    for (const Case& c : cases) {
        CapturedOutput output;
        bool ran = exec_python(c.text);
        output.finish();
        EXPECT_FALSE(ran) << c.text;
        EXPECT_EQ(output.out, "Error!\n") << c.text;
        EXPECT_THAT(output.err, HasSubstr(c.error)) << c.text;
        // An error left set would surface in some later, unrelated Python call.
        EXPECT_FALSE(PyErr_Occurred()) << c.text;
    }
}

TEST_F(PythonBridgeTest, TextWithANulByteIsAnErrorNotACutText)
{
    CapturedOutput output;
    // The explicit length keeps the NUL in the string. Cut there, the text would be "1", a valid
    // expression, so a null result shows that it was not cut.
    PyObject* value = eval_python(std::string("1\0 + 1", 6));
    output.finish();
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("null bytes"));
}

TEST_F(PythonBridgeTest, AnErrorEndsTheTextAtThatStatement)
{
    CapturedOutput output;
    // The whole text compiles, so the first assignment has taken effect by the time the second
    // statement raises.
    EXPECT_FALSE(exec_python("before_error = 1\nraise KeyError('k')\nafter_error = 1\n"));
    output.finish();
    EXPECT_EQ(python_repr("before_error"), "1");
    EXPECT_EQ(python_repr("'after_error' in globals()"), "False");
}

TEST_F(PythonBridgeTest, PrintsNothingWithoutAnError)
{
    CapturedOutput output;
    print_python_error();
    output.finish();
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
}

TEST_F(PythonBridgeTest, EveryByteRoundTrips)
{
    const std::string bytes = all_bytes();
    PyObject* text = make_python_string(bytes);
    ASSERT_NE(text, nullptr);
    // 256 characters for 256 bytes: each byte became one character, with no decoding of sequences.
    EXPECT_EQ(PyUnicode_GetLength(text), 256);
    EXPECT_EQ(PythonInterpreter::to_std_string(text), bytes);

    // Through a script function: the script passes the text on and the engine gets the bytes.
    register_recording_functions({"byte_echo"});
    // The dictionary takes its own reference, so the test can drop its one right after and the
    // text lives on in __main__.
    PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "all_bytes", text);
    Py_DECREF(text);
    PyObject* echoed = eval_python("__import__('interface.functions').functions.byte_echo(all_bytes)");
    EXPECT_EQ(PythonInterpreter::to_std_string(echoed), bytes);
    Py_XDECREF(echoed);
}

// File names are bytes on their way to the system and back, whatever the locale: the name of a
// text is its bytes, and a name that the system gives is the text of its bytes.
TEST_F(PythonBridgeTest, FileNamesAreTheBytesOfTheirText)
{
    TempDir folder;
    folder.write("caf\xc3\xa9", "named in UTF-8");
    PyObject* path = make_python_string(folder.path().string());
    ASSERT_NE(path, nullptr);
    PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "folder", path);
    Py_DECREF(path);

    // The two UTF-8 bytes of the accented letter come back as two characters, which python_repr
    // turns into the same two bytes again.
    EXPECT_EQ(python_repr("__import__('os').listdir(folder)"), "['caf\xc3\xa9']");
    EXPECT_TRUE(exec_python("open(folder + '/B\xf6rn', 'w').close()\n"));
    // The single byte 0xf6 is not valid UTF-8. Had the name been encoded as UTF-8 on its way out,
    // the file would be "B\xc3\xb6rn" and this path would not exist.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "B\xf6rn"));
}

TEST_F(PythonBridgeTest, HighBytesInSourceTextStayTheSameBytes)
{
    // Source text is bytes too: a literal's bytes reach the engine unchanged, whatever the
    // coding declaration says.
    std::string source = "# -*- coding: utf-8 -*-\nhigh_bytes = '\xe9\xff\x80'\n";
    // These three bytes are not valid UTF-8, so obeying the declaration would make the source fail
    // to compile.
    EXPECT_TRUE(exec_python(source));
    PyObject* value = eval_python("high_bytes");
    EXPECT_EQ(PythonInterpreter::to_std_string(value), "\xe9\xff\x80");
    Py_XDECREF(value);

    CapturedOutput output;
    EXPECT_TRUE(exec_python("print(high_bytes)"));
    output.finish();
    // Printing follows the same rule: an output stream in UTF-8 would have written 0xe9 as two
    // bytes, 0xc3 0xa9.
    EXPECT_EQ(output.out, "\xe9\xff\x80\n");
}

TEST_F(PythonBridgeTest, TextFormsOfObjects)
{
    struct Case {
        const char* expression;
        std::string bytes;
    };
    // A bytes object gives its content, not its b'...' form, and a NUL inside does not end it.
    std::vector<Case> cases = {
        {"42", "42"},
        {"'x'", "x"},
        {"-7", "-7"},
        {"None", "None"},
        {"b'by\\x00tes'", std::string("by\0tes", 6)},
        {"'\\u20ac'", "?"},  // beyond Latin-1
    };
    for (const Case& c : cases) {
        PyObject* value = eval_python(c.expression);
        EXPECT_EQ(PythonInterpreter::to_std_string(value), c.bytes) << c.expression;
        Py_XDECREF(value);
    }
    EXPECT_EQ(PythonInterpreter::to_std_string(nullptr), "");
}

// A text argument is the value's text as Python 2's str() gave it, as inside a world script.
TEST_F(PythonBridgeTest, TextFormsAreThoseOfPython2sStr)
{
    struct Case {
        const char* expression;
        std::string bytes;
    };
    const std::string unicode_text = "__import__('python2_unicode').Unicode";
    // Floats are rounded to 12 significant digits: 0.1 * 3 is 0.30000000000000004 and reads 0.3.
    // Elements of a list show their repr instead, so the same number keeps all its digits there.
    std::vector<Case> cases = {
        {"0.1 * 3", "0.3"},
        {"1.0 / 3", "0.333333333333"},
        {"123456789012.5", "1.23456789012e+11"},
        {"2.0", "2.0"},
        {"-1e16", "-1e+16"},
        {"[0.1 * 3, 'a']", "[0.30000000000000004, 'a']"},
        {"{'k': (1,)}", "{'k': (1,)}"},
        {"True", "True"},
    };
    for (const Case& c : cases) {
        PyObject* value = eval_python(c.expression);
        EXPECT_EQ(PythonInterpreter::to_std_string(value), c.bytes) << c.expression;
        Py_XDECREF(value);
    }
    // Unicode text in the default encoding; where ASCII cannot encode it (Python 2's str() failed),
    // its characters as bytes, as a byte string crosses.
    PyObject* accented = eval_python(unicode_text + "('Jos\\xe9', 'unicode_escape')");
    EXPECT_EQ(PythonInterpreter::to_std_string(accented), "Jos\xe9");
    ASSERT_TRUE(exec_python("__import__('python2_unicode').set_default_encoding('utf-8')"));
    // The default encoding outlives the test, so the result is kept aside and ascii is put back
    // before it is compared.
    std::string in_utf8 = PythonInterpreter::to_std_string(accented);
    ASSERT_TRUE(exec_python("__import__('python2_unicode').set_default_encoding('ascii')"));
    EXPECT_EQ(in_utf8, "Jos\xc3\xa9");
    Py_XDECREF(accented);
}

TEST_F(PythonBridgeTest, TextFormThatRaisesIsEmptyAndPrinted)
{
    EXPECT_TRUE(exec_python("class Unprintable:\n"
                            "    def __str__(self):\n"
                            "        raise RuntimeError('no text')\n"));
    PyObject* value = eval_python("Unprintable()");
    CapturedOutput output;
    // The conversion reports and clears the error itself; its caller sees just an empty text.
    EXPECT_EQ(PythonInterpreter::to_std_string(value), "");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("RuntimeError: no text"));
    Py_XDECREF(value);
}

TEST_F(PythonBridgeTest, MakesIntegers)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // list needs elements of one type.
    for (int value : {0, -1, 2147483647, -2147483647 - 1}) {
        PyObject* number = make_python_int(value);
        EXPECT_EQ(PyLong_AsLong(number), value);
        Py_XDECREF(number);
    }
}

}  // namespace
