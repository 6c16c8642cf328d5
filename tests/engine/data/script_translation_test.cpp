// World scripts are Python 2 source: these run Python 2 scripts through the hook "script_save"
// and check that they behave as they did under Python 2.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/data/main_script_fixture.h"

namespace {

using testing::HasSubstr;

// One script and what it must give. Both outcomes are compared as exact text: the result keeps its
// Python quotes, and the printed text includes its line ends and trailing spaces.
struct Python2Case {
    const char* name;
    const char* source;   // defines run()
    const char* result;   // repr of run()
    const char* printed;  // what run() prints
};

// In IntegerDivisionFloors two ints divide rounding down, so -7 / 2 is -4, while a float on either
// side keeps the fraction. Chains run left to right: 2 * 7 / 2 % 4 is 14 / 2 = 7, then 7 % 4 = 3,
// and 60 / 4 / 2 is 15 / 2 = 7. In TabsMixedWithSpaces a tab reaches column 8, so one tab and
// eight spaces are the same indentation.
const Python2Case python2_cases[] = {
    {"PrintStatements",
     "def run():\n"
     "    print 'hello', 42\n"
     "    print\n"
     "    print 'no line end',\n"
     "    return 'done'\n",
     "'done'", "hello 42\n\nno line end "},
    {"HasKey",
     "def run():\n"
     "    d = {'a': 1}\n"
     "    return d.has_key('a'), d.has_key('b')\n",
     "(True, False)", ""},
    {"ExceptCommaAndRaiseComma",
     "def run():\n"
     "    try:\n"
     "        raise ValueError, 'bad'\n"
     "    except ValueError, e:\n"
     "        return str(e)\n",
     "'bad'", ""},
    {"IntegerDivisionFloors",
     "def run():\n"
     "    x = 7\n"
     "    x /= 2\n"
     "    cells = [9]\n"
     "    cells[0] /= 2\n"
     "    return 7 / 2, -7 / 2, 7.0 / 2, 7 / 2.0, x, cells[0], 2 * 7 / 2 % 4, 60 / 4 / 2, 7 // 2\n",
     "(3, -4, 3.5, 3.5, 3, 4, 3, 7, 3)", ""},
    {"DivisionByZeroStillRaises",
     "def run():\n"
     "    try:\n"
     "        return 1 / 0\n"
     "    except ZeroDivisionError:\n"
     "        return 'raised'\n",
     "'raised'", ""},
    {"FutureDivisionIsTrueDivision",
     "from __future__ import division\n"
     "def run():\n"
     "    return 7 / 2\n",
     "3.5", ""},
    {"TabsMixedWithSpaces",
     "def run():\n"
     "        total = 1\n"
     "\tif total:\n"
     "\t\ttotal += 1\n"
     "        return total\n",
     "2", ""},
    {"TabsInsideStringsStay",
     "def run():\n"
     "\ttext = '''a\n"
     "\tb'''\n"
     "        return text\n",
     "'a\\n\\tb'", ""},
    {"OtherPython2Idioms",
     "def run():\n"
     "    d = {'k': 2}\n"
     "    pairs = [(k, v) for k, v in d.iteritems()]\n"
     "    return list(xrange(3)), 1 <> 2, pairs, unicode('u'), d.keys()\n",
     "([0, 1, 2], True, [('k', 2)], 'u', ['k'])", ""},
    {"Python3TextIsKept",
     "def run():\n"
     "    print('kept', end='')\n"
     "    return 1\n",
     "1", "kept"},
};

// GoogleTest finds this overload through the namespace of the parameter type, so it has to stay
// beside Python2Case.
void PrintTo(const Python2Case& c, std::ostream* os)
{
    *os << c.name;
}

class Python2ScriptTest : public MainScriptTest, public testing::WithParamInterface<Python2Case> {};

TEST_P(Python2ScriptTest, BehavesAsUnderPython2)
{
    const Python2Case& c = GetParam();
    CapturedOutput saving;
    save("global_script", c.source);
    saving.finish();
    // No case prints outside run(), so saving must be silent. A script that did not save has no
    // run() to judge, hence the assertion that ends the test.
    ASSERT_EQ(saving.out + saving.err, "");

    CapturedOutput running;
    // The call happens while the second capture is active, which keeps what run() prints apart
    // from what saving printed.
    std::string result = python_repr("cached_scripts['global_script'].run()");
    running.finish();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(running.out, c.printed);
    EXPECT_EQ(running.err, "");
}

// The case names become part of the test names, so each must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, Python2ScriptTest, testing::ValuesIn(python2_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScriptTest, TranslationIsCachedBySourceText)
{
    // The operator "is" compares identity, so two equal strings from two translations would fail.
    // Both calls stand in one expression, which keeps both results alive while they are compared.
    EXPECT_EQ(python_repr("script_translation.to_python3('print 1\\n') is "
                          "script_translation.to_python3('print 1\\n')"),
              "True");
    EXPECT_EQ(python_repr("script_translation.to_python3('print 1\\n')"), "'print(1)\\n'");
}

TEST_F(MainScriptTest, BytesOfTheScriptTextSurviveTranslation)
{
    std::string high_bytes;
    // These 128 bytes begin with a lone continuation byte, so they are not valid UTF-8 although
    // the script declares that coding.
    for (int value = 0x80; value < 0x100; ++value)
        high_bytes += static_cast<char>(value);
    CapturedOutput output;  // the print statement shows that the text went through translation
    save("global_script", "# -*- coding: utf-8 -*-\nprint 'x'\ntext = '" + high_bytes + "'\n");
    output.finish();
    EXPECT_EQ(output.out, "x\n");
    PyObject* text = eval_python("cached_scripts['global_script'].text");
    EXPECT_EQ(PythonInterpreter::to_std_string(text), high_bytes);
    // The test releases the reference it was given; the X form also accepts null.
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
    // The raise is the fifth line of this text. A translation that added or dropped a line before
    // it would shift the number in the traceback.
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

}  // namespace
