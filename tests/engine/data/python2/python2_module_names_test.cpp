// Every name that a module of Python 2.7 held as a built-in function or as a class (the table
// recorded with Python 2.7, python2_module_names.txt) is, in a world script, what it was there:
// the same object by every way of importing it; a built-in function stays itself as a class's
// attribute, read through an instance of a new-style and of an old-style class (it never binds as
// a method); and each pickles and unpickles back to itself wherever Python 2.7's did.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/data/main_script_fixture.h"
#include "tests/engine/data/python2/python2_module_names.h"

namespace {

struct RecordedName {
    std::string name;
    std::string kind;     // "function" or "class"
    std::string pickles;  // those that gave it back: "pickle0 cPickle2", or "-"
};

struct RecordedModule {
    std::string module;
    std::vector<RecordedName> names;
};

void PrintTo(const RecordedModule& recorded, std::ostream* out)
{
    *out << recorded.module;
}

// The table's lines, "module name kind pickles...", by module in the table's order.
std::vector<RecordedModule> recorded_modules()
{
    std::vector<RecordedModule> modules;
    std::istringstream table(python2_module_names_text());
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string module, name, kind, pickle, pickles;
        fields >> module >> name >> kind;
        while (fields >> pickle)
            pickles += (pickles.empty() ? "" : " ") + pickle;
        if (modules.empty() || modules.back().module != module)
            modules.push_back({module, {}});
        modules.back().names.push_back({name, kind, pickles == "-" ? "" : pickles});
    }
    return modules;
}

// The names that the runtime does not give (the layer's README lists them): what Python 3 dropped
// (BinHex, the codec "unicode_internal", os.tmpnam ...), what Python 2's module took from another
// for its own use (pickle's "from types import *", heapq's itertools, contextlib.warn ...), and
// urllib's classes, which translated code reaches in urllib.request.
const std::map<std::string, std::set<std::string>> names_not_given = {
    {"binascii", {"a2b_hqx", "b2a_hqx", "rlecode_hqx", "rledecode_hqx"}},
    {"codecs", {"charbuffer_encode", "unicode_internal_decode", "unicode_internal_encode"}},
    {"contextlib", {"GeneratorContextManager", "warn"}},
    {"copy", {"t"}},
    {"fractions", {"Rational"}},
    {"heapq", {"chain", "count", "imap", "islice", "itemgetter", "izip", "tee"}},
    {"inspect", {"ModuleInfo"}},
    {"os", {"lchmod", "stat_float_times", "tempnam", "tmpfile", "tmpnam"}},
    {"pickle",
     {"BooleanType", "BufferType", "BuiltinFunctionType", "BuiltinMethodType", "ClassType", "CodeType", "ComplexType",
      "DictProxyType", "DictType", "DictionaryType", "EllipsisType", "FileType", "FloatType", "FrameType",
      "GeneratorType", "GetSetDescriptorType", "InstanceType", "IntType", "LambdaType", "ListType", "LongType",
      "MemberDescriptorType", "MethodType", "ModuleType", "NoneType", "NotImplementedType", "ObjectType", "SliceType",
      "StringIO", "StringType", "TracebackType", "TupleType", "TypeType", "UnboundMethodType", "UnicodeType",
      "XRangeType", "mloads"}},
    {"sets", {"ifilter", "ifilterfalse"}},
    {"sys", {"exc_clear"}},
    {"urllib",
     {"ContentTooShortError", "FancyURLopener", "URLopener", "addbase", "addclosehook", "addinfo", "addinfourl",
      "ftpwrapper"}},
    {"urlparse", {"ResultMixin"}},
};

bool is_given(const std::string& module, const std::string& name)
{
    auto found = names_not_given.find(module);
    return found == names_not_given.end() || found->second.count(name) == 0;
}

// The world script that checks a module's names: it prints "name: fault; fault ..." for each
// name that is not what Python 2.7 had, then "counts FUNCTIONS_AS_PYTHON27 FUNCTIONS
// CLASSES_AS_PYTHON27 CLASSES". Python 2.7 itself prints no fault for any name of the table.
const char* const checker = R"(import cPickle, importlib, pickle

PICKLERS = {'pickle0': (pickle, 0), 'pickle2': (pickle, 2), 'cPickle0': (cPickle, 0), 'cPickle2': (cPickle, 2)}


def by_statements(module_name, names):
    """Each name as "import module; module.name" and "from module import name" give it (None where
    they give none); print is a keyword, which no statement names."""
    lines = ['import %s' % module_name, 'found = {}']
    for name in names:
        if name != 'print':
            lines += ['try:', '    dotted = %s.%s' % (module_name, name), 'except AttributeError:', '    dotted = None',
                      'try:', '    from %s import %s as imported' % (module_name, name), 'except ImportError:',
                      '    imported = None', 'found[%r] = dotted, imported' % name]
    space = {}
    exec '\n'.join(lines) in space
    return space['found']


def faults(module_name, name, kind, pickles, statements):
    module = importlib.import_module(module_name)
    if not hasattr(module, name):
        return ['not given']
    value = getattr(module, name)
    found = []
    top = __import__(module_name)
    for part in module_name.split('.')[1:]:
        top = getattr(top, part)
    dotted, imported = statements.get(name, (value, value))
    for path, other in (('import', dotted), ('from ... import', imported), ('__import__', getattr(top, name, None))):
        if other is not value:
            found.append('not the same by ' + path)
    if kind == 'function':
        class NewStyle(object):
            function = value

        class OldStyle:
            function = value
        for cls, what in ((NewStyle, 'a new-style'), (OldStyle, 'an old-style')):
            if cls().function is not value or cls.function is not value:
                found.append('binds as a method of %s class' % what)
    for key in pickles:
        library, protocol = PICKLERS[key]
        try:
            if library.loads(library.dumps(value, protocol)) is not value:
                found.append('%s gives back another object' % key)
        except Exception, error:
            found.append('%s: %s: %s' % (key, type(error).__name__, error))
    return found


def check(module_name, rows):
    statements = by_statements(module_name, [name for name, kind, pickles in rows])
    counts = {'function': [0, 0], 'class': [0, 0]}
    for name, kind, pickles in rows:
        found = faults(module_name, name, kind, pickles.split(), statements)
        counts[kind][1] += 1
        if found:
            print '%s: %s' % (name, '; '.join(found))
        else:
            counts[kind][0] += 1
    print 'counts %d %d %d %d' % tuple(counts['function'] + counts['class'])
)";

struct Counts {
    int functions_as_python27 = 0, functions = 0, classes_as_python27 = 0, classes = 0;
};

class Python2ModuleNamesTest : public MainScriptTest, public testing::WithParamInterface<RecordedModule> {
protected:
    static void TearDownTestSuite()
    {
        std::cout << "Of the names that modules of Python 2.7 held: " << total.functions_as_python27 << " of "
                  << total.functions << " built-in functions and " << total.classes_as_python27 << " of "
                  << total.classes << " classes are what they were there\n";
    }

    static Counts total;
};

Counts Python2ModuleNamesTest::total;

TEST_P(Python2ModuleNamesTest, EachNameIsWhatPython27HadThere)
{
    const RecordedModule& recorded = GetParam();
    std::string rows, expected_faults;
    for (const RecordedName& name : recorded.names) {
        rows += "    ('" + name.name + "', '" + name.kind + "', '" + name.pickles + "'),\n";
        if (!is_given(recorded.module, name.name))
            expected_faults += name.name + ": not given\n";
    }
    CapturedOutput output;
    save("global_script", std::string(checker) + "\ncheck('" + recorded.module + "', [\n" + rows + "])\n");
    output.finish();
    ASSERT_EQ(output.err, "");

    std::string::size_type last_line = output.out.rfind("counts ");
    ASSERT_NE(last_line, std::string::npos) << output.out;
    EXPECT_EQ(output.out.substr(0, last_line), expected_faults);
    Counts counts;
    std::istringstream(output.out.substr(last_line + 7)) >> counts.functions_as_python27 >> counts.functions >>
        counts.classes_as_python27 >> counts.classes;
    total.functions_as_python27 += counts.functions_as_python27;
    total.functions += counts.functions;
    total.classes_as_python27 += counts.classes_as_python27;
    total.classes += counts.classes;
    std::cout << recorded.module << ": " << counts.functions_as_python27 << " of " << counts.functions
              << " built-in functions, " << counts.classes_as_python27 << " of " << counts.classes << " classes\n";
}

INSTANTIATE_TEST_SUITE_P(RecordedWithPython27, Python2ModuleNamesTest, testing::ValuesIn(recorded_modules()),
                         [](const auto& info) {
                             std::string name = info.param.module;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

}  // namespace
