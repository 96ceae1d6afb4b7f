#pragma once
// Hands a file or link to the desktop's own program for it. Tests replace
// the desktop by a hook that records the request.
#include <functional>
#include <string>

using ShellOpenHook = std::function<bool(const std::string& target)>;

// A relative path is taken from the current directory. The result says
// whether the desktop accepted the request; callers may ignore it.
bool ShellOpen(const std::string& target);
ShellOpenHook SetShellOpenHook(ShellOpenHook hook);
