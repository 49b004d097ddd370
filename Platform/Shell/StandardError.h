#pragma once
#include <cstddef>

namespace plat
{
// Writes the bytes straight to the process's standard error descriptor, whole (a short write or an
// interrupted call is continued), with no buffer, no lock and no allocation: for reports that must
// be seen when nothing else may work any more, such as the out-of-memory report. Gives up silently
// when the descriptor refuses.
void WriteToStandardError(const char* text, size_t length);
}
