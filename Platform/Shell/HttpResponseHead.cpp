/*
 * Parses a response head one line per call, carrying its state between calls in the members. A
 * status line resets the block, length and location lines record what the block announces, and the
 * blank line decides whether that block is the final one. Only then does the announced length
 * become the expected length, which reads -1 until that point.
 */
#include "Platform/Shell/HttpResponseHead.h"
#include <cerrno>
#include <cstdlib>
#include "Platform/Shell/HttpText.h"

namespace plat
{
bool HttpResponseHead::AddLine(const char* line, size_t length)
{
    if (StartsWithIgnoringAsciiCase(std::string_view(line, length), "HTTP/"))
    {
        m_Headers.clear();
        m_Complete = false;
        m_ExpectedLength = -1;
        m_BlockLength = -1;
        m_BlockHasLocation = false;
        const std::string status = TrimHeaderValue(std::string_view(line, length));
        const size_t space = status.find(' ');
        // "HTTP/1.1 404 Not Found" gives 404 and "Not Found"; "HTTP/2 200" has no second space, so
        // its reason stays empty.
        m_StatusCode = space == std::string::npos ? 0 : std::atoi(status.c_str() + space + 1);
        const size_t reason = space == std::string::npos ? std::string::npos : status.find(' ', space + 1);
        m_StatusReason = reason == std::string::npos ? std::string() : status.substr(reason + 1);
    }
    m_Headers.append(line, length);
    if (StartsWithIgnoringAsciiCase(std::string_view(line, length), "content-length:"))
    {
        // Lengths are handed on as doubles to scripts: beyond 2^53 they would not be exact.
        constexpr int64_t kLargestExactLength = int64_t(1) << 53;
        const std::string value = TrimHeaderValue(std::string_view(line + 15, length - 15));
        char* end = nullptr;
        errno = 0;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        // The end pointer must reach the value's end, so "12abc" is refused rather than read as
        // 12.
        if (value.empty() || end != value.c_str() + value.size() || errno == ERANGE || parsed < 0 || parsed > kLargestExactLength)
        {
            m_Error = "Invalid Content-Length: " + value;
            return false;
        }
        // A second length that disagrees leaves the body's end to whichever reader guesses.
        if (m_BlockLength >= 0 && m_BlockLength != parsed)
        {
            m_Error = "Conflicting Content-Length: " + std::to_string(m_BlockLength) + " and " + value;
            return false;
        }
        m_BlockLength = parsed;
    }
    else if (StartsWithIgnoringAsciiCase(std::string_view(line, length), "location:"))
        m_BlockHasLocation = true;
    const bool blankLine = (length == 2 && line[0] == '\r' && line[1] == '\n') || (length == 1 && line[0] == '\n');
    // A 302 with a location leaves the head incomplete until the next status line; a 302 without
    // one completes it, as does a 204.
    if (blankLine && m_StatusCode >= 200 && !(m_StatusCode >= 300 && m_StatusCode < 400 && m_BlockHasLocation))
    {
        m_Complete = true;
        m_ExpectedLength = m_BlockLength;
    }
    return true;
}
} // namespace plat
