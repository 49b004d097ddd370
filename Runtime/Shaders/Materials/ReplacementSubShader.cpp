/*
 * Chooses the sub-shader to draw with under a replacement shader, by matching one tag value
 * between the two shaders.
 */
#include "Runtime/Shaders/Materials/ReplacementSubShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"

int FindReplacementSubShader(const Shader& shader, const Shader* replacement, int32_t tagID, int32_t materialTagValue)
{
    if (replacement == nullptr)
        return shader.GetActiveSubShaderIndex();
    // A replacement without a tag is used for everything, with its first sub-shader.
    if (tagID < 0)
        return 0;
    int32_t value = materialTagValue;
    // The material's own value wins; the shader's tag is read only when the material has none.
    if (value < 0)
    {
        const Pipeform::ParsedShader* parsed = shader.GetParsedShader();
        value = parsed != nullptr ? parsed->GetTag(tagID, true) : -1;
        if (value < 0)
            return -1;
    }
    return replacement->FindSubShaderWithTag(tagID, value);
}
