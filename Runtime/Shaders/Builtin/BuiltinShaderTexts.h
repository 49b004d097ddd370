#pragma once

// The engine's built-in shader texts, from the text sources in Shaders/ (the build embeds them): the
// text of a file by its name ("Standard.shader"), null for one it lacks.
const char* FindBuiltinShaderText(const char* fileName);
// Every file name, in the build's order, ending with null.
extern const char* const FindBuiltinShaderTextNames[];
