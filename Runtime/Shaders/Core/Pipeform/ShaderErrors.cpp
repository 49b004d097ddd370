#include "Runtime/Shaders/Core/Pipeform/ShaderErrors.h"
#include <tuple>

bool ShaderErrors::ShaderError::operator<(const ShaderError& other) const
{
    // std::string compares byte-wise, a shorter string first on a common prefix.
    return std::tie(warning, platform, line, platformNumber, message) <
           std::tie(other.warning, other.platform, other.line, other.platformNumber, other.message);
}

void ShaderErrors::Add(const char* message, int line, bool warning)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    m_Errors.insert(std::move(error));
}

void ShaderErrors::ClearParseErrors()
{
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->persistent ? std::next(it) : m_Errors.erase(it);
}

bool ShaderErrors::HasErrors() const
{
    for (const ShaderError& error : m_Errors)
        if (!error.warning)
            return true;
    return false;
}
