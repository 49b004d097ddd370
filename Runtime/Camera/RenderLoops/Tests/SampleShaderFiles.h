#pragma once
#include <fstream>
#include <iterator>
#include <string>

// The text of one of the sample data's shaders (ORLEN_SAMPLE_SHADER_DIR names their folder); empty
// when the file cannot be read.
inline std::string ReadSampleShaderFile(const char* file)
{
    std::ifstream stream(std::string(ORLEN_SAMPLE_SHADER_DIR) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}
