/*
 * Checks which URLs a script can open on the desktop and what the advertising service answers. The
 * fixture replaces the program launcher with a recorder, so no program starts and the tests
 * compare the recorded command lines.
 */
#include <string>
#include <vector>
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
class ShellServiceBindings : public ScriptingBackendTest
{
protected:
    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        // The callback holds this, so TearDown has to remove it before the fixture is destroyed.
        plat::SetProgramLauncherForTesting([this](const std::vector<std::string>& arguments) {
            m_Launched.push_back(arguments);
            return true;
        });
    }
    void TearDown() override { plat::SetProgramLauncherForTesting(nullptr); }

    std::vector<std::vector<std::string>> m_Launched;
};
}

TEST_F(ShellServiceBindings, ScriptsOpenWebAndMailURLsThroughTheDesktopAndNothingElse)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    for (const Case& c : {Case{"https://example.org/a?b=c", true}, Case{"mailto:someone@example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"https://example.org/x; rm -rf ~", false}})
    {
        // Cleared for each case, so a launch left from the case before cannot satisfy or spoil
        // this one.
        m_Launched.clear();
        ScriptingArguments arguments;
        arguments.AddString(c.url);
        CallStatic("ShellServiceCalls", "Open", arguments);
        // An accepted URL reaches xdg-open whole, as a single argument. The last case shows that
        // an https scheme alone does not get a URL opened.
        if (c.opened)
            EXPECT_EQ(m_Launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}})) << c.url;
        else
            EXPECT_TRUE(m_Launched.empty()) << c.url;
    }
    ScriptingArguments none;
    // A null string from a script must launch nothing either.
    none.AddString(nullptr);
    m_Launched.clear();
    CallStatic("ShellServiceCalls", "Open", none);
    EXPECT_TRUE(m_Launched.empty());
}

TEST_F(ShellServiceBindings, TheAdvertisingServiceNeverHasAnAdvertBeforeOrAfterItsSetUp)
{
    EXPECT_EQ(CallStaticForUtf8("ShellServiceCalls", "AdsAnswers"), "can:False|can:False|show:False|show:False");
}
