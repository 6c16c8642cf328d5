/*
 * Drives the main script through its two hooks: save() hands it the text of the global or room
 * script, and event() asks it to call the handlers of that name. The handlers call recording
 * fakes, so recorded_calls() shows which handlers ran, in what order and with which arguments.
 * Script errors are printed instead, so those tests wrap the step in a CapturedOutput and call
 * finish() before they read it. Loaded scripts stay in the main script's cached_scripts, which
 * some tests inspect directly.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/python_handles.h"
#include "tests/engine/data/main_script_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Tags its call with 'global', so that the record tells it apart from a room handler of the same
// name.
const char* const global_room_loaded = "def room_loaded(kind):\n"
                                       "    debug_console('global', kind)\n";

TEST_F(MainScriptTest, GlobalHandlerRunsBeforeTheRoomHandler)
{
    save("global_script", global_room_loaded);
    save("room_script", "def room_loaded(kind):\n    debug_console('room', kind)\n");
    event("room_loaded", "Normal");
    event("sprite_greyswitch_pressed", "Switch A", 1);  // no handler anywhere: nothing happens
    // ElementsAre checks order and count: global first, then room, and nothing added by the event
    // without a handler.
    EXPECT_THAT(recorded_calls(),
                ElementsAre("debug_console('global', 'Normal')", "debug_console('room', 'Normal')"));
}

TEST_F(MainScriptTest, AnErrorInTheGlobalHandlerStopsTheRoomHandler)
{
    save("global_script", "def death(cause):\n    raise RuntimeError('global failed')\n");
    save("room_script", "def death(cause):\n    debug_console('room', cause)\n");
    CapturedOutput output;
    event("death", "Spikes");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("RuntimeError: global failed"));
    // The room handler would have recorded a call had it run, so an empty record shows that the
    // error ended the whole event, not just the global handler.
    EXPECT_THAT(recorded_calls(), IsEmpty());
}

// A script that has not loaded, because none was saved yet or because its text failed (which was
// reported when it was saved), hears no event; the other script hears its events as ever.
TEST_F(MainScriptTest, ScriptsThatDidNotLoadHearNothingAndStopNothing)
{
    const char* const room_room_loaded = "def room_loaded(kind):\n    debug_console('room', kind)\n";
    struct Case {
        const char* name;
        const char* global_text;  // null: not saved
        const char* room_text;
        std::vector<std::string> heard;
    } cases[] = {
        {"nothing saved yet", nullptr, nullptr, {}},
        {"the global script alone", global_room_loaded, nullptr, {"debug_console('global', 'Normal')"}},
        {"the room script alone", nullptr, room_room_loaded, {"debug_console('room', 'Normal')"}},
        {"a global script that does not compile", "def room_loaded(kind)\n    pass\n", room_room_loaded,
         {"debug_console('room', 'Normal')"}},
        {"a global script that fails as it runs", "raise ValueError('at the top')\n", room_room_loaded,
         {"debug_console('room', 'Normal')"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh main script: no script saved
        if (c.global_text) {
            // This capture has a block of its own, so that the report of a failing save stays out
            // of the later capture, which must be empty.
            CapturedOutput saving;  // a failing text is reported here, once
            save("global_script", c.global_text);
        }
        if (c.room_text)
            save("room_script", c.room_text);
        recorded_calls().clear();
        CapturedOutput output;
        event("room_loaded", "Normal");
        event("debug_f9");  // no handler anywhere
        output.finish();
        EXPECT_EQ(output.out + output.err, "");
        EXPECT_EQ(recorded_calls(), c.heard);
    }
}

// The engine names the file that a script comes from (the global script's file, or the room's entry
// of the archive); its errors show that name and the line, whether the text fails to compile, fails
// as it runs, or a handler fails later.
TEST_F(MainScriptTest, ErrorsNameTheScriptsFileAndLine)
{
    const std::string global_file = "./World/Global Script.py", room_file = "./World/World.bin: 3,0 Script";
    struct Case {
        const char* name;
        const char* global_text;
        const char* room_text;
        // Refers to one of the two strings above, which must outlive the table.
        const std::string& file;  // the file that the error names
        const char* error;
        const char* where;
    } cases[] = {
        {"compiling", "x = 1\ndef room_loaded(kind)\n    pass\n", "", global_file, "SyntaxError", "line 2"},
        {"running", "x = 1\n\nraise KeyError('top')\n", "", global_file, "KeyError: 'top'", "line 3, in <module>"},
        {"a handler", "def room_loaded(kind):\n    raise KeyError(kind)\n", "", global_file, "KeyError: 'Normal'",
         "line 2, in room_loaded"},
        {"a room script compiling", "", "x = 1\n\n\ndef room_loaded(kind)\n", room_file, "SyntaxError", "line 4"},
        {"a room script's handler", "", "def room_loaded(kind):\n    raise KeyError(kind)\n", room_file,
         "KeyError: 'Normal'", "line 2, in room_loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // One capture spans both saves and the event, so the single "Error!" checked below covers
        // all three steps. In the "compiling" case, for example, the global save reports the error
        // and the later event must not report it again.
        CapturedOutput output;
        save("global_script", c.global_text, global_file);
        save("room_script", c.room_text, room_file);
        event("room_loaded", "Normal");
        output.finish();
        EXPECT_EQ(output.out, "Error!\n");  // once
        EXPECT_THAT(output.err, HasSubstr("File \"" + c.file + "\", " + c.where));
        EXPECT_THAT(output.err, HasSubstr(c.error));
        // "<script>" is the name that errors show when a script is saved without a file name.
        EXPECT_THAT(output.err, Not(HasSubstr("<script>")));
    }
}

TEST_F(MainScriptTest, RoomScriptThatFailsToCompileKeepsThePreviousRoom)
{
    save("global_script", "");
    save("room_script", "def room_loaded(kind):\n    debug_console('first room', kind)\n");
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text never starts to run. The second runs its first line and then raises, so it
    // shows that a half-run script does not replace the room that loaded before it either.
    std::vector<Case> broken = {
        {"def room_loaded(kind)\n    pass\n", "SyntaxError"},
        {"debug_console('top level runs')\nraise ValueError('half run')\n", "ValueError: half run"},
    };
    for (const Case& c : broken) {
        CapturedOutput output;
        save("room_script", c.text);
        output.finish();
        EXPECT_EQ(output.out, "Error!\n") << c.text;
        EXPECT_THAT(output.err, HasSubstr(c.error)) << c.text;
    }
    // Drops the call that the half-run script's first line recorded, so that only the event's call
    // is compared.
    recorded_calls().clear();
    event("room_loaded", "After Death");
    EXPECT_THAT(recorded_calls(), ElementsAre("debug_console('first room', 'After Death')"));
}

TEST_F(MainScriptTest, LineEndsDoNotChangeTheScript)
{
    // Covers CR LF line ends, a last line without a line end, and both together; each must load
    // and give the same call.
    for (const char* text : {"def room_leaving(side):\r\n    debug_console(side)\r\n",
                             "def room_leaving(side):\n    debug_console(side)",
                             "def room_leaving(side):\r\n    debug_console(side)"}) {
        recorded_calls().clear();
        save("global_script", text);
        save("room_script", "");
        event("room_leaving", "Left");
        // Arguments are recorded as a Python tuple prints, hence the comma after a single one.
        EXPECT_THAT(recorded_calls(), ElementsAre("debug_console('Left',)")) << text;
    }
}

TEST_F(MainScriptTest, DialogCallbackCallsTheCallbackOfTheLastDialogShow)
{
    // The callback gets the dialog's group and key, then the chosen options, then whatever
    // dialog_show was given after the callback: here 1 becomes extra and a=2 becomes a.
    save("global_script", "def answered(group, key, options, extra, a=None):\n"
                          "    debug_console(group, key, options, extra, a)\n"
                          "def function_enter(name):\n"
                          "    dialog_show('G', 'K', answered, 1, a=2)\n");
    save("room_script", "");
    event("function_enter", "Door");
    // Only group and key reach the engine's function; the callback and its extra arguments stay on
    // the Python side until dialog_callback.
    EXPECT_THAT(recorded_calls(), ElementsAre("dialog_display('G', 'K')"));

    double options = make_python_list_handle();
    for (int digit : {1, 0}) {
        PyObject* item = make_python_int(digit);
        PyList_Append(handle_from_number(options), item);
        // PyList_Append takes a reference of its own, so the one held here must be given up or the
        // item leaks.
        Py_DECREF(item);
    }
    // The second round shows that a callback is kept after it has been called. The list is used as
    // the argument both times, so its handle may be released only after the loop.
    for (int i = 0; i < 2; ++i) {
        python.add_arg_handle(options);
        python.call_global("dialog_callback");
    }
    release_python_handle(options);
    EXPECT_THAT(recorded_calls(), ElementsAre("dialog_display('G', 'K')",
                                              "debug_console('G', 'K', [1, 0], 1, 2)",
                                              "debug_console('G', 'K', [1, 0], 1, 2)"));
}

// The callback is required: a script that leaves it out gets the error, and no dialog opens.
TEST_F(MainScriptTest, DialogShowWithoutACallbackIsAnError)
{
    save("global_script", "def function_enter(name):\n"
                          "    dialog_show('G', 'K')\n");
    save("room_script", "");
    CapturedOutput output;
    event("function_enter", "Door");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("TypeError: dialog_show() takes at least 3 arguments (2 given)"));
    EXPECT_THAT(recorded_calls(), IsEmpty());
}

TEST_F(MainScriptTest, DialogCallbackWithoutACallbackDoesNothing)
{
    double options = make_python_list_handle();
    CapturedOutput output;
    python.add_arg_handle(options);
    python.call_global("dialog_callback");
    output.finish();
    release_python_handle(options);
    // A script error would have put "Error!" here.
    EXPECT_EQ(output.out, "");
    EXPECT_THAT(recorded_calls(), IsEmpty());
}

TEST_F(MainScriptTest, ProxiesReadTheCurrentModules)
{
    // This line runs while the global script loads, before any room script is saved. The
    // room_script proxy exists by then but has no module behind it, so hasattr gives False instead
    // of failing the load.
    save("global_script", "room_known_at_start = hasattr(room_script, 'name')\n"
                          "visits = 0\n"
                          "def count_visit():\n"
                          "    global visits\n"
                          "    visits += 1\n"
                          "def room_loaded(kind):\n"
                          "    debug_console('global sees', room_script.name)\n");
    save("room_script", "name = 'first'\n");
    // Replaces the room that the global script could already name. The proxy looks the module up
    // at each use, so the global handler reads 'second', and the room's call to count_visit()
    // changes the global script's own visits from 0 to 1.
    save("room_script", "name = 'second'\n"
                        "def room_loaded(kind):\n"
                        "    global_script.count_visit()\n"
                        "    debug_console('visits', global_script.visits)\n");
    event("room_loaded", "Normal");
    EXPECT_THAT(recorded_calls(),
                ElementsAre("debug_console('global sees', 'second')", "debug_console('visits', 1)"));
    EXPECT_EQ(python_repr("cached_scripts['global_script'].room_known_at_start"), "False");
}

TEST_F(MainScriptTest, ScriptsSeeTheExportedFunctionsAndTheProxiesOnly)
{
    // The list is complete before visible is bound, so it holds no name of the script's own, only
    // what the main script put there.
    save("global_script", "visible = sorted(name for name in globals() if not name.startswith('__'))\n"
                          "builtins_work = len([abs, range, str]) == 3\n");
    PyObject* visible = eval_python("cached_scripts['global_script'].visible");
    ASSERT_NE(visible, nullptr);
    std::vector<std::string> names;
    // PyList_GetItem lends its reference, so the items are not released; only the list itself is,
    // once the names are copied.
    for (Py_ssize_t i = 0; i < PyList_Size(visible); ++i)
        names.push_back(PythonInterpreter::to_std_string(PyList_GetItem(visible, i)));
    Py_DECREF(visible);

    // Scripts see dialog_show in place of dialog_display, plus the two proxies: 85 functions give
    // 87 names. The list is sorted again because the new name and the appended ones break the
    // order that Python's sorted() gives.
    std::vector<std::string> expected = script_function_names();
    std::replace(expected.begin(), expected.end(), std::string("dialog_display"),
                 std::string("dialog_show"));
    expected.insert(expected.end(), {"global_script", "room_script"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(python_repr("cached_scripts['global_script'].builtins_work"), "True");
}

TEST_F(MainScriptTest, ExportedWrappersCallTheRegisteredFunctions)
{
    EXPECT_EQ(python_repr("len(export_functions)"), "85");
    EXPECT_EQ(python_repr("[f.__name__ for f in export_functions[:3]]"),
              "['dialog_show', 'debug_console', 'debug_stop']");
    // The call stands at the script's top level, so saving alone runs it, with no event. The
    // stored 3 shows that the wrapper hands the function's result back to the script.
    save("global_script", "result = room_set(3, 4)\n");
    EXPECT_THAT(recorded_calls(), ElementsAre("room_set(3, 4)"));
    EXPECT_EQ(python_repr("cached_scripts['global_script'].result"), "3");
}

TEST_F(MainScriptTest, RunningTheMainScriptAgainForgetsTheScripts)
{
    save("global_script", global_room_loaded);
    save("room_script", "");
    // Runs in the same interpreter and must rebuild its state from nothing. The tests above that
    // call SetUp() for each case rely on this, or one case's scripts would still hear the next
    // case's events.
    PythonInterpreter::run_string(main_script_text());
    EXPECT_EQ(python_repr("cached_scripts"), "{}");
    EXPECT_EQ(python_repr("dialog.callback"), "None");
}

}  // namespace
