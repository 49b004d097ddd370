#pragma once
#include <string>
#include <string_view>

// The immediate-mode GUI's clipboard text: one process-wide string, empty at start. Main thread.
void SetSystemCopyBuffer(std::string_view text);
std::string GetSystemCopyBuffer();
