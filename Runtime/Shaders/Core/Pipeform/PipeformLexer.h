#pragma once
#include <cstddef>

// The shader-text scanner: one text at a time, state in globals (not reentrant). Its failures
// never end the process: they are reported as parse errors and the scan ends (token 0).
namespace Pipeform
{
struct TokenValue
{
    int intValue = 0;          // enumeration tokens
    float floatValue = 0.0f;   // NUMBER
    char* stringValue = nullptr; // IDENTIFIER, STRING, BRACKETNAME: in the parse's string stack
};

void BeginScan(const char* text, size_t length);
// The next token code (0 at the end of the input); sets the token value and the line.
int NextToken();
void EndScan();
const TokenValue& GetTokenValue();
int GetScannerLine();
// The start state the scanner is in (0 initial; the others in the order of the state table).
int GetScannerStartState();
}
