// The Python sources of the modules that give the world's Python 2 scripts their old meaning
// under Python 3: "python2_builtin_functions" (the runtime's functions as Python 2's built-in
// functions behaved), "python2_text" (byte strings, and the module string), "python2_unicode"
// (unicode text), "python2_numbers" (division, powers and rounding), "python2_hashing" (hash()),
// "python2_ordering" (the order of values of any types), "python2_ordered_libraries" (heapq, bisect
// and Queue in that order), "python2_random" (the random draws), "python2_special_methods" and
// "python2_classes" (the class statement, old-style classes and how their special methods are
// reached), "python2_messages" and "python2_errors" (errors as Python 2 named, worded and printed
// them), "python2_dropped_modules" (UserDict, new and the other modules that Python 3 dropped),
// "python2_configparser", "python2_sets" and "python2_re" (the modules ConfigParser, sets and re),
// "python2_bytes_libraries", "python2_unpickling", "python2_cpickle", "python2_pickle",
// "python2_json" and "python2_marshal" (the libraries that take and give byte strings),
// "python2_files" (open and file), "python2_stringio" (the modules StringIO and cStringIO),
// "python2_user_sequences" (the modules UserList and UserString),
// "python2_dropped_builtins" (apply, buffer, coerce and the other built-ins that Python 3 dropped
// or changed), "python2_modules" (the Python 2 forms of standard modules) and "python2_builtins"
// (the built-ins a translated script runs with). The build embeds their .py files; init_python
// loads them, each after those it imports, before the translator, but for "python2_stringio" and
// "python2_user_sequences", which python2_modules compiles at a script's first use of their modules.
#pragma once

#include <string>

const std::string& python2_builtin_functions_source();
const std::string& python2_text_source();
const std::string& python2_unicode_source();
const std::string& python2_numbers_source();
const std::string& python2_hashing_source();
const std::string& python2_ordering_source();
const std::string& python2_ordered_libraries_source();
const std::string& python2_random_source();
const std::string& python2_special_methods_source();
const std::string& python2_classes_source();
const std::string& python2_messages_source();
const std::string& python2_errors_source();
const std::string& python2_dropped_modules_source();
const std::string& python2_configparser_source();
const std::string& python2_sets_source();
const std::string& python2_re_source();
const std::string& python2_bytes_libraries_source();
const std::string& python2_files_source();
const std::string& python2_stringio_source();
const std::string& python2_user_sequences_source();
const std::string& python2_unpickling_source();
const std::string& python2_cpickle_source();
const std::string& python2_pickle_source();
const std::string& python2_json_source();
const std::string& python2_marshal_source();
const std::string& python2_dropped_builtins_source();
const std::string& python2_modules_source();
const std::string& python2_builtins_source();
