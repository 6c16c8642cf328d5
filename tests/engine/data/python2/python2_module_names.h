// The built-in functions and classes of the modules that world scripts import, as Python 2.7 held
// them (python2_module_names.txt, embedded by the build; tools/record-python2-module-names records
// it).
#pragma once

#include <string>

const std::string& python2_module_names_text();
