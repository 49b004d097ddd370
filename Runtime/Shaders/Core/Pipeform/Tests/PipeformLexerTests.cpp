/*
 * Runs short texts through the scanner and checks token codes, values, start states, line numbers
 * and messages. ScanAll holds the call order: it sets the error sink in the shared parse context,
 * creates the token string stack, begins the scan, pulls tokens until code 0, then undoes these
 * steps in reverse. Parse context and scanner are shared, so one scan has to end before the next
 * begins.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Shaders/Core/Pipeform/ParseContext.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformLexer.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformTokens.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"

namespace
{
struct ScannedToken
{
    int code;
    int intValue;
    float floatValue;
    std::string text;
};

// Every token of a text, up to the end of the input.
std::vector<ScannedToken> ScanAll(const std::string& text, ShaderErrors* errors = nullptr, int* finalLine = nullptr, int* finalState = nullptr)
{
    Pipeform::GetParseContext().errors = errors;
    Pipeform::CreateTokenStringStack();
    Pipeform::BeginScan(text.data(), text.size());
    std::vector<ScannedToken> tokens;
    // Bounds a scan that never reaches code 0. Tokens past the thousandth would be dropped without
    // a failure here, so test texts must stay shorter.
    for (int guard = 0; guard < 1000; ++guard)
    {
        const int code = Pipeform::NextToken();
        if (code == 0)
            break;
        const Pipeform::TokenValue& value = Pipeform::GetTokenValue();
        ScannedToken token{code, value.intValue, value.floatValue, ""};
        // These codes carry a string held by the token string stack; it is copied first, because
        // the release gives its memory back.
        if (code == kToken_IDENTIFIER || code == kToken_STRING || code == kToken_BRACKETNAME)
        {
            token.text = value.stringValue;
            Pipeform::ReleaseTokenString(value.stringValue);
        }
        tokens.push_back(token);
        // Overwritten after each token, so the caller gets the state that followed the last one; a
        // text without tokens leaves the variable untouched.
        if (finalState != nullptr)
            *finalState = Pipeform::GetScannerStartState();
    }
    if (finalLine != nullptr)
        *finalLine = Pipeform::GetScannerLine();
    Pipeform::EndScan();
    Pipeform::DestroyTokenStringStack();
    Pipeform::GetParseContext().errors = nullptr;
    return tokens;
}

std::vector<int> Codes(const std::vector<ScannedToken>& tokens)
{
    std::vector<int> codes;
    for (const ScannedToken& token : tokens)
        codes.push_back(token.code);
    return codes;
}
}

TEST(PipeformLexer, TokenCodesRunFrom258To359)
{
    EXPECT_EQ(kToken_SHADER, 258);
    EXPECT_EQ(kToken_ZFAILBACK, 343);
    EXPECT_EQ(kToken_IDENTIFIER, 344);
    EXPECT_EQ(kToken_STENCIL_OPERATION, 359);
    EXPECT_STREQ(GetPipeformTokenName(269), "COLORMASK");
    EXPECT_EQ(GetPipeformTokenName(360), nullptr);
}

TEST(PipeformLexer, TokensOfShortTexts)
{
    struct Case
    {
        const char* text;
        std::vector<int> codes;
        std::vector<int> intValues; // for the tokens that carry one, -999 where none is checked
    };
    // Several rows show that context decides how a word is read. Pass is STENCILPASS inside the
    // Stencil braces and PASS again after them, and Zero is stencil operation 1 first, then blend
    // factor 0. Texture Alpha with one space is a single source of value 5, while two spaces give
    // Texture, 1, and a plain identifier. ColorMask RGB is 14 and A is 1, so alpha is the lowest
    // bit and the colours fill the next three.
    const Case cases[] = {
        {"shader SHADER Shader", {258, 258, 258}, {}},
        {"Shader1", {kToken_IDENTIFIER}, {}},
        {"Passes", {kToken_IDENTIFIER}, {}},
        {"ZTest Less Pass", {kToken_ZTEST, kToken_COMPARE_FUNCTION, kToken_PASS}, {-999, 2, -999}},
        {"ColorMask RGB", {269, 353}, {-999, 14}},
        {"ColorMask 0", {269, 353}, {-999, 0}},
        {"ColorMask A", {269, 353}, {-999, 1}},
        {"Stencil { Pass Zero } Pass Zero", {kToken_STENCIL, '{', kToken_STENCILPASS, kToken_STENCIL_OPERATION, '}', kToken_PASS, kToken_BLEND_FACTOR},
         {-999, -999, -999, 1, -999, -999, 0}},
        {"Cull Front Back", {kToken_CULL, kToken_CULL_MODE, kToken_CULL_MODE}, {-999, 1, 2}},
        {"BlendOp RevSub", {kToken_BLENDOP, kToken_BLEND_OPERATION}, {-999, 2}},
        {"Blend OneMinusConstantColor", {kToken_BLEND, kToken_BLEND_FACTOR}, {-999, 0}},
        {"Fog { Mode Exp2 Color Off }", {kToken_FOG, '{', kToken_MODE, kToken_FOG_MODE, kToken_COLOR, kToken_FOG_MODE, '}'}, {-999, -999, -999, 3, -999, 0}},
        {"Fog { Mode Global }", {kToken_FOG, '{', kToken_MODE, kToken_FOG_MODE, '}'}, {-999, -999, -999, -1}},
        {"Bind \"texcoord\" TexCoord7", {kToken_BIND, kToken_STRING, kToken_VERTEX_CHANNEL}, {-999, -999, 11}},
        {"Bind \"color\" Color", {kToken_BIND, kToken_STRING, kToken_VERTEX_CHANNEL}, {-999, -999, 1}},
        {"Bind \"v\" Attr15", {kToken_BIND, kToken_STRING, kToken_VERTEX_CHANNEL}, {-999, -999, 27}},
        {"ColorMaterial x y\n AmbientAndDiffuse", {kToken_COLORMATERIAL, kToken_COLOR_MATERIAL_MODE}, {-999, 2}},
        {"SetTexture [_A] { combine Texture Alpha * Primary Double }",
         {kToken_SETTEXTURE, kToken_BRACKETNAME, '{', kToken_COMBINE, kToken_COMBINE_SOURCE, '*', kToken_COMBINE_SOURCE, kToken_DOUBLE, '}'},
         {-999, -999, -999, -999, 5, -999, 3}},
        {"SetTexture [_A] { combine Texture  Alpha }", {kToken_SETTEXTURE, kToken_BRACKETNAME, '{', kToken_COMBINE, kToken_COMBINE_SOURCE, kToken_IDENTIFIER, '}'},
         {-999, -999, -999, -999, 1}},
        {"2D 3D Cube Rect Any", {357, 357, 357, 357, 357}, {2, 3, 4, 2, 5}},
        {"SetTexture [_A] { TexGen CubeReflect }", {kToken_SETTEXTURE, kToken_BRACKETNAME, '{', kToken_TEXGEN, kToken_TEXGEN_MODE, '}'}, {}},
        {"On True Off False", {kToken_ON, kToken_ON, kToken_OFF, kToken_OFF}, {}},
        {"Float Int", {kToken_FLOAT, kToken_FLOAT}, {}},
        {"= , ( ) * + - ~", {'=', ',', '(', ')', '*', '+', '-', '~'}, {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<ScannedToken> tokens = ScanAll(c.text);
        EXPECT_EQ(Codes(tokens), c.codes) << c.text;
        // EXPECT_EQ lets the test go on after a mismatch, so the token count also bounds the loop;
        // a scan that came out short must not be read past its end.
        for (size_t i = 0; i < c.intValues.size() && i < tokens.size(); ++i)
            if (c.intValues[i] != -999)
            {
                EXPECT_EQ(tokens[i].intValue, c.intValues[i]) << c.text << " token " << i;
            }
    }
}

// Leaving a state takes a fitting value: ZTest Less is back in 0, but ZTest [_Z] stays in 7,
// because the bracket name ends nothing, and a following Cull does not change that.
TEST(PipeformLexer, StartStatesAfterTexts)
{
    struct Case
    {
        const char* text;
        int state;
    };
    // 0 initial, 1 texture stage, 2 fog, 3 colour material, 4 stencil, 5 texgen, 6 bind, 7 comparison, 8 colour mask
    const Case cases[] = {
        {"ZTest Less", 0},       {"ZTest [_Z]", 7},     {"ColorMask [_M]", 8}, {"SetTexture", 1}, {"Fog", 2},
        {"ColorMaterial", 3},    {"Stencil", 4},        {"SetTexture TexGen", 5}, {"Bind", 6}, {"SetTexture [_A] { }", 0},
        {"ZTest [_Z] Cull", 7},  {"_T (\"t\", 2D) = \"white\"", 1},
    };
    for (const Case& c : cases)
    {
        int state = -1;
        ScanAll(c.text, nullptr, nullptr, &state);
        EXPECT_EQ(state, c.state) << c.text;
    }
}

// A sign directly before the digits or the point belongs to the number, so -.5 is one token. 1e3
// stops at 1 and leaves e3 as the second token.
TEST(PipeformLexer, NumbersReadWithoutExponents)
{
    struct Case
    {
        const char* text;
        std::vector<float> numbers;
        size_t tokenCount;
    };
    const Case cases[] = {
        {"-.5", {-0.5f}, 1}, {"1.", {1.0f}, 1}, {"1e3", {1.0f}, 2}, {"12.25", {12.25f}, 1}, {"-3", {-3.0f}, 1}, {"0.1", {0.1f}, 1},
    };
    for (const Case& c : cases)
    {
        const std::vector<ScannedToken> tokens = ScanAll(c.text);
        ASSERT_EQ(tokens.size(), c.tokenCount) << c.text;
        EXPECT_EQ(tokens[0].code, kToken_NUMBER) << c.text;
        EXPECT_FLOAT_EQ(tokens[0].floatValue, c.numbers[0]) << c.text;
    }
}

// Quotes and brackets are stripped from the values. A name may go on with '#', and a bracket name
// may hold spaces, commas, parentheses and dots.
TEST(PipeformLexer, ValuesOfStringsNamesAndBracketNames)
{
    const std::vector<ScannedToken> tokens = ScanAll("\"a b\" _Name#1 [_Color] [My (x, y).z]");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].text, "a b");
    EXPECT_EQ(tokens[1].text, "_Name#1");
    EXPECT_EQ(tokens[2].code, kToken_BRACKETNAME);
    EXPECT_EQ(tokens[2].text, "_Color");
    EXPECT_EQ(tokens[3].text, "My (x, y).z");
}

TEST(PipeformLexer, LinesCountedAcrossBreaksStringsCommentsAndDirectives)
{
    struct Case
    {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"a\nb", 2},        {"a\r\nb", 2},           {"a\n\rb", 2},         {"a\r\rb", 3},           {"\"x\ny\nz\"", 3},
        {"/* a\n b */ c", 2}, {"/* /* */ \n */ x", 2}, {"// x\ny", 2},       {"#LINE 120\nx", 120},   {"#LINE 1 2\nx", 12},
        {"#LINE\nx", 0},    {"#LINE 99999999999999999999\nx", 2147483647},
    };
    for (const Case& c : cases)
    {
        int line = 0;
        ScanAll(c.text, nullptr, &line);
        EXPECT_EQ(line, c.line) << c.text;
    }
}

// The scanner tracks depth. In the last text it goes 1, 2, back to 1 and up to 2 at the star,
// slash, star, then 1 and 0, so Pass lies outside the comment.
TEST(PipeformLexer, NestedCommentsAreOneComment)
{
    EXPECT_EQ(Codes(ScanAll("/* outer /* inner */ still */ Pass")), std::vector<int>({kToken_PASS}));
    EXPECT_EQ(Codes(ScanAll("/* a */ Pass /* b */")), std::vector<int>({kToken_PASS}));
    // Star, slash, star closes one level and opens another.
    EXPECT_EQ(Codes(ScanAll("/* /* a */* b */ */ Pass")), std::vector<int>({kToken_PASS}));
}

// After such a failure the scan ends: the Pass behind the unfinished #warning is not returned,
// while tokens before it are kept. A directive needs both text and a line break after it; the last
// row has the text but no break.
TEST(PipeformLexer, ScannerFailuresBecomeParseErrors)
{
    struct Case
    {
        const char* text;
        const char* message;
        size_t tokensBefore;
    };
    const Case cases[] = {
        {"Pass /* open", "Parse error: Block comment not closed (EOF in comment)", 1},
        {"Pass #warning\nPass", "Parse error: #warning not terminated", 1},
        {"#error   ", "Parse error: #error not terminated", 0},
        {"Pass #warning text without end", "Parse error: #warning not terminated", 1},
    };
    for (const Case& c : cases)
    {
        ShaderErrors errors;
        const std::vector<ScannedToken> tokens = ScanAll(c.text, &errors);
        EXPECT_EQ(tokens.size(), c.tokensBefore) << c.text;
        ASSERT_EQ(errors.GetErrors().size(), 1u) << c.text;
        EXPECT_EQ(errors.GetErrors().begin()->message, c.message);
        EXPECT_FALSE(errors.GetErrors().begin()->warning);
    }
}

TEST(PipeformLexer, WarningAndErrorDirectivesAddMessagesAndGoOn)
{
    ShaderErrors errors;
    const std::vector<ScannedToken> tokens = ScanAll("Pass\n#warning  careful now\nPass\n#error broken\r\nPass", &errors);
    EXPECT_EQ(Codes(tokens), std::vector<int>({kToken_PASS, kToken_PASS, kToken_PASS}));
    ASSERT_EQ(errors.GetErrors().size(), 2u);
    const ShaderErrors::ShaderError& error = *errors.GetErrors().begin();
    EXPECT_EQ(error.message, "broken");
    EXPECT_FALSE(error.warning);
    const ShaderErrors::ShaderError& warning = *std::next(errors.GetErrors().begin());
    EXPECT_EQ(warning.message, "careful now");
    EXPECT_TRUE(warning.warning);
    EXPECT_EQ(warning.line, 2);
}

TEST(PipeformLexer, NulEndsTheInput)
{
    // The length is passed because a bare literal would end at the NUL: 4 + 1 + 4 = 9 bytes.
    const std::string text("Pass\0Pass", 9);
    EXPECT_EQ(Codes(ScanAll(text)), std::vector<int>({kToken_PASS}));
}

TEST(PipeformLexer, TokenStringsPastTheStackUseTheHeap)
{
    const std::string longName(40000, 'x');
    const std::vector<ScannedToken> tokens = ScanAll("\"" + longName + "\" \"" + longName + "\"");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, longName);
    EXPECT_EQ(tokens[1].text, longName);
}
