// Importing hashlib, json, urllib's parser or configparser takes a noticeable part of a start of the
// game, so the Python 2 runtime imports each only when a world script first uses it (pickle comes
// with the translator), and compiles its own module of StringIO and cStringIO then too. A program
// of its own: the scripts of other tests import them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include "tests/engine/data/main_script_fixture.h"

namespace {

const char* const imported_libraries =
    "[name for name in ('hashlib', 'json', 'urllib.parse', 'configparser') if name in __import__('sys').modules]";

TEST_F(MainScriptTest, LibrariesAreImportedAtAScriptsFirstUseOfThem)
{
    EXPECT_EQ(python_repr(imported_libraries), "[]");
    CapturedOutput output;
    save("global_script", "import hashlib, json, urllib, ConfigParser\n");
    EXPECT_EQ(python_repr(imported_libraries), "[]");
    save("global_script", "import hashlib, json, urllib, ConfigParser\n"
                          "print hashlib.md5('').hexdigest()[:4], json.dumps([1]), urllib.quote('a b'),\n"
                          "print ConfigParser.RawConfigParser().sections()\n");
    output.finish();
    EXPECT_EQ(output.out, "d41d [1] a%20b []\n");
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(python_repr(imported_libraries), "['hashlib', 'json', 'urllib.parse', 'configparser']");
}

TEST_F(MainScriptTest, TheFilesInMemoryAreCompiledAtAScriptsFirstUseOfThem)
{
    const char* const compiled = "'python2_stringio' in __import__('sys').modules";
    EXPECT_EQ(python_repr(compiled), "False");
    CapturedOutput output;
    save("global_script", "import StringIO, cStringIO\n");
    EXPECT_EQ(python_repr(compiled), "False");
    save("global_script", "import StringIO, cStringIO\n"
                          "s = StringIO.StringIO()\n"
                          "print >>s, 'a', 1\n"
                          "print repr(s.getvalue()), cStringIO.StringIO('b').read()\n");
    output.finish();
    EXPECT_EQ(output.out, "'a 1\\n' b\n");
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(python_repr(compiled), "True");
}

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
