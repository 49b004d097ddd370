#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Shell/UrlOpener.h"

namespace
{
class PlatformUrlOpener : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetProgramLauncherForTesting([this](const std::vector<std::string>& arguments) {
            m_Launched.push_back(arguments);
            return true;
        });
    }
    void TearDown() override { plat::SetProgramLauncherForTesting({}); }
    std::vector<std::vector<std::string>> m_Launched;
};
}

TEST_F(PlatformUrlOpener, OpensOnlyWebAndMailUrlsAsTheOneArgumentOfXdgOpen)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.org/page?q=1", true},
        {"https://example.org", true},
        {"HTTPS://Example.org/a;b", true},
        {"mailto:someone@example.org", true},
        {"https://example.org/$(touch${IFS}x);`id`", true}, // reaches no shell: one plain argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"myapp://open", false},
        {"https://", false},
        {"http:///path", false},
        {"mailto:", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        m_Launched.clear();
        EXPECT_EQ(plat::OpenURL(c.url), c.opens) << c.url;
        if (c.opens)
        {
            ASSERT_EQ(m_Launched.size(), 1u) << c.url;
            EXPECT_EQ(m_Launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        }
        else
        {
            EXPECT_TRUE(m_Launched.empty()) << c.url;
        }
    }
}

TEST_F(PlatformUrlOpener, AnswersWhatTheLauncherAnswered)
{
    plat::SetProgramLauncherForTesting([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(plat::OpenURL("https://example.org"));
}
