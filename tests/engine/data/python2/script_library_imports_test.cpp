// Importing hashlib, json, urllib's parser or configparser takes a noticeable part of a start of the
// game, so the Python 2 runtime imports each only when a world script first uses it (pickle comes
// with the translator), and compiles its own modules of StringIO and cStringIO, and of UserList and
// UserString, then too. A program of its own: the scripts of other tests import them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/engine/data/main_script_fixture.h"

namespace {

const char* const imported_libraries =
    "[name for name in ('hashlib', 'json', 'urllib.parse', 'configparser') if name in __import__('sys').modules]";

// What a script's first use loads: the libraries, and the runtime's own modules of StringIO and
// cStringIO, and of UserList and UserString. An import alone loads nothing.
struct FirstUse {
    const char* what;
    const char* loaded;           // an expression of what is loaded
    const char* before;           // its value before the first use
    const char* after;            // and after it
    const char* imports;          // the script's imports
    const char* use;              // the lines that use them
    const char* printed;
};

void PrintTo(const FirstUse& c, std::ostream* out)
{
    *out << c.what;
}

class LoadedAtAScriptsFirstUse : public MainScriptTest, public testing::WithParamInterface<FirstUse> {};

TEST_P(LoadedAtAScriptsFirstUse, NotAtItsImport)
{
    const FirstUse& c = GetParam();
    EXPECT_EQ(python_repr(c.loaded), c.before);
    CapturedOutput output;
    save("global_script", c.imports);
    EXPECT_EQ(python_repr(c.loaded), c.before);
    save("global_script", std::string(c.imports) + c.use);
    output.finish();
    EXPECT_EQ(output.out, c.printed);
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(python_repr(c.loaded), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedAtAScriptsFirstUse,
    testing::Values(FirstUse{"Libraries", imported_libraries, "[]", "['hashlib', 'json', 'urllib.parse', 'configparser']",
                             "import hashlib, json, urllib, ConfigParser\n",
                             "print hashlib.md5('').hexdigest()[:4], json.dumps([1]), urllib.quote('a b'),\n"
                             "print ConfigParser.RawConfigParser().sections()\n",
                             "d41d [1] a%20b []\n"},
                    FirstUse{"FilesInMemory", "'python2_stringio' in __import__('sys').modules", "False", "True",
                             "import StringIO, cStringIO\n",
                             "s = StringIO.StringIO()\n"
                             "print >>s, 'a', 1\n"
                             "print repr(s.getvalue()), cStringIO.StringIO('b').read()\n",
                             "'a 1\\n' b\n"},
                    FirstUse{"UserSequences", "'python2_user_sequences' in __import__('sys').modules", "False", "True",
                             "import UserList, UserString\n",
                             "print UserList.UserList([1]) + [2], UserString.UserString('a').upper()\n",
                             "[1, 2] A\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MainScriptTest, ALibrarysNamesAreListedBeforeItsFirstUse)
{
    CapturedOutput output;
    save("global_script", "import hashlib, ConfigParser\n"
                          "print 'md5' in dir(hashlib), 'RawConfigParser' in dir(ConfigParser)\n");
    output.finish();
    EXPECT_EQ(output.out, "True True\n");
    EXPECT_EQ(output.err, "");
}

}  // namespace
