/*
 * Holds one default texture ID per dimension; a dimension outside the table is ignored when
 * setting and gives 0 when reading.
 */
#include "Runtime/Shaders/Core/Textures/DefaultTextures.h"

namespace
{
TextureID s_DefaultTextureIDs[kTexDimAny + 1] = {};
}

TextureID GetDefaultTextureIDForDimension(int32_t dimension)
{
    return dimension >= 0 && dimension <= kTexDimAny ? s_DefaultTextureIDs[dimension] : 0;
}

void SetDefaultTextureIDForDimension(int32_t dimension, TextureID id)
{
    if (dimension >= 0 && dimension <= kTexDimAny)
        s_DefaultTextureIDs[dimension] = id;
}
