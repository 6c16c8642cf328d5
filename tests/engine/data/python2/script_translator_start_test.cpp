// The world scripts' translator, made on a worker thread while the main thread lends it the
// interpreter: the main thread gets the interpreter back, with the translator made.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include "engine/data/python2/script_translator_start.h"
#include "tests/engine/data/python_test_support.h"

namespace {

const char* const translator_made = "__import__('script_translation')._tool is not None";

TEST(ScriptTranslatorStartTest, MakesTheTranslatorAndGivesTheInterpreterBack)
{
    ScriptTranslatorStart start;
    start.finish();
    EXPECT_TRUE(PyGILState_Check());
    EXPECT_EQ(python_repr(translator_made), "True");
    EXPECT_EQ(python_repr("__import__('script_translation').to_python3('found = d.has_key(k)\\n')"), "\"found = __python2_attribute__(d, 'has_key')(k)\\n\"");
}

TEST(ScriptTranslatorStartTest, GivesTheInterpreterBackWhenItEnds)
{
    { ScriptTranslatorStart start; }
    EXPECT_TRUE(PyGILState_Check());
    EXPECT_EQ(python_repr(translator_made), "True");
}

// A restart of the game starts the translator again, with the interpreter in use since.
TEST(ScriptTranslatorStartTest, StartsAgainOnceTheInterpreterWasUsed)
{
    { ScriptTranslatorStart start; }
    ASSERT_TRUE(exec_python("kept = 41"));
    ScriptTranslatorStart again;
    again.finish();
    again.finish();
    EXPECT_TRUE(PyGILState_Check());
    EXPECT_EQ(python_repr("kept + 1"), "42");
}

}  // namespace
