// Text: the layout of a 16382-character text (the most one layout holds) in a dynamic font whose
// glyphs are in its texture, against a plain FreeType loop over the same characters that looks up
// each glyph index, the kerning from the previous glyph and the advance; and a request of the
// printable ASCII glyphs into an emptied font texture (render, pack, upload), against bare
// FT_Load_Char rendering of the same characters at the same size.
#include "Benchmarks/Common/RatioReporter.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingClasses.h"

namespace
{
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFontSize = 16;

// Words of mixed lengths over the printable ASCII range with spaces and line breaks.
std::string BenchmarkText(int length)
{
    std::string text;
    text.reserve(size_t(length));
    for (int i = 0; int(text.size()) < length; ++i)
    {
        const char character = char(33 + (i * 37) % 94);
        text += (i % 7 == 6) ? ' ' : (i % 97 == 96) ? '\n' : character;
    }
    return text;
}

std::string PrintableAscii()
{
    std::string characters;
    for (char c = 32; c < 127; ++c)
        characters += c;
    return characters;
}

struct TextBench
{
    NullGfxDevice device;
    std::vector<char> file;
    Font* font = nullptr;
    FT_Library peerLibrary = nullptr;
    FT_Face peerFace = nullptr;

    TextBench()
    {
        RegisterTextRenderingClasses();
        EnsurePersistenceTestEnvironment();
        SetGfxDevice(&device);
        gGraphicsCaps.maxTextureSize = 4096;
        TextRenderingPrivate::InitializeFreeType();
        std::ifstream in(kFontFile, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.empty())
            return;
        // A dynamic font whose only face is the file: no installed fonts are looked up.
        font = Font::CreateDynamicFont({}, kFontSize);
        font->SetFontData(file.data(), file.size());
        font->SetAscent(0.0f);
        font->LoadFontData();
        font->ResetCachedTexture();
        // The peer opens its own face on the same bytes at the same size.
        if (FT_Init_FreeType(&peerLibrary) != 0 ||
            FT_New_Memory_Face(peerLibrary, reinterpret_cast<const FT_Byte*>(file.data()), FT_Long(file.size()), 0, &peerFace) != 0 ||
            FT_Set_Pixel_Sizes(peerFace, 0, kFontSize) != 0)
            peerFace = nullptr;
    }
    bool Ready() const { return font != nullptr && peerFace != nullptr; }
};

TextBench& Bench()
{
    static TextBench bench;
    return bench;
}

void LayOutLongText(benchmark::State& state)
{
    TextBench& bench = Bench();
    if (!bench.Ready())
    {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    const UTF16String text(BenchmarkText(TextMeshGenerator::kMaxCharacters).c_str());
    dynamic_array<UIVertex> vertices(kMemTempAlloc);
    vertices.resize_initialized(size_t(text.GetLength()) * 4 + 4, UIVertex());
    int lines = 0;
    for (auto _ : state)
    {
        TextMeshGenerator generator(text, *bench.font, ColorRGBA32(255, 255, 255, 255), 0, Vector2f(800.0f, 0.0f), false, 0,
                                    1.0f, 1.0f, 1.0f, 0, 4, true, true, vertices);
        generator.Prepare();
        generator.Generate();
        lines = int(generator.GetLineStarts().size());
        benchmark::DoNotOptimize(vertices.data());
    }
    if (lines < 2)
        state.SkipWithError("the text did not wrap");
    state.SetItemsProcessed(int64_t(state.iterations()) * text.GetLength());
}

void FreeTypeLayoutLoop(benchmark::State& state)
{
    TextBench& bench = Bench();
    if (!bench.Ready())
    {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    const std::string text = BenchmarkText(TextMeshGenerator::kMaxCharacters);
    for (auto _ : state)
    {
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (unsigned char character : text)
        {
            const FT_UInt glyph = FT_Get_Char_Index(bench.peerFace, character);
            if (previous != 0 && glyph != 0)
            {
                FT_Vector kerning;
                if (FT_Get_Kerning(bench.peerFace, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0)
                    pen += kerning.x;
            }
            // The unscaled advance from the metrics table, scaled here: no outline is loaded.
            FT_Fixed advance = 0;
            FT_Get_Advance(bench.peerFace, glyph, FT_LOAD_NO_SCALE, &advance);
            pen += FT_MulFix(advance, bench.peerFace->size->metrics.x_scale);
            previous = glyph;
        }
        benchmark::DoNotOptimize(pen);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RequestGlyphs(benchmark::State& state)
{
    TextBench& bench = Bench();
    if (!bench.Ready())
    {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    const std::string ascii = PrintableAscii();
    const std::vector<uint16_t> characters(ascii.begin(), ascii.end());
    bool requested = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.font->ResetCachedTexture();
        state.ResumeTiming();
        requested = bench.font->RequestCharactersInTexture(characters.data(), int(characters.size()), kFontSize, 1.0f, 0, {}) &&
                    requested;
    }
    if (!requested || !bench.font->HasCharacterInTexture('A', kFontSize, 0))
        state.SkipWithError("the glyphs were not put into the texture");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(characters.size()));
}

void FreeTypeLoadChar(benchmark::State& state)
{
    TextBench& bench = Bench();
    if (!bench.Ready())
    {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    const std::string ascii = PrintableAscii();
    for (auto _ : state)
    {
        // The same timer pause as the engine's side takes, so both pay for it.
        state.PauseTiming();
        state.ResumeTiming();
        for (unsigned char character : ascii)
        {
            FT_Load_Char(bench.peerFace, character, FT_LOAD_RENDER);
            benchmark::DoNotOptimize(bench.peerFace->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ascii.size()));
}
} // namespace

BENCHMARK(LayOutLongText)->Name("TextLayout16382Characters/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(FreeTypeLayoutLoop)->Name("TextLayout16382Characters/Peer:FreeType index+kerning+advance")->Unit(benchmark::kMicrosecond);
BENCHMARK(RequestGlyphs)->Name("TextRequestAsciiGlyphs/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(FreeTypeLoadChar)->Name("TextRequestAsciiGlyphs/Peer:FT_Load_Char")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
