// Shader text: the engine's scanner and parser over a generated 1 MB text against a plain tokenizer
// (words, numbers, strings and single characters) over the same bytes, in the same run.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Shaders/Core/Pipeform/ParserTypes.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include <cctype>
#include <cstdint>
#include <string>

namespace
{
// The text is built once, on the first call, and the same string is returned afterwards, so both
// benchmarks read the same bytes and neither measures the generation after its loop has started.
const std::string& GeneratedShaderText()
{
    static const std::string text = [] {
        std::string result = "Shader \"Bench/Generated\" {\n Properties {\n";
        for (int i = 0; i < 200; ++i)
            result += "  _Color" + std::to_string(i) + " (\"Colour " + std::to_string(i) + "\", Color) = (1, 0.5, 0.25, 1)\n";
        result += " }\n";
        int pass = 0;
        // The size is tested before a whole SubShader is appended, so the text ends somewhat above
        // 1,048,576 bytes and is never cut inside a block.
        while (result.size() < (1u << 20))
        {
            result += " SubShader { Tags { \"Queue\" = \"Geometry\" } LOD 200\n  Pass { Name \"P" + std::to_string(pass++) +
                      "\" ZWrite Off Blend SrcAlpha OneMinusSrcAlpha Cull [_Cull] ColorMask RGB\n"
                      "   Stencil { Ref 2 Comp Equal Pass Replace }\n"
                      "   Program \"vp\" { SubProgram \"opengl\" { Keywords { \"FOG_EXP\" } Vector 4 [_Color0] Matrix 0 [_M]\n"
                      "    \"attribute vec4 position; // program text\n void main() { gl_Position = position; }\" } }\n"
                      "   SetTexture [_MainTex] { combine texture * primary DOUBLE }\n  }\n }\n";
        }
        return result + " Fallback Off\n}\n";
    }();
    return text;
}

void ParsePipeform(benchmark::State& state)
{
    const std::string& text = GeneratedShaderText();
    for (auto _ : state)
    {
        // A new error list for each parse, so no messages carry over between iterations.
        ShaderErrors errors;
        Pipeform::ParserShader* shader = Pipeform::ParseText(text.data(), text.size(), 0, errors);
        if (shader == nullptr)
            state.SkipWithError("the generated text did not parse");
        // The caller owns the parsed tree. Freeing it is part of the measured time, and deleting
        // null after a failed parse does nothing.
        delete shader;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// A plain tokenizer: counts identifiers, numbers, strings and other characters, skipping blanks.
size_t TokenizePlain(const std::string& text)
{
    size_t tokens = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end)
    {
        // The character functions are undefined for negative values other than EOF, hence the
        // cast.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c))
            ++p;
        else if (std::isalpha(c) || c == '_')
        {
            while (p < end && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_'))
                ++p;
            ++tokens;
        }
        else if (std::isdigit(c))
        {
            // Dots are taken freely, so 0.25 is one token, and so would 1.2.3 be.
            while (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
                ++p;
            ++tokens;
        }
        else if (c == '"')
        {
            ++p;
            // Line breaks are part of the string, so the embedded program text counts as one
            // token. A backslash does not escape a quote, and an unclosed string runs to the end
            // and still counts once.
            while (p < end && *p != '"')
                ++p;
            ++p;
            ++tokens;
        }
        else
        {
            ++p;
            ++tokens;
        }
    }
    return tokens;
}

void TokenizeForComparison(benchmark::State& state)
{
    const std::string& text = GeneratedShaderText();
    for (auto _ : state)
        benchmark::DoNotOptimize(TokenizePlain(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Initialising this constant runs the lambda before main, so both benchmarks are registered by the
// time the runner starts.
const bool s_Registered = [] {
    benchmark::RegisterBenchmark("PipeformParse_1MB/Orlen", ParsePipeform)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PipeformParse_1MB/Floor:PlainTokenizer", TokenizeForComparison)->Unit(benchmark::kMillisecond);
    return true;
}();
}

ORLEN_BENCHMARK_MAIN();
