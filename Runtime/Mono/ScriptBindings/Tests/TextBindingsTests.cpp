#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/OSFontService.h"

namespace
{
TextRenderingPrivate::OSFontRecord ToRecord(const plat::InstalledFont& font)
{
    return TextRenderingPrivate::OSFontRecord{font.postScriptName, font.family, font.style, font.path, font.bold, font.italic};
}

TextRenderingPrivate::OSFontRecord FindInstalled(const std::string& family, bool bold, bool italic)
{
    plat::InstalledFont font;
    return plat::MatchInstalledFont(family, bold, italic, font) ? ToRecord(font) : TextRenderingPrivate::OSFontRecord();
}

std::vector<TextRenderingPrivate::OSFontRecord> EnumerateInstalled()
{
    std::vector<TextRenderingPrivate::OSFontRecord> records;
    for (const plat::InstalledFont& font : plat::ListInstalledFonts())
        records.push_back(ToRecord(font));
    return records;
}

std::vector<std::string> NoFallbacks() { return {}; }

// The managed Font and TextGenerator over the machine's installed fonts (DejaVu, a build
// dependency), as the player's font service would serve them.
class TextBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
        // The font class starts FreeType, as the player's class list does; these tests stop it
        // again, while the statics it reads at its stop are still alive.
        Font::InitializeClass();
        ASSERT_NE(TextRenderingPrivate::GetFreeTypeLibrary(), nullptr);
        m_Previous = TextRenderingPrivate::GetIOSFontService();
        TextRenderingPrivate::SetIOSFontService(&m_InstalledFonts);
    }
    void TearDown() override
    {
        TextRenderingPrivate::SetIOSFontService(m_Previous);
        Font::CleanupClass();
    }

    static std::string RunCase(const char* method) { return RunManagedCaseTable("OrlenTests.Text", "TextCases", method); }

    TextRenderingPrivate::IOSFontService* m_Previous = nullptr;
    TextRenderingPrivate::OSFontFunctions m_InstalledFonts{&FindInstalled, &EnumerateInstalled, &NoFallbacks};
};

TEST_F(TextBindingsTest, FontsCallbacksAndVertexDefaults)
{
    for (const char* method : {"FontsForwardToTheNativeFont", "RebuiltHandlersRunBeforeTheFontsOwnCallback", "VerticesHaveTheirDefaults"})
    {
        LogCapture log;
        EXPECT_EQ(RunCase(method), "") << method << "\n" << log.Console();
    }
}

TEST_F(TextBindingsTest, GeneratorsCacheTheirLastLayoutAndFillListsInPlace)
{
    for (const char* method : {"EqualRequestsAreAnsweredFromTheLastLayout", "ResultListsAreFilledInPlace"})
    {
        LogCapture log;
        EXPECT_EQ(RunCase(method), "") << method;
        EXPECT_TRUE(log.Entries().empty()) << method << "\n" << log.Console();
    }
}

TEST_F(TextBindingsTest, AStaticFontWarnsOnceForSizeAndStyleAndOnceForBestFit)
{
    LogCapture log;
    EXPECT_EQ(RunCase("StaticFontsDropSizeStyleAndBestFit"), "");
    // Once from the direct validation, once from the first Populate; the second is answered from the cache.
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 2) << log.Console();
    EXPECT_EQ(log.Count("Best fit is only supported for dynamic fonts."), 2) << log.Console();
}
} // namespace
