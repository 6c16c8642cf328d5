/*
 * Checks the object through which the engine calls script functions, and the numeric handles that
 * stand for Python lists. Arguments wait in the object, in the order added, until call_global
 * evaluates its text to a callable and passes them on. A call uses them up even if it raises,
 * whereas a failed lookup leaves them for the next call. The script function f appends its
 * arguments to the global list calls, which the tests read back with python_repr; others compare
 * reference counts to see who owns what.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "engine/data/python_interpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/python_handles.h"
#include "tests/engine/data/python_test_support.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PythonInterpreterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Running the definitions again rebinds calls to an empty list, so each test sees just its
        // own calls.
        ASSERT_TRUE(init_python());
        // f records the arguments of every call in calls.
        PythonInterpreter::run_string("calls = []\n"
                                      "def f(*args):\n"
                                      "    calls.append(args)\n"
                                      "def failing(*args):\n"
                                      "    calls.append(args)\n"
                                      "    raise ValueError('hook failed')\n");
    }

    // Made anew for each test, so arguments left waiting in one do not reach the next. As a member
    // it is constructed before SetUp runs, thus possibly before init_python().
    PythonInterpreter python{"Python", 0, 0, 113};
};

TEST_F(PythonInterpreterTest, PendingArgumentsGoToOneCall)
{
    python.add_arg("a");
    python.add_arg("b");
    python.call_global("f");
    // Nothing was added since the first call, so this one passes an empty tuple.
    python.call_global("f");
    EXPECT_EQ(python_repr("calls"), "[('a', 'b'), ()]");
}

TEST_F(PythonInterpreterTest, FailedLookupKeepsArgumentsForTheNextCall)
{
    python.add_arg("kept");
    CapturedOutput output;
    python.call_global("no_such_global");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err,
                HasSubstr("AttributeError: no global exists with the name 'no_such_global'"));
    EXPECT_THAT(output.err, testing::Not(HasSubstr("NameError")));  // replaced, not chained

    // Added behind the argument that is still waiting, so f receives both in order.
    python.add_arg(7);
    python.call_global("f");
    EXPECT_EQ(python_repr("calls"), "[('kept', 7)]");
}

TEST_F(PythonInterpreterTest, FailedCallStillUsesUpTheArguments)
{
    python.add_arg("used");
    CapturedOutput output;
    // Unlike a failed lookup, the callable was found here. It records its arguments before it
    // raises, so calls holds ('used',) and the next call gets ().
    python.call_global("failing");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("ValueError: hook failed"));

    python.call_global("f");
    EXPECT_EQ(python_repr("calls"), "[('used',), ()]");
}

TEST_F(PythonInterpreterTest, SystemExitInAHookIsPrintedAndTheProcessGoesOn)
{
    PythonInterpreter::run_string("def leave():\n    raise SystemExit(0)\n");
    CapturedOutput output;
    // Handled by PyErr_Print, SystemExit would end the test program here.
    python.call_global("leave");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("SystemExit: 0"));
}

TEST_F(PythonInterpreterTest, ALeftOverErrorIsReportedBeforeTheCall)
{
    // Stands for an error that earlier code set and did not handle. It must be printed and cleared
    // first, since calling into Python with an error set would blame the wrong call; f still runs
    // afterwards.
    PyErr_SetString(PyExc_RuntimeError, "left over");
    CapturedOutput output;
    python.call_global("f");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("RuntimeError: left over"));
    EXPECT_EQ(python_repr("calls"), "[()]");
}

TEST_F(PythonInterpreterTest, CallerKeepsItsReferenceToAnArgument)
{
    PyObject* text = make_python_string("mine");
    Py_ssize_t before = Py_REFCNT(text);
    python.add_arg(text);
    // The extra reference belongs to the waiting argument; the caller's own is untouched.
    EXPECT_EQ(Py_REFCNT(text), before + 1);
    python.call_global("f");
    // f stored the argument tuple in calls, which keeps the text alive until the list is cleared.
    PythonInterpreter::run_string("calls.clear()\n");
    EXPECT_EQ(Py_REFCNT(text), before);
    Py_DECREF(text);
}

TEST_F(PythonInterpreterTest, AListHandlePassesThatSameList)
{
    double handle = make_python_list_handle();
    // Borrowed from the handle, so the test does not release the list; it must not be used after
    // release_python_handle.
    PyObject* list = handle_from_number(handle);
    ASSERT_NE(list, nullptr);
    PyObject* item = make_python_int(3);
    PyList_Append(list, item);
    Py_DECREF(item);

    python.add_arg_handle(handle);
    python.call_global("f");
    PythonInterpreter::run_string("calls[0][0].append(4)\n");
    EXPECT_EQ(python_repr("calls"), "[([3, 4],)]");
    EXPECT_EQ(PyList_Size(list), 2);  // the script appended to the engine's list, not a copy
    release_python_handle(handle);
}

TEST_F(PythonInterpreterTest, HandlesThatNameNothing)
{
    double handle = make_python_list_handle();
    release_python_handle(handle);
    // A handle already released, zero, a negative number, a fraction, and a number beyond the
    // range of any 64-bit integer.
    for (double number : {handle, 0.0, -1.0, 0.5, 1e300}) {
        EXPECT_EQ(handle_from_number(number), nullptr) << number;
        // Each of them still takes up a place as None, so arguments after it would not shift.
        python.add_arg_handle(number);
    }
    python.call_global("f");
    EXPECT_EQ(python_repr("calls"), "[(None, None, None, None, None)]");
}

TEST_F(PythonInterpreterTest, TakingAHandleHandsOverTheList)
{
    double handle = make_python_list_handle();
    // Taking ends the handle and passes its reference to the caller, hence the Py_DECREF below; a
    // second take finds nothing.
    PyObject* list = take_python_handle(handle);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(PyList_Check(list));
    EXPECT_EQ(handle_from_number(handle), nullptr);
    EXPECT_EQ(take_python_handle(handle), nullptr);
    Py_DECREF(list);
}

TEST_F(PythonInterpreterTest, ArgumentsOfEveryKind)
{
    python.add_arg(std::string("n\0l", 3));
    python.add_arg(-5);
    python.add_arg(static_cast<PyObject*>(nullptr));
    PyObject* truth = eval_python("True");
    python.add_arg(truth);
    // Released before the call: the waiting argument has its own reference.
    Py_DECREF(truth);
    python.call_global("f");
    EXPECT_EQ(python_repr("calls"), "[('n\\x00l', -5, None, True)]");
}

// The callable that the name evaluates to and what it returns are the call's own: once the call
// is over, neither is alive (each Made records a weak reference to itself).
TEST_F(PythonInterpreterTest, ACallReleasesTheCallableAndItsResult)
{
    PythonInterpreter::run_string("import weakref\n"
                                  "made = []\n"
                                  "class Made:\n"
                                  "    def __init__(self, fails=False):\n"
                                  "        self.fails = fails\n"
                                  "        made.append(weakref.ref(self))\n"
                                  "    def __call__(self, *args):\n"
                                  "        if self.fails:\n"
                                  "            raise ValueError('hook failed')\n"
                                  "        return Made()\n");
    struct Case {
        const char* name;
        const char* alive_after;  // whether each Made made by the call is still alive
    };
    // The name is evaluated as an expression, so "Made()" creates the callable, and calling it
    // creates a second Made as the result. With fails=True the call raises before that, leaving
    // one entry.
    const Case cases[] = {
        {"Made()", "[False, False]"},      // the callable and its result
        {"Made(fails=True)", "[False]"},  // a callable whose call fails
    };
    for (const Case& c : cases) {
        CapturedOutput output;
        python.add_arg(7);
        python.call_global(c.name);
        output.finish();
        // After the failing call this also needs the error to be gone: its traceback refers to the
        // frame whose self is the callable.
        EXPECT_EQ(python_repr("[ref() is not None for ref in made]"), c.alive_after) << c.name;
        PythonInterpreter::run_string("made.clear()\n");
    }
}

TEST_F(PythonInterpreterTest, DestroyingTheObjectDropsItsPendingArguments)
{
    PyObject* text = make_python_string("pending");
    Py_ssize_t before = Py_REFCNT(text);
    {
        // The block ends the object's life without a call, so its destructor alone has to give
        // back the reference.
        PythonInterpreter other("Python", 0, 0, 113);
        other.add_arg(text);
    }
    EXPECT_EQ(Py_REFCNT(text), before);
    Py_DECREF(text);
}

}  // namespace
