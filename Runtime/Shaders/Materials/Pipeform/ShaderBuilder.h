#pragma once
#include <cstddef>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Shader;
class ShaderErrors;

namespace Pipeform
{
class ParsedShader;
struct ParserShader;

// The name of the shader parsed last (kept until the next parse): messages and the lookups of
// fallbacks name it, and every new sub-program copies it.
std::string& GetCurrentShaderName();

enum BuildFlags
{
    // The dependency list holds baked dependencies: use them as they are.
    kBuildWithBakedDependencies = 1 << 0,
};

// Parses and builds a shader text. parseResult receives the parse result whenever the parse
// succeeded (the caller deletes it), null otherwise. Null when the text cannot be used.
ParsedShader* ParseShaderText(const char* text, size_t length, dynamic_array<int>& dependencies, int flags,
                              ParserShader*& parseResult, ShaderErrors& errors, int rendererKind, Shader* shaderObject);
ParsedShader* BuildParsedShader(const ParserShader& parsed, dynamic_array<int>& dependencies, int flags, ShaderErrors& errors,
                                Shader* shaderObject);

// The device's program-text test: 0 usable, 1 not for this device, 2 an obsolete format.
int ClassifyProgramText(const char* text);
}
