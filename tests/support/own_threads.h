// The threads of the test's own process, found by the names the game gives them.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// The thread of this process that bears the name, when there is one.
std::optional<pid_t> own_thread_named(const std::string& name);
