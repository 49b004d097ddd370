/*
 * Writes bytes to the standard error descriptor, looping until all are out.
 */
#include "Platform/Shell/StandardError.h"
#include <cerrno>
#include <unistd.h>

namespace plat
{
void WriteToStandardError(const char* text, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        // Stopping on 0 as well keeps the loop from spinning without progress.
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}
}
