// The scanner's entry points and raw-character routines; included at the end of the generated
// scanner, where its buffer functions and start states are visible.
#include <climits>
#include <csetjmp>
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"

namespace
{
Pipeform::TokenValue s_PipeformTokenValue;
int s_PipeformLine = 1;
YY_BUFFER_STATE s_PipeformBuffer = nullptr;
// Set once a failure abandoned the scan: every later token is the end of the input.
bool s_PipeformScanAbandoned = false;
// Where a scanner failure returns to. Only the generated scanner's plain C frames lie between
// this point and the failure.
std::jmp_buf s_PipeformScanFailure;

// The raw one-character input of the handlers below: 0 at the end of the input.
int ReadScannerCharacter()
{
    const int c = yyinput();
    return c == EOF ? 0 : c;
}
}

void* pipeformalloc(yy_size_t size) { return ORLEN_MALLOC(kMemShader, size); }
void* pipeformrealloc(void* pointer, yy_size_t size)
{
    return ReallocWithLabel(pointer, size, 16, kMemShader, kAllocateOptionNone, __FILE__, __LINE__);
}
void pipeformfree(void* pointer) { ORLEN_FREE(kMemShader, pointer); }

namespace Pipeform
{
void PipeformScannerFatalError(const char* message)
{
    ReportParseError(message);
    std::longjmp(s_PipeformScanFailure, 1);
}

float ReadPipeformNumber(const char* text)
{
    const char* position = text;
    bool negative = false;
    if (*position == '-' || *position == '+')
        negative = *position++ == '-';
    double value = 0.0;
    while (*position >= '0' && *position <= '9')
        value = value * 10.0 + (*position++ - '0');
    if (*position == '.')
    {
        ++position;
        double weight = 0.1;
        while (*position >= '0' && *position <= '9')
        {
            value += (*position++ - '0') * weight;
            weight *= 0.1;
        }
    }
    return static_cast<float>(negative ? -value : value);
}

int ColorMaskBits(const char* text)
{
    int bits = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        switch (*c)
        {
            case 'R': case 'r': bits |= 8; break;
            case 'G': case 'g': bits |= 4; break;
            case 'B': case 'b': bits |= 2; break;
            case 'A': case 'a': bits |= 1; break;
            default: break;
        }
    }
    return bits;
}

void SetScannerIntValue(int value) { s_PipeformTokenValue.intValue = value; }
void SetScannerFloatValue(float value) { s_PipeformTokenValue.floatValue = value; }
void SetScannerStringValue(const char* text, size_t length) { s_PipeformTokenValue.stringValue = AllocateTokenString(text, length); }
void AddScannerLine()
{
    if (s_PipeformLine < INT_MAX)
        ++s_PipeformLine;
}
void CountLineFeeds(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '\n')
            AddScannerLine();
}

void BeginScan(const char* text, size_t length)
{
    EndScan();
    s_PipeformLine = 1;
    s_PipeformScanAbandoned = false;
    if (setjmp(s_PipeformScanFailure) != 0)
    {
        s_PipeformScanAbandoned = true;
        return;
    }
    s_PipeformBuffer = yy_scan_bytes(text, static_cast<int>(length));
    BEGIN(INITIAL);
}

int NextToken()
{
    if (s_PipeformScanAbandoned || s_PipeformBuffer == nullptr)
        return 0;
    if (setjmp(s_PipeformScanFailure) != 0)
    {
        s_PipeformScanAbandoned = true;
        return 0;
    }
    const int token = yylex();
    if (token == 0)
        s_PipeformScanAbandoned = true;
    return token;
}

void EndScan()
{
    if (s_PipeformBuffer != nullptr)
    {
        yy_delete_buffer(s_PipeformBuffer);
        s_PipeformBuffer = nullptr;
    }
    yylex_destroy();
    s_PipeformTokenValue = TokenValue();
}

const TokenValue& GetTokenValue() { return s_PipeformTokenValue; }
int GetScannerLine() { return s_PipeformLine; }

int GetScannerStartState()
{
    switch (YY_START)
    {
        case S_TEXSTAGE: return 1;
        case S_FOG: return 2;
        case S_COLMAT: return 3;
        case S_STENCIL: return 4;
        case S_TEXGEN: return 5;
        case S_BINDING: return 6;
        case S_COMPARE: return 7;
        case S_COLORMASK: return 8;
        default: return 0;
    }
}
}

// "#LINE": blanks anywhere, then the digits up to the first other character (consumed). The
// number saturates rather than overflowing; digits past the 255th are read but not counted.
static bool ScanLineDirective()
{
    long long value = 0;
    int digits = 0;
    for (;;)
    {
        const int c = ReadScannerCharacter();
        if (c == ' ' || c == '\t')
            continue;
        if (c < '0' || c > '9')
            break;
        if (digits++ < 255 && value < INT_MAX)
            value = value * 10 + (c - '0');
    }
    s_PipeformLine = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    return true;
}

// "#warning" and "#error": the rest of the line is the message.
static bool ScanMessageDirective(bool warning)
{
    const char* unterminated = warning ? "#warning not terminated" : "#error not terminated";
    int c = ReadScannerCharacter();
    while (c == ' ' || c == '\t')
        c = ReadScannerCharacter();
    if (c == 0 || c == '\r' || c == '\n')
    {
        ReportParseError(unterminated);
        s_PipeformScanAbandoned = true;
        return false;
    }
    std::string message;
    while (c != '\r' && c != '\n')
    {
        if (c == 0)
        {
            ReportParseError(unterminated);
            s_PipeformScanAbandoned = true;
            return false;
        }
        message += static_cast<char>(c);
        c = ReadScannerCharacter();
    }
    ReportParseMessage(message.c_str(), warning);
    return true;
}

// "/*" was read: nested comments up to the matching "*/".
static bool ScanBlockComment()
{
    int depth = 1;
    int c = ReadScannerCharacter();
    for (;;)
    {
        if (c == 0)
        {
            ReportParseError("Block comment not closed (EOF in comment)");
            s_PipeformScanAbandoned = true;
            return false;
        }
        if (c == '\n')
        {
            AddScannerLine();
            c = ReadScannerCharacter();
        }
        else if (c == '\r')
        {
            AddScannerLine();
            c = ReadScannerCharacter();
            if (c == '\n')
                c = ReadScannerCharacter();
        }
        else if (c == '*')
        {
            while (c == '*')
                c = ReadScannerCharacter();
            if (c == '/')
            {
                if (--depth == 0)
                    return true;
                c = ReadScannerCharacter();
                if (c == '*')
                {
                    ++depth;
                    c = ReadScannerCharacter();
                }
            }
        }
        else if (c == '/')
        {
            c = ReadScannerCharacter();
            if (c == '*')
            {
                ++depth;
                c = ReadScannerCharacter();
            }
        }
        else
            c = ReadScannerCharacter();
    }
}
