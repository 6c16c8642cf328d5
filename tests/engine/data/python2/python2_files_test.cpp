// A world script's files hold bytes, as Python 2's did on Linux: every byte that a script reads
// or writes through open() is the file's byte, in every mode; only universal newlines read a CR
// as a LF.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/data/main_script_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

struct FileMode {
    std::string mode;
    bool script_writes;  // else the script reads what the test wrote
};

// GoogleTest finds this by its name and argument types and uses it to show the parameter of a
// failing test.
void PrintTo(const FileMode& file, std::ostream* os)
{
    *os << (file.script_writes ? "writes " : "reads ") << file.mode;
}

// The order of the members matters: the folder must exist before the working directory moves into
// it, and is destroyed only after the directory has been left. Scripts can therefore open
// 'bytes.bin' by its bare name.
class Python2FileBytesTest : public MainScriptTest, public testing::WithParamInterface<FileMode> {
protected:
    TempDir folder;
    ScopedWorkingDirectory inside{folder.path()};
};

TEST_P(Python2FileBytesTest, EveryByteIsTheFilesByte)
{
    const FileMode& file = GetParam();
    CapturedOutput output;
    if (file.script_writes) {
        // Writes the bytes 0 to 255 in order; closing the file flushes them before the test reads
        // it.
        save("global_script", "f = open('bytes.bin', '" + file.mode + "')\n"
                              "f.write(''.join(map(chr, range(256))))\n"
                              "f.close()\n");
        EXPECT_EQ(folder.read("bytes.bin"), all_bytes());
    } else {
        folder.write("bytes.bin", all_bytes());
        save("global_script", "data = open('bytes.bin', '" + file.mode + "').read()\n");
        std::string expected = all_bytes();
        // Only "rU" turns CR (13) into LF (10). No CR stands before a LF in this ascending run, so
        // no pair merges and the length stays 256.
        if (file.mode.find('U') != std::string::npos)
            std::replace(expected.begin(), expected.end(), '\r', '\n');
        PyObject* data = eval_python("cached_scripts['global_script'].data");
        EXPECT_EQ(PythonInterpreter::to_std_string(data), expected);
        // Accepts null, in case the script failed and data does not exist.
        Py_XDECREF(data);
    }
    output.finish();
    EXPECT_EQ(output.out + output.err, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, Python2FileBytesTest,
                         testing::Values(FileMode{"r", false}, FileMode{"rb", false}, FileMode{"rt", false},
                                         FileMode{"r+", false}, FileMode{"rb+", false}, FileMode{"a+", false},
                                         FileMode{"rU", false}, FileMode{"w", true}, FileMode{"wb", true},
                                         FileMode{"w+", true}, FileMode{"a", true}, FileMode{"ab", true},
                                         FileMode{"a+", true}),
                         [](const auto& info) {
                             std::string name = (info.param.script_writes ? "Writes_" : "Reads_") + info.param.mode;
                             // Test names allow no '+': "a+" becomes Reads_aP and Writes_aP, kept
                             // apart by the prefix.
                             std::replace(name.begin(), name.end(), '+', 'P');
                             return name;
                         });

}  // namespace
