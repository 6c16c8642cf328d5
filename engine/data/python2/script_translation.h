// The Python sources of the modules that turn the world's Python 2 scripts into Python 3:
// "script_fixer_nodes" (helpers that build syntax nodes), the fixers of "script_fixers_text",
// "script_fixers_operators", "script_fixers_statements" and "script_fixers_exceptions",
// "script_keyword_names" (the names that Python 3 made keywords), and "script_translation", which
// makes the translator from lib2to3 and those fixers. The build embeds their .py files;
// init_python loads them, each after those it imports.
#pragma once

#include <string>

const std::string& script_fixer_nodes_source();
const std::string& script_fixers_text_source();
const std::string& script_fixers_operators_source();
const std::string& script_fixers_statements_source();
const std::string& script_fixers_exceptions_source();
const std::string& script_keyword_names_source();
const std::string& script_translation_source();
