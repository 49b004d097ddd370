/*
 * Holds the state of the parse in progress and hands out temporary copies of token text from a
 * fixed stack, with the heap as fallback. Messages take their line from the scanner and go to the
 * error list in the shared context. Stack strings live between CreateTokenStringStack and
 * DestroyTokenStringStack.
 */
#include "Runtime/Shaders/Core/Pipeform/ParseContext.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformLexer.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"

namespace
{
Pipeform::ParseContext s_ParseContext;
StackAllocator* s_TokenStrings = nullptr;
constexpr size_t kTokenStringStackSize = 32768;
}

namespace Pipeform
{
ParseContext& GetParseContext() { return s_ParseContext; }

void ReportParseMessage(const char* message, bool warning)
{
    // Without an error list, as between parses, the message is dropped.
    if (s_ParseContext.errors != nullptr)
        s_ParseContext.errors->Add(message, GetScannerLine(), warning);
}

void ReportParseError(const char* message) { ReportParseMessage(Format("Parse error: %s", message).c_str(), false); }

char* AllocateTokenString(const char* text, size_t length)
{
    // A text longer than the stack (or a stack already full) takes the heap instead. Blocks are
    // 8-byte aligned: the stack keeps its block header just below each one.
    char* copy = s_TokenStrings != nullptr ? static_cast<char*>(s_TokenStrings->AllocateInBuffer(length + 1, 8)) : nullptr;
    if (copy == nullptr)
        copy = static_cast<char*>(ORLEN_MALLOC(kMemShader, length + 1));
    // The terminator is added separately, so text may point into the middle of a longer buffer.
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void ReleaseTokenString(char* string)
{
    if (string == nullptr)
        return;
    // The stack is asked first, and a block it does not take back goes on to ORLEN_FREE. A stack
    // string must therefore be released before DestroyTokenStringStack runs.
    if (s_TokenStrings != nullptr && s_TokenStrings->DeallocateInBuffer(string))
        return;
    ORLEN_FREE(kMemShader, string);
}

void CreateTokenStringStack()
{
    if (s_TokenStrings == nullptr)
        s_TokenStrings = ORLEN_NEW(StackAllocator, kMemShader)(kTokenStringStackSize, "ALLOC_TEMP_STRINGS", GetMemoryManager());
}

void DestroyTokenStringStack()
{
    ORLEN_DELETE(s_TokenStrings, kMemShader);
    s_TokenStrings = nullptr;
}
}
