#pragma once
// What the generated scanner's rules call; included at the top of the generated source only.
#include <cstddef>
#include "Runtime/Shaders/Core/Pipeform/ParseContext.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformLexer.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformTokens.h"

namespace Pipeform
{
// The scanner's failures become parse errors: the message is reported and the scan is abandoned
// (the scanner returns to NextToken, which ends the input). Never returns.
[[noreturn]] void PipeformScannerFatalError(const char* message);
// A decimal number without exponent: integer digits in double precision, then the fraction.
float ReadPipeformNumber(const char* text);
int ColorMaskBits(const char* text);
void SetScannerIntValue(int value);
void SetScannerFloatValue(float value);
void SetScannerStringValue(const char* text, size_t length);
void AddScannerLine();
void CountLineFeeds(const char* text, size_t length);
}

#define YY_FATAL_ERROR(message) ::Pipeform::PipeformScannerFatalError(message)
#define PIPEFORM_VALUE(value) ::Pipeform::SetScannerIntValue(value)
#define PIPEFORM_FLOAT_VALUE(value) ::Pipeform::SetScannerFloatValue(value)
#define PIPEFORM_STRING_VALUE(text, length) ::Pipeform::SetScannerStringValue((text), static_cast<size_t>(length))
#define YY_NO_UNISTD_H 1
using namespace Pipeform;

static bool ScanLineDirective();
static bool ScanMessageDirective(bool warning);
static bool ScanBlockComment();
