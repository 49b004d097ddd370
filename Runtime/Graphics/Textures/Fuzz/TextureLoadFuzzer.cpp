// Encoded image bytes through the loader, and any bytes as a stored 2D texture, then the pixel
// reads over what came out: every input ends in a texture (or the error picture), never in a
// crash, a read past a store or a leak.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Decoding/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TexturesClasses.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
void ReadEveryWay(Texture2D& texture)
{
    std::vector<ColorRGBA32> pixels(size_t(64) * 64);
    texture.GetPixels32(0, pixels.data(), int(pixels.size()));
    texture.GetPixelBilinear(0, 0.3f, 0.7f);
    ColorRGBAf block[4];
    texture.GetPixels(0, 0, 2, 2, 0, block, 0);
    OwnedImage view(5, 3, kTextureFormatRGBA32);
    if (texture.GetTextureData() != nullptr)
        texture.ExtractImage(view, 0);
    texture.RebuildMipMap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_EnvironmentReady = [] {
        RegisterTexturesClasses();
        EnsurePersistenceTestEnvironment();
        return true;
    }();
    (void)s_EnvironmentReady;
    if (size == 0)
        return 0;
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    // The first byte chooses the way in; the rest is the input.
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1)
    {
        ReadObjectStream<LinearRead>(*texture, bytes);
    }
    else
    {
        LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), false, false);
    }
    ReadEveryWay(*texture);
    DestroyObject(texture);
    // Each input's texture has a new instance ID, so its once-only messages would pile up; an
    // input that leaves memory behind is leak-checked again, which costs more than the input.
    ClearLogMessagesOnce();
    return 0;
}
