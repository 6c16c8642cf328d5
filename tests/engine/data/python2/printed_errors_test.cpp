// The game prints a world script's error as Python 2 printed it: "Error!", then the script's
// frames and the error in Python 2's words and names, without the frames of the runtime that gives
// scripts Python 2's meaning, Python 3's marks under a line or its chain of earlier errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/data/main_script_fixture.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

struct PrintedError {
    const char* name;
    const char* script;
    const char* printed;  // the end of what Python 2 printed, from the script's first frame
    bool in_a_frame = true;  // false: an error of the script's text, which shows no frame
};

void PrintTo(const PrintedError& error, std::ostream* os)
{
    *os << error.name;
}

class PrintedErrorTest : public MainScriptTest, public testing::WithParamInterface<PrintedError> {};

TEST_P(PrintedErrorTest, ReadsAsPython2)
{
    CapturedOutput output;
    save("global_script", GetParam().script);
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    // The first frame shown is the script's own: none of the main script's that loads it.
    if (GetParam().in_a_frame)
        EXPECT_THAT(output.err, StartsWith("Traceback (most recent call last):\n  File \"<script>\", line "));
    else
        EXPECT_EQ(output.err, GetParam().printed);
    EXPECT_THAT(output.err, EndsWith(GetParam().printed));
    EXPECT_THAT(output.err, Not(HasSubstr(".py\"")));  // no frame of the runtime's modules
    EXPECT_THAT(output.err, Not(HasSubstr("During handling")));
}

INSTANTIATE_TEST_SUITE_P(
    WorldScript, PrintedErrorTest,
    testing::Values(
        PrintedError{"AMissingFileIsAnIOError", "def load():\n    return open('no such file.txt')\nload()\n",
                     "  File \"<script>\", line 3, in <module>\n"
                     "  File \"<script>\", line 2, in load\n"
                     "IOError: [Errno 2] No such file or directory: 'no such file.txt'\n"},
        PrintedError{"AnErrorOfTheOsModuleIsAnOSError", "import os\nos.remove('no such file.txt')\n",
                     "  File \"<script>\", line 2, in <module>\n"
                     "OSError: [Errno 2] No such file or directory: 'no such file.txt'\n"},
        PrintedError{"AnErrorInTheRuntimeShowsTheScriptsLine", "print '%d' % 'x'\n",
                     "  File \"<script>\", line 1, in <module>\n"
                     "TypeError: %d format: a number is required, not str\n"},
        PrintedError{"AnErrorWhileHandlingAnotherShowsAlone",
                     "try:\n    {}['k']\nexcept KeyError:\n    undefined_name\n",
                     "  File \"<script>\", line 4, in <module>\n"
                     "NameError: name 'undefined_name' is not defined\n"},
        PrintedError{"AMissingArgument", "def move(dx, dy):\n    pass\nmove(1)\n",
                     "  File \"<script>\", line 3, in <module>\n"
                     "TypeError: move() takes exactly 2 arguments (1 given)\n"},
        // A script's own error keeps its words, also where they read as Python 3's.
        PrintedError{"AScriptsOwnErrorKeepsItsWords",
                     "def load():\n    raise ImportError(\"No module named 'plugins'\")\nload()\n",
                     "  File \"<script>\", line 3, in <module>\n"
                     "  File \"<script>\", line 2, in load\n"
                     "ImportError: No module named 'plugins'\n"},
        PrintedError{"AScriptsErrorRaisedWithItsClassKeepsItsWords",
                     "raise TypeError, 'must be real number, not str'\n",
                     "  File \"<script>\", line 1, in <module>\n"
                     "TypeError: must be real number, not str\n"},
        PrintedError{"DeepRecursionIsARuntimeError", "def down(depth):\n    return down(depth + 1)\ndown(0)\n",
                     "  File \"<script>\", line 2, in down\n"
                     "RuntimeError: maximum recursion depth exceeded\n"},
        PrintedError{"AnEncodeErrorIsAUnicodeEncodeError", "str(u'caf\\xe9')\n",
                     "  File \"<script>\", line 1, in <module>\n"
                     "UnicodeEncodeError: 'ascii' codec can't encode character u'\\xe9' in position 3: "
                     "ordinal not in range(128)\n"},
        PrintedError{"AnOldStyleInstanceNamesItsModule",
                     "class Done:\n    def __str__(self):\n        return 'done'\nraise Done()\n",
                     "  File \"<script>\", line 4, in <module>\n"
                     "global_script.Done: done\n"},
        PrintedError{"AnErrorWhoseUnicodeTextIsBeyondAsciiSaysThatItsTextFailed",
                     "def load():\n    raise ValueError(u'caf\\xe9')\nload()\n",
                     "  File \"<script>\", line 3, in <module>\n"
                     "  File \"<script>\", line 2, in load\n"
                     "ValueError: <exception str() failed>\n"},
        // Raised with a traceback of its own, the error shows that traceback from where it stood.
        PrintedError{"AThreeArgumentRaiseShowsTheTracebackGiven",
                     "import sys\ndef inner():\n    raise ValueError('bad')\ndef load():\n    try:\n        inner()\n"
                     "    except ValueError:\n        raise KeyError, 'bad save', sys.exc_info()[2]\nload()\n",
                     "  File \"<script>\", line 9, in <module>\n"
                     "  File \"<script>\", line 6, in load\n"
                     "  File \"<script>\", line 3, in inner\n"
                     "KeyError: 'bad save'\n"},
        PrintedError{"ABareRaiseAfterANestedHandlerRaisesTheLastErrorCaught",
                     "def load():\n    try:\n        {}['k']\n    except KeyError:\n"
                     "        try:\n            int('x')\n        except ValueError:\n            pass\n"
                     "        raise\nload()\n",
                     "  File \"<script>\", line 10, in <module>\n"
                     "  File \"<script>\", line 6, in load\n"
                     "ValueError: invalid literal for int() with base 10: 'x'\n"},
        // Python 3 stops at the first print statement of Python 2 text; Python 2 at its error.
        PrintedError{"ASyntaxErrorAfterPrintStatements", "print 'a'\nx = 1 +\n",
                     "  File \"<script>\", line 2\n"
                     "    x = 1 +\n"
                     "          ^\n"
                     "SyntaxError: invalid syntax\n",
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// An event's handler shows its own frames from the first, not the main script's that calls it.
TEST_F(MainScriptTest, AnEventHandlersErrorShowsTheScriptsFramesAlone)
{
    save("global_script", "def room_loaded(state):\n    show(state)\ndef show(state):\n    return state / 0\n",
         "./World/Global Script.py");
    CapturedOutput output;
    event("room_loaded", 3);
    output.finish();
    EXPECT_EQ(output.out, "Error!\n");
    EXPECT_EQ(output.err, "Traceback (most recent call last):\n"
                          "  File \"./World/Global Script.py\", line 2, in room_loaded\n"
                          "  File \"./World/Global Script.py\", line 4, in show\n"
                          "ZeroDivisionError: integer division or modulo by zero\n");
}

}  // namespace
