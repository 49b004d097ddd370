#pragma once
#include <cstddef>

class ShaderErrors;

// What one parse shares between the scanner, the grammar's actions and the driver: the error
// list, the renderer kind and the temporary string stack. Valid while a parse runs.
namespace Pipeform
{
struct ParserShader;

struct ParseContext
{
    ShaderErrors* errors = nullptr;
    ParserShader* result = nullptr;
    int rendererKind = 0;
};
ParseContext& GetParseContext();

// "Parse error: %s" as an error at the scanner's current line.
void ReportParseError(const char* message);
// Adds a message at the scanner's current line.
void ReportParseMessage(const char* message, bool warning);

// Token strings: copies in the parse's 32 KiB "ALLOC_TEMP_STRINGS" stack, or on the heap when the
// stack is full. Released as soon as the rule that consumes the token has copied it.
char* AllocateTokenString(const char* text, size_t length);
void ReleaseTokenString(char* string);
void CreateTokenStringStack();
void DestroyTokenStringStack();
}
