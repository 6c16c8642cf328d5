// The table of Python 2 snippets with what Python 2.7 printed for each (python2_snippets.txt,
// embedded by the build; tools/record-python2-outputs records the outputs).
#pragma once

#include <string>

const std::string& python2_snippets_text();
