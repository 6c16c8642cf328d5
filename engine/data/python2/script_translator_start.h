// Making the world scripts' translator on another thread, ahead of the first script.
//
// The translator (lib2to3 with its grammar and the fixers) takes about a tenth of a second to
// make, and the game frame's first tick, which loads the global script, would wait for it. The
// main thread lends the interpreter to a worker that makes it while the main thread does work of
// its own that uses no Python (opening the window), and takes the interpreter back afterwards.
#pragma once

#include <thread>

struct _ts;  // the interpreter's thread state, as Python.h declares it

class ScriptTranslatorStart {
public:
    // Starts the interpreter on this thread unless it runs already, and lends it to a worker that
    // makes the translator. Until finish() this thread must not use Python. Does nothing when the
    // interpreter cannot start.
    ScriptTranslatorStart();
    ~ScriptTranslatorStart() { finish(); }
    ScriptTranslatorStart(const ScriptTranslatorStart&) = delete;
    ScriptTranslatorStart& operator=(const ScriptTranslatorStart&) = delete;

    // Waits for the worker and takes the interpreter back; Python can be used again.
    void finish();

private:
    std::thread worker_;
    _ts* lender_ = nullptr;  // this thread's state while the interpreter is lent
};
