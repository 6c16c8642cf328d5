// World scripts are Python 2 source: these run Python 2 scripts through the hook "script_save"
// and check that they behave as they did under Python 2, while the main script keeps Python 3.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/data/main_script_fixture.h"
#include "tests/engine/data/python2/python2_snippets.h"

namespace {

using testing::HasSubstr;

struct Python2Snippet {
    std::string name;
    std::string source;
    std::string printed;  // what Python 2.7 printed for it
};

// The cases of the table: "=== Name" starts one, its snippet runs up to the line
// "--- printed by Python 2.7", and the recorded output follows up to the next case.
std::vector<Python2Snippet> python2_snippets()
{
    std::vector<Python2Snippet> snippets;
    std::istringstream table(python2_snippets_text());
    bool in_source = false;
    for (std::string line; std::getline(table, line);) {
        if (line.rfind("=== ", 0) == 0) {
            snippets.push_back({line.substr(4), "", ""});
            in_source = true;
        } else if (line == "--- printed by Python 2.7") {
            in_source = false;
        } else if (!snippets.empty()) {
            (in_source ? snippets.back().source : snippets.back().printed) += line + "\n";
        }
    }
    return snippets;
}

void PrintTo(const Python2Snippet& snippet, std::ostream* os)
{
    *os << snippet.name;
}

class Python2SnippetTest : public MainScriptTest, public testing::WithParamInterface<Python2Snippet> {};

// Each snippet runs as the world's global script, through the hook "script_save".
TEST_P(Python2SnippetTest, PrintsWhatPython2Printed)
{
    const Python2Snippet& snippet = GetParam();
    CapturedOutput output;
    save("global_script", snippet.source);
    output.finish();
    EXPECT_EQ(output.out, snippet.printed);
    EXPECT_EQ(output.err, "");
}

INSTANTIATE_TEST_SUITE_P(RecordedWithPython27, Python2SnippetTest, testing::ValuesIn(python2_snippets()),
                         [](const auto& info) { return info.param.name; });

TEST_F(MainScriptTest, TheMainScriptKeepsPython3sBuiltIns)
{
    CapturedOutput saving;
    save("global_script", "import string\nprint round(2.5), string.letters[:1], None < 1\n");
    saving.finish();
    EXPECT_EQ(saving.out, "3.0 a True\n");
    EXPECT_EQ(python_repr("round(2.5), str(0.1 + 0.2), repr('\\xe9'), 7 / 2"),
              "(2, '0.30000000000000004', \"'\xe9'\", 3.5)");
    EXPECT_EQ(python_repr("hasattr(__import__('string'), 'letters')"), "False");
    EXPECT_EQ(python_repr("'cmp' in dir(__builtins__)"), "False");
    CapturedOutput output;
    EXPECT_EQ(eval_python("None < 1"), nullptr);
    output.finish();
    EXPECT_THAT(output.err, HasSubstr("TypeError"));
}

TEST_F(MainScriptTest, TranslationIsCachedBySourceText)
{
    EXPECT_EQ(python_repr("script_translation.to_python3('print 1\\n') is "
                          "script_translation.to_python3('print 1\\n')"),
              "True");
    EXPECT_EQ(python_repr("script_translation.to_python3('print 1\\n')"), "'__python2_print__(1)\\n'");
}

// True and False stay constants in a script that Python 3 takes as translated; only a script that
// assigns them (or reads an attribute of such a name) is translated again with them as names.
TEST_F(MainScriptTest, OnlyAScriptThatAssignsTrueReadsItAsAName)
{
    EXPECT_EQ(python_repr("script_translation.to_python3('flag = True\\nwhile True: break\\n')"),
              "'flag = True\\nwhile True: break\\n'");
    CapturedOutput output;
    save("global_script", "True, False = 0, 1\nprint True, False, not True\n");
    output.finish();
    EXPECT_EQ(output.out, "0 1 True\n");
    EXPECT_EQ(output.err, "");
}

// Python 3's own uses of its keywords (nonlocal x, async def and await, an async comprehension)
// stay keywords: the words are renamed only where Python 2 read them as names.
TEST_F(MainScriptTest, APython3ScriptKeepsItsKeywords)
{
    CapturedOutput output;
    save("global_script", "import asyncio\n"
                          "def counter():\n"
                          "    count = 0\n"
                          "    def step():\n"
                          "        nonlocal count\n"
                          "        count += 1\n"
                          "        return count\n"
                          "    return step\n"
                          "async def pair(x):\n"
                          "    await asyncio.sleep(0)\n"
                          "    return [y async for y in twice(x)]\n"
                          "async def twice(x):\n"
                          "    yield x\n"
                          "    yield x\n"
                          "step = counter()\n"
                          "step()\n"
                          "print(step(), asyncio.run(pair(3)))\n");
    output.finish();
    EXPECT_EQ(output.out, "(2, [3, 3])\n");
    EXPECT_EQ(output.err, "");
}

// Python 3 allows a list comprehension to bind the enclosing scope's variables neither in a class
// body nor inside the "in" part of another comprehension: there the variables stay the
// comprehension's own, and the script runs.
TEST_F(MainScriptTest, ListComprehensionsThatCannotBindTheEnclosingScopeStillRun)
{
    CapturedOutput output;
    save("global_script", "class Table:\n"
                          "    cells = [c * 2 for c in range(3)]\n"
                          "    def row(self, first=[c for c in 'ab']):\n"
                          "        return first\n"
                          "def inner():\n"
                          "    return [x for x in [y for y in range(2)]], x\n"
                          "print Table.cells, Table().row(), inner()\n");
    output.finish();
    EXPECT_EQ(output.out, "[0, 2, 4] ['a', 'b'] ([0, 1], 1)\n");
    EXPECT_EQ(output.err, "");
}

TEST_F(MainScriptTest, BytesOfTheScriptTextSurviveTranslation)
{
    std::string high_bytes;
    for (int value = 0x80; value < 0x100; ++value)
        high_bytes += static_cast<char>(value);
    CapturedOutput output;  // the print statement shows that the text went through translation
    save("global_script", "# -*- coding: utf-8 -*-\nprint 'x'\ntext = '" + high_bytes + "'\n");
    output.finish();
    EXPECT_EQ(output.out, "x\n");
    PyObject* text = eval_python("cached_scripts['global_script'].text");
    EXPECT_EQ(PythonInterpreter::to_std_string(text), high_bytes);
    Py_XDECREF(text);
}

TEST_F(MainScriptTest, Python2SyntaxErrorIsReportedWithItsLine)
{
    CapturedOutput output;
    save("global_script", "x = 1\nprint 'a' 'b' +\n");
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_THAT(output.err, HasSubstr("line 2"));
    EXPECT_THAT(output.err, HasSubstr("SyntaxError"));
}

TEST_F(MainScriptTest, ErrorLinesMatchThePython2Source)
{
    save("global_script", "def run():\n"
                          "    print 'first'\n"
                          "    d = {}\n"
                          "    if d.has_key(1): pass\n"
                          "    raise ValueError, 'on line 5'\n");
    CapturedOutput output;
    PythonInterpreter::run_string("cached_scripts['global_script'].run()\n");
    output.finish();
    EXPECT_THAT(output.err, HasSubstr("File \"<script>\", line 5, in run"));
}

// The game's window library sets the character type from the environment before any script
// runs; Python 2 left the C library in the C locale, which a script reads until it sets another.
TEST_F(MainScriptTest, ScriptsReadTheCLocaleThoughTheWindowLibrarySetTheCharacterType)
{
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    CapturedOutput output;
    save("global_script", "import locale\n"
                          "print locale.getlocale(), locale.setlocale(locale.LC_CTYPE), locale.setlocale(locale.LC_ALL)\n"
                          "locale.setlocale(locale.LC_CTYPE, 'C.UTF-8')\n"
                          "print locale.getlocale(), locale.setlocale(locale.LC_CTYPE)\n");
    output.finish();
    std::setlocale(LC_CTYPE, before.c_str());
    EXPECT_EQ(output.out, "(None, None) C C\n('en_US', 'UTF-8') C.UTF-8\n");
    EXPECT_EQ(output.err, "");
}

}  // namespace
