#include "Platform/Shell/HttpResponseHead.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
bool HttpStartsWithIgnoringCase(const char* text, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    if (length < prefixLength)
        return false;
    for (size_t i = 0; i < prefixLength; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::string HttpTrimmedHeaderValue(const char* text, size_t length)
{
    size_t begin = 0;
    while (begin < length && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    size_t end = length;
    while (end > begin && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text + begin, end - begin);
}
} // namespace

namespace plat
{
bool HttpResponseHead::AddLine(const char* line, size_t length)
{
    if (HttpStartsWithIgnoringCase(line, length, "HTTP/"))
    {
        m_Headers.clear();
        m_Complete = false;
        m_ExpectedLength = -1;
        m_BlockLength = -1;
        m_BlockHasLocation = false;
        const std::string status = HttpTrimmedHeaderValue(line, length);
        const size_t space = status.find(' ');
        m_StatusCode = space == std::string::npos ? 0 : std::atoi(status.c_str() + space + 1);
        const size_t reason = space == std::string::npos ? std::string::npos : status.find(' ', space + 1);
        m_StatusReason = reason == std::string::npos ? std::string() : status.substr(reason + 1);
    }
    m_Headers.append(line, length);
    if (HttpStartsWithIgnoringCase(line, length, "content-length:"))
    {
        // Lengths are handed on as doubles to scripts: beyond 2^53 they would not be exact.
        constexpr int64_t kLargestExactLength = int64_t(1) << 53;
        const std::string value = HttpTrimmedHeaderValue(line + 15, length - 15);
        char* end = nullptr;
        errno = 0;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || end != value.c_str() + value.size() || errno == ERANGE || parsed < 0 || parsed > kLargestExactLength)
        {
            m_Error = "Invalid Content-Length: " + value;
            return false;
        }
        m_BlockLength = parsed;
    }
    else if (HttpStartsWithIgnoringCase(line, length, "location:"))
        m_BlockHasLocation = true;
    const bool blankLine = (length == 2 && line[0] == '\r' && line[1] == '\n') || (length == 1 && line[0] == '\n');
    if (blankLine && m_StatusCode >= 200 && !(m_StatusCode >= 300 && m_StatusCode < 400 && m_BlockHasLocation))
    {
        m_Complete = true;
        m_ExpectedLength = m_BlockLength;
    }
    return true;
}
} // namespace plat
