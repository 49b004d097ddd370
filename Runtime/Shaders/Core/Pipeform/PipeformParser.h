#pragma once
#include <cstddef>

class ShaderErrors;

namespace Pipeform
{
struct ParserShader;

// Parses the tokens of the current scan into the parse context's result: 0 accepted (messages may
// still have been added), 1 syntax error, 2 parser stack exhausted. The first error ends it.
int Parse();

struct PipeformGrammarShape
{
    int tokenSymbols;
    int nonterminals; // the start symbol included
    int rules;        // the start rule included
    int states;
    int initialStackDepth;
    int maximumStackDepth;
};
PipeformGrammarShape GetPipeformGrammarShape();

// The parse driver: the parse result of a text, or null when the parse failed (the errors say
// why). The caller owns the result.
ParserShader* ParseText(const char* text, size_t length, int rendererKind, ShaderErrors& errors);

// Whether a sub-program written for the named renderer is left out for the renderer kind.
bool RendererFilterSkips(int rendererKind, const char* rendererName);
// The program-name fragments an OpenGL ES device accepts (at most ten; the capabilities set them).
void SetAcceptedGLESProgramFragments(const char* const* fragments, int count);
// The device's own list (its shader targets), each name without the space that ends it.
// Graphics start-up sets it before the first shader is parsed.
void AcceptDeviceGLESProgramFragments();
}
