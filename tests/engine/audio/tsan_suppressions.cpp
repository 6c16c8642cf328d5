// Linked into the ThreadSanitizer build of the audio tests only. OpenAL Soft is not instrumented:
// its mixer and event threads hand data over through atomics that the sanitizer cannot see, so
// the copies it makes inside the library would be reported as races. Accesses made from the
// library are ignored; accesses of this project's code are all still checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libopenal.so.1\n";
}
