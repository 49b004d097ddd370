#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat
{
// The head of an HTTP response, read a line at a time as the transport hands the lines over.
// Header blocks of interim and redirect responses come before the final one; each status line
// starts a new block, and only a final block (2xx and above, not a redirect being followed) counts.
class HttpResponseHead
{
public:
    // False when the head is malformed: the transfer stops with GetError().
    bool AddLine(const char* line, size_t length);

    int GetStatusCode() const { return m_StatusCode; }
    const std::string& GetStatusReason() const { return m_StatusReason; }
    // The lines of the current block, as they came.
    const std::string& GetHeaders() const { return m_Headers; }
    // Whether a final block has ended, and its Content-Length (-1: none given).
    bool IsComplete() const { return m_Complete; }
    int64_t GetExpectedLength() const { return m_ExpectedLength; }
    const std::string& GetError() const { return m_Error; }

private:
    std::string m_Headers;
    std::string m_StatusReason;
    std::string m_Error;
    int64_t m_ExpectedLength = -1;
    int64_t m_BlockLength = -1; // Content-Length of the block being read
    bool m_BlockHasLocation = false;
    int m_StatusCode = 0;
    bool m_Complete = false;
};
} // namespace plat
