#pragma once
#include <fstream>
#include <iterator>
#include <string>

// The text of one of the engine's built-in shaders (ORLEN_BUILTIN_SHADER_DIR names their folder); empty
// when the file cannot be read.
inline std::string ReadBuiltinShaderFile(const char* file)
{
    std::ifstream stream(std::string(ORLEN_BUILTIN_SHADER_DIR) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The text of one of the sample app's shaders, a lit textured surface the shadow tests draw with
// (ORLEN_SAMPLE_APP_SHADER_DIR names their folder); empty when the file cannot be read.
inline std::string ReadSampleAppShaderFile(const char* file)
{
    std::ifstream stream(std::string(ORLEN_SAMPLE_APP_SHADER_DIR) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}
