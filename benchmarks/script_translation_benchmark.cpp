// What translating the world's Python 2 scripts adds to the game's start: translating a global
// script of 1,000 lines (the translator already made, as a worker makes it while the window
// opens), making the translator, compiling the translated text, which the game does either way,
// and starting the interpreter with the modules of the Python 2 meaning, in a process of its own.
// Each figure has the machine's load of the last minute beside it ("load_1min").
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "benchmarks/machine_load.h"
#include "engine/data/python_bridge.h"

namespace {

// One block of a world script as authors write them: handlers, prints, integer division, dict
// look-ups, text methods, a class and a list comprehension. Each copy gets its own names.
std::string script_block(int number)
{
    const std::string n = std::to_string(number);
    return "# Room " + n + ": what happens there.\n"
           "DOORS_" + n + " = {'Left': (-1, 0), 'Right': (1, 0)}\n"
           "\n"
           "class Counter" + n + ":\n"
           "    def __init__(self, start):\n"
           "        self.count = start\n"
           "        self.names = []\n"
           "\n"
           "    def add(self, name):\n"
           "        if not name in self.names:\n"
           "            self.names.append(name.strip().lower())\n"
           "        self.count += 1\n"
           "        return self.count / 2\n"
           "\n"
           "    def __cmp__(self, other):\n"
           "        return cmp(self.count, other.count)\n"
           "\n"
           "\n"
           "def room_loaded_" + n + "(state):\n"
           "    x, y = room_x(), room_y()\n"
           "    if state == 'Startup':\n"
           "        print 'starting in room %d,%d' % (x, y), x / 2, y % 3\n"
           "    counter = Counter" + n + "(0)\n"
           "    for name in ['Acorn', 'Shell', 'Feather']:\n"
           "        counter.add(name)\n"
           "    found = [item for item in counter.names if item.startswith('a')]\n"
           "    if DOORS_" + n + ".has_key(state):\n"
           "        dx, dy = DOORS_" + n + "[state]\n"
           "    else:\n"
           "        dx, dy = 0, 0\n"
           "    try:\n"
           "        total = (x + dx) / (y + dy)\n"
           "    except ZeroDivisionError, error:\n"
           "        print >>sys.stderr, 'no room', error\n"
           "        total = 0\n"
           "    while total > 10 and x < y:\n"
           "        total -= 1\n"
           "    return found, total, str(total / 3.0)\n"
           "\n"
           "\n"
           "def sprite_item_touched_" + n + "(identifier):\n"
           "    words = identifier.split()\n"
           "    for key, value in DOORS_" + n + ".iteritems():\n"
           "        if key.upper() in words:\n"
           "            print key, value,\n"
           "    print\n"
           "    return len(words) <> 0\n"
           "\n";
}

// A global script of exactly 1,000 lines; the first line differs between runs, so that every run
// translates the text anew instead of finding it in the translator's cache.
std::string world_script(int run)
{
    std::string text = "# A world's global script, run " + std::to_string(run) + ".\nimport sys\n";
    int lines = 2;
    for (int number = 0;; ++number) {
        const std::string block = script_block(number);
        const int block_lines = int(std::count(block.begin(), block.end(), '\n'));
        if (lines + block_lines > 1000)
            break;
        text += block;
        lines += block_lines;
    }
    for (; lines < 1000; ++lines)
        text += "\n";
    return text;
}

PyObject* translation_module()
{
    init_python();
    return PyImport_ImportModule("script_translation");
}

// The translated text of the source (a new reference), or null after printing the error.
PyObject* translate(PyObject* translation, const std::string& source)
{
    PyObject* translated = PyObject_CallMethod(translation, "to_python3", "s#", source.data(),
                                               Py_ssize_t(source.size()));
    if (!translated)
        print_python_error();
    return translated;
}

void BM_TranslateWorldScript1000Lines(benchmark::State& state)
{
    PyObject* translation = translation_module();
    Py_XDECREF(PyObject_CallMethod(translation, "to_python3", "s", ""));  // the translator exists
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string source = world_script(++run);
        state.ResumeTiming();
        PyObject* translated = translate(translation, source);
        if (!translated) {
            state.SkipWithError("the script did not translate");
            break;
        }
        Py_DECREF(translated);
    }
    Py_XDECREF(translation);
    report_machine_load(state);
}
BENCHMARK(BM_TranslateWorldScript1000Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MakeTranslator(benchmark::State& state)
{
    PyObject* translation = translation_module();
    for (auto _ : state)
        Py_XDECREF(PyObject_CallMethod(translation, "_make_refactoring_tool", nullptr));
    Py_XDECREF(translation);
    report_machine_load(state);
}
BENCHMARK(BM_MakeTranslator)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CompileTranslatedWorldScript1000Lines(benchmark::State& state)
{
    PyObject* translation = translation_module();
    PyObject* translated = translate(translation, world_script(0));
    const char* text = translated ? PyUnicode_AsUTF8(translated) : nullptr;
    for (auto _ : state) {
        PyObject* code = text ? Py_CompileString(text, "<script>", Py_file_input) : nullptr;
        if (!code) {
            print_python_error();
            state.SkipWithError("the translated script did not compile");
            break;
        }
        Py_DECREF(code);
    }
    Py_XDECREF(translated);
    Py_XDECREF(translation);
    report_machine_load(state);
}
BENCHMARK(BM_CompileTranslatedWorldScript1000Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// This program run with start_only_argument: it starts the interpreter and ends.
constexpr const char* start_only_argument = "--start-interpreter-only";

void BM_StartInterpreterInItsOwnProcess(benchmark::State& state)
{
    char program[4096] = {};
    if (readlink("/proc/self/exe", program, sizeof program - 1) <= 0) {
        state.SkipWithError("the program's own path is unknown");
        return;
    }
    char* arguments[] = {program, const_cast<char*>(start_only_argument), nullptr};
    double child_cpu_ms = 0;  // the CPU time of the started processes, which a loaded machine stretches less
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the interpreter did not start");
            break;
        }
        for (const timeval& time : {usage.ru_utime, usage.ru_stime})
            child_cpu_ms += time.tv_sec * 1e3 + time.tv_usec / 1e3;
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(child_cpu_ms, benchmark::Counter::kAvgIterations);
    report_machine_load(state);
}
BENCHMARK(BM_StartInterpreterInItsOwnProcess)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], start_only_argument) == 0)
        return init_python() ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
