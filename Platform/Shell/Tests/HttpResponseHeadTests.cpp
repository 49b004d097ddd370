#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Shell/HttpResponseHead.h"

namespace
{
// Feeds the lines, each with its CRLF; false as soon as one is refused.
bool Feed(plat::HttpResponseHead& head, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
    {
        const std::string withEnd = line + "\r\n";
        if (!head.AddLine(withEnd.data(), withEnd.size()))
            return false;
    }
    return true;
}
} // namespace

TEST(HttpResponseHead, OnlyTheFinalBlockCountsAndEachStatusLineStartsAnew)
{
    const struct
    {
        const char* label;
        std::vector<std::string> lines;
        bool complete;
        int status;
        const char* reason;
        int64_t length;
        const char* headers;
    } cases[] = {
        {"a plain response", {"HTTP/1.1 200 OK", "Content-Length: 12", ""}, true, 200, "OK", 12, "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n"},
        {"no length", {"HTTP/1.1 204 No Content", ""}, true, 204, "No Content", -1, "HTTP/1.1 204 No Content\r\n\r\n"},
        {"an interim block first", {"HTTP/1.1 100 Continue", "", "HTTP/1.1 200 OK", "content-length:  7 ", ""}, true, 200, "OK", 7,
         "HTTP/1.1 200 OK\r\ncontent-length:  7 \r\n\r\n"},
        {"a redirect being followed", {"HTTP/1.1 302 Found", "Location: /b", "Content-Length: 5", ""}, false, 302, "Found", -1,
         "HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Length: 5\r\n\r\n"},
        {"a redirect without a location is final", {"HTTP/1.1 302 Found", ""}, true, 302, "Found", -1, "HTTP/1.1 302 Found\r\n\r\n"},
        {"after the redirect", {"HTTP/1.1 301 Moved", "Location: /b", "", "HTTP/2 404 Not Found", "Content-Length: 3", ""}, true, 404,
         "Not Found", 3, "HTTP/2 404 Not Found\r\nContent-Length: 3\r\n\r\n"},
        {"the largest exact length", {"HTTP/1.1 200 OK", "Content-Length: 9007199254740992", ""}, true, 200, "OK", 9007199254740992,
         "HTTP/1.1 200 OK\r\nContent-Length: 9007199254740992\r\n\r\n"},
        {"a status line without a code", {"HTTP/1.1", ""}, false, 0, "", -1, "HTTP/1.1\r\n\r\n"},
        // A status line after a final block starts a head that is not complete yet.
        {"a block after the final one", {"HTTP/1.1 200 OK", "Content-Length: 4", "", "HTTP/1.1 201 Created"}, false, 201, "Created", -1,
         "HTTP/1.1 201 Created\r\n"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        plat::HttpResponseHead head;
        EXPECT_TRUE(Feed(head, test.lines));
        EXPECT_EQ(head.IsComplete(), test.complete);
        EXPECT_EQ(head.GetStatusCode(), test.status);
        EXPECT_EQ(head.GetStatusReason(), test.reason);
        EXPECT_EQ(head.GetExpectedLength(), test.length);
        EXPECT_EQ(head.GetHeaders(), test.headers);
        EXPECT_EQ(head.GetError(), "");
    }
}

TEST(HttpResponseHead, ALengthThatIsNotAnExactCountIsRefused)
{
    for (const char* value : {"9007199254740993", "99999999999999999999", "-1", "12abc", "", "0x10", "1 2"})
    {
        SCOPED_TRACE(value);
        plat::HttpResponseHead head;
        EXPECT_FALSE(Feed(head, {"HTTP/1.1 200 OK", std::string("Content-Length: ") + value}));
        EXPECT_EQ(head.GetError(), std::string("Invalid Content-Length: ") + value);
        EXPECT_FALSE(head.IsComplete());
    }
}

TEST(HttpResponseHead, TwoLengthsMustAgree)
{
    plat::HttpResponseHead same;
    EXPECT_TRUE(Feed(same, {"HTTP/1.1 200 OK", "Content-Length: 12", "content-length: 12", ""}));
    EXPECT_EQ(same.GetExpectedLength(), 12);
    plat::HttpResponseHead conflicting;
    EXPECT_FALSE(Feed(conflicting, {"HTTP/1.1 200 OK", "Content-Length: 12", "Content-Length: 4000"}));
    EXPECT_EQ(conflicting.GetError(), "Conflicting Content-Length: 12 and 4000");
    // A new block (after a redirect) starts its lengths anew.
    plat::HttpResponseHead redirected;
    EXPECT_TRUE(Feed(redirected, {"HTTP/1.1 301 Moved", "Location: /b", "Content-Length: 3", "", "HTTP/1.1 200 OK", "Content-Length: 9", ""}));
    EXPECT_EQ(redirected.GetExpectedLength(), 9);
}
