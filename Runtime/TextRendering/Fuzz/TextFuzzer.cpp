// Any text laid out in any font: a UTF-16 string with markup through the text mesh generator (and
// the best-fit population of the scripting generator) in a dynamic font of DejaVu Sans, of a font
// file made of the input or of DejaVu Sans damaged by it, or of a font read from a stored form the
// input makes. Nothing crashes,
// reads past a buffer, writes past the vertex list or leaks.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingClasses.h"

namespace
{
constexpr const char* kEmbeddedFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int SwallowTextFuzzConsole(int, const char*, va_list) { return 0; }

std::vector<char> ReadWholeFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


// A dynamic font whose only face is the embedded file; no installed fonts are asked for.
Font& MakeEmbeddedFont(const std::vector<char>& file, int size)
{
    Font& font = *Font::CreateDynamicFont({}, size);
    font.SetFontData(file.data(), file.size());
    font.SetAscent(0.0f);
    font.LoadFontData();
    font.ResetCachedTexture();
    return font;
}

void DestroyFontWithItsTexture(Font& font)
{
    Texture2D* texture = font.GetTexture2D();
    Orlen::Material* material = font.GetDefaultMaterial();
    DestroyObject(&font);
    if (texture != nullptr)
        DestroyObject(texture);
    if (material != nullptr)
        DestroyObject(material);
}

// The device and the fonts every input may use, made once and destroyed as the process exits.
struct SharedFonts
{
    NullGfxDevice* device = nullptr;
    std::vector<char> dejaVuFile;
    Font* dejaVu = nullptr;
    Font* sample = nullptr;
    StoredObject sampleStored;
};
SharedFonts gSharedFonts;

void DestroySharedFonts()
{
    for (Font* font : {gSharedFonts.dejaVu, gSharedFonts.sample})
        if (font != nullptr)
            DestroyFontWithItsTexture(*font);
    SetGfxDevice(nullptr);
    delete gSharedFonts.device;
    gSharedFonts = SharedFonts();
}

// A bitmap font with every stored field set: glyphs for every fourth printable ASCII character,
// kerning pairs, a grid conversion, a texture and font data.
Font& MakeSampleStoredFont()
{
    // The head of the font file only, so the stored form stays short (it opens no face).
    const std::vector<char> head(gSharedFonts.dejaVuFile.begin(), gSharedFonts.dejaVuFile.begin() + 256);
    Font& font = MakeEmbeddedFont(head, 16);
    std::vector<CharacterInfo> rects;
    for (int character = 32; character < 127; character += 4)
    {
        CharacterInfo info;
        info.index = character;
        info.uv = Rectf(float(character % 16) / 16.0f, float(character / 16) / 8.0f, 1.0f / 16.0f, -1.0f / 8.0f);
        info.vert = Rectf(0.0f, 0.0f, 8.0f, -12.0f);
        info.width = 9.0f;
        info.flipped = (character & 8) == 0;
        rects.push_back(info);
    }
    font.SetConvertCase(0);
    font.SetCharacterRects(std::move(rects));
    font.GetKerningValues()[{'A', 'V'}] = -1.5f;
    font.GetKerningValues()[{'T', 'o'}] = -1.0f;
    font.SetAsciiStartOffset(32);
    font.SetCharacterSpacing(1);
    font.SetCharacterPadding(1);
    return font;
}

// Settings taken from one input byte.
struct LayoutSettings
{
    bool richText;
    bool wrap;
    bool bestFit;
    int alignment;
    int fontStyle;
};

LayoutSettings SettingsOf(uint8_t byte)
{
    return LayoutSettings{(byte & 1) != 0, (byte & 2) != 0, (byte & 4) != 0, (byte >> 3) % 9, (byte >> 5) & 3};
}

// The text as UTF-16 for the mesh generator, its bytes as UTF-8 for the scripting generator.
void LayOut(Font& font, const UTF16String& text, const std::string& utf8, const LayoutSettings& settings)
{
    const Vector2f extents(settings.wrap ? 120.0f : 0.0f, settings.wrap ? 60.0f : 0.0f);
    if (settings.bestFit)
    {
        TextGenerationSettings generation;
        generation.text = utf8;
        generation.font = &font;
        generation.fontSize = 30;
        generation.bestFit = true;
        generation.bestFitMinSize = 4;
        generation.bestFitMaxSize = 40;
        generation.richText = settings.richText;
        generation.fontStyle = settings.fontStyle;
        generation.anchor = settings.alignment;
        generation.extents = Vector2f(120.0f, 60.0f);
        generation.horizontalOverflow = settings.wrap ? 0 : 1;
        NativeTextGenerator generator;
        generator.Populate(generation);
        return;
    }
    // A vertex list shorter than the text now and then, so the cut-off paths run too.
    const int capacity = int(text.GetLength()) * 4 + ((text.GetLength() & 1) != 0 ? -2 : 4);
    dynamic_array<UIVertex> vertices(kMemTempAlloc);
    vertices.resize_initialized(size_t(std::max(capacity, 0)), UIVertex());
    TextMeshGenerator generator(text, font, ColorRGBA32(255, 255, 255, 255), 0, extents, settings.richText,
                                settings.fontStyle, 1.0f, 1.0f, 1.0f, settings.alignment % 3, 4, true, !settings.wrap, vertices);
    generator.Prepare();
    generator.Generate();
    (void)generator.GetTextRect();
}


bool StartText()
{
    RegisterTextRenderingClasses();
    EnsurePersistenceTestEnvironment();
    SetConsoleHook(&SwallowTextFuzzConsole);
    gSharedFonts.device = new NullGfxDevice();
    SetGfxDevice(gSharedFonts.device);
    gGraphicsCaps.maxTextureSize = 2048;
    TextRenderingPrivate::InitializeFreeType();
    gSharedFonts.dejaVuFile = ReadWholeFile(kEmbeddedFontFile);
    if (gSharedFonts.dejaVuFile.empty())
        return false;
    gSharedFonts.dejaVu = &MakeEmbeddedFont(gSharedFonts.dejaVuFile, 16);
    gSharedFonts.sample = &MakeSampleStoredFont();
    gSharedFonts.sampleStored = StoreObject(*gSharedFonts.sample);
    AddTestEnvironmentTeardown(&DestroySharedFonts);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = StartText();
    // [way][settings][text length, 2 bytes][UTF-16 text][the rest: a font file or a stored font].
    // The way's low two bits choose the font; bit 3 damages a valid input with the rest instead of
    // taking the rest whole; bit 4 reads the stored font through its type tree; bits 5-7 the size.
    if (size < 4 || !s_Started)
        return 0;
    const uint8_t way = data[0];
    const LayoutSettings settings = SettingsOf(data[1]);
    const size_t available = (size - 4) / 2;
    const size_t length = std::min<size_t>(size_t(data[2]) | (size_t(data[3]) << 8), available);
    std::vector<uint16_t> units(length);
    for (size_t i = 0; i < length; ++i)
        units[i] = uint16_t(data[4 + 2 * i] | (data[5 + 2 * i] << 8));
    UTF16String text;
    text.Borrow(units.data(), int32_t(length));
    const std::string utf8(reinterpret_cast<const char*>(data + 4), 2 * length);
    const std::vector<uint8_t> rest(data + 4 + 2 * length, data + size);

    switch (way & 3)
    {
        case 0:
            LayOut(*gSharedFonts.dejaVu, text, utf8, settings);
            break;
        case 1:
        {
            // The rest as a font file, or DejaVu Sans with the rest scattered over it.
            std::vector<char> file(rest.begin(), rest.end());
            if (way & 8)
            {
                file = gSharedFonts.dejaVuFile;
                for (size_t i = 0; i < rest.size(); ++i)
                    file[(i * 4099 + rest[i] * 17) % file.size()] ^= char(rest[i]);
            }
            Font& font = MakeEmbeddedFont(file, 8 + (way >> 5) * 3);
            LayOut(font, text, utf8, settings);
            DestroyFontWithItsTexture(font);
            break;
        }
        default:
        {
            // The stream as given, or the sample's stored form with the rest scattered over it.
            const StoredObject& stored = gSharedFonts.sampleStored;
            std::vector<uint8_t> stream = rest;
            if (way & 8)
            {
                stream = stored.bytes;
                for (size_t i = 0; i < rest.size() && !stream.empty(); ++i)
                    stream[(i * 31 + rest[i]) % stream.size()] ^= rest[i];
            }
            Font* font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
            const uint32_t options = kTransferFromSerializedFile;
            if (way & 16)
                ReadStoredObject(*font, stored.tree, stream, options);
            else
                ReadObjectStream<LinearRead>(*font, stream, options);
            font->AwakeAfterLoad(0);
            LayOut(*font, text, utf8, settings);
            DestroyObject(font);
            break;
        }
    }
    return 0;
}
