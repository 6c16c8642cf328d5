// A fixture with the main script running in the interpreter over recording fakes of the 85 script
// functions, and the game's hooks at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/data/python_interpreter.h"
#include "game/objects/main_script.h"
#include "tests/engine/data/python_test_support.h"

class MainScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(init_python());
        register_recording_functions(script_function_names());
        CapturedOutput output;
        PythonInterpreter::run_string(main_script_text());
        output.finish();
        ASSERT_EQ(output.out + output.err, "");
        recorded_calls().clear();
    }

    // The hook "script_save" with a script name ("global_script" or "room_script"), its text and,
    // when given, the name of the file it comes from.
    void save(const std::string& name, const std::string& text, const std::string& file = "")
    {
        python.add_arg(name);
        python.add_arg(text);
        if (!file.empty())
            python.add_arg(file);
        python.call_global("script_save");
    }

    // The hook "script_call" with an event name and the event's arguments.
    template <typename... Arguments>
    void event(const std::string& name, Arguments... arguments)
    {
        python.add_arg(name);
        (python.add_arg(arguments), ...);
        python.call_global("script_call");
    }

    PythonInterpreter python{"Python", 0, 0, 113};
};
