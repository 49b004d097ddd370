#pragma once
// The text tests' fonts: copies of DejaVu in a temporary folder that fontconfig reads through a
// generated configuration, served as the platform's font service over the shell's font lookup.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/ObjectModel/ObjectsMadeInScope.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"
#include "Runtime/TextRendering/OSFontService.h"

inline constexpr const char* kSystemDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
// Sans in three styles, Serif only upright (so its bold and italic are synthesised).
inline constexpr const char* kTestFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                                 "DejaVuSerif.ttf"};

std::string GetTestFontFolder();

namespace FontTestService
{
inline TextRenderingPrivate::OSFontRecord ToRecord(const plat::InstalledFont& font)
{
    return TextRenderingPrivate::OSFontRecord{font.postScriptName, font.family, font.style, font.path, font.bold, font.italic};
}
inline TextRenderingPrivate::OSFontRecord Find(const std::string& family, bool bold, bool italic)
{
    plat::InstalledFont font;
    return plat::MatchInstalledFont(family, bold, italic, font) ? ToRecord(font) : TextRenderingPrivate::OSFontRecord();
}
inline std::vector<TextRenderingPrivate::OSFontRecord> Enumerate()
{
    std::vector<TextRenderingPrivate::OSFontRecord> records;
    for (const plat::InstalledFont& font : plat::ListInstalledFonts())
        records.push_back(ToRecord(font));
    return records;
}
inline std::vector<std::string> FallbackNames() { return {"Platform Fallback One", "DejaVu Sans"}; }
}

// A fresh FreeType and name map per test, the test fonts as the system's, a null device that keeps
// uploaded pixels, and every object the test made destroyed afterwards.
class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        m_SavedDevice = GetGfxDeviceUnchecked();
        SetGfxDevice(&m_Device);
        TextRenderingPrivate::SetIOSFontService(&m_TestFonts);
        TextRenderingPrivate::CleanupFreeType();
        TextRenderingPrivate::InitializeFreeType();
        m_Objects = std::make_unique<ObjectsMadeInScope>(Object::kClassID);
        m_PreviousTime = GetManagerFromSlot(kTimeManagerSlot);
        m_Time = static_cast<TimeManager*>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Time->Reset();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
        m_Objects.reset();
        TextRenderingPrivate::SetIOSFontService(nullptr);
        SetGfxDevice(m_SavedDevice);
        gGraphicsCaps = m_SavedCaps;
    }

    // A dynamic font of the families at the size, its texture on the null device.
    Font& MakeDynamicFont(const std::vector<std::string>& names, int size)
    {
        return *Font::CreateDynamicFont(names, size);
    }
    // The font texture's pixels as the device has them.
    std::vector<uint8_t> DevicePixels(Font& font) const
    {
        Texture2D* texture = font.GetTexture2D();
        auto found = m_Device.GetUploadedTextures().find(texture->GetTextureID());
        return found != m_Device.GetUploadedTextures().end() ? found->second.data : std::vector<uint8_t>();
    }
    static std::vector<uint16_t> Utf16(const std::string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }
    static bool Request(Font& font, const std::string& text, int size = 0, int style = 0)
    {
        const std::vector<uint16_t> characters = Utf16(text);
        return font.RequestCharactersInTexture(characters.data(), static_cast<int>(characters.size()),
                                               size == 0 ? font.GetFontSize() : size, 1.0f, style, {});
    }

    NullGfxDevice m_Device;
    GfxDevice* m_SavedDevice = nullptr;
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<ObjectsMadeInScope> m_Objects;
    TextRenderingPrivate::OSFontFunctions m_TestFonts{&FontTestService::Find, &FontTestService::Enumerate, &FontTestService::FallbackNames};
    GameManager* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
};
