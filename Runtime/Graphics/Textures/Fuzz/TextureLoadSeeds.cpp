// The seeds of the texture load target. One is kept for the fault it found: a stored PVRTC
// texture of 1024x1024 pixels, whose 2x2 pixel read once decoded the whole level and ran past
// the target's time limit.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TexturesClasses.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The stored texture, behind the first byte that sends the target's input through the stored read.
std::string StoredTextureSeed(int width, int height, TextureFormat format)
{
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    texture->InitTexture(width, height, format, 0, 1, 1, 0);
    if (SharedTextureData* store = texture->GetTextureDataForWriting())
    {
        // Pixel bytes that vary, as a real texture's do.
        uint32_t state = 49;
        for (size_t i = 0; i < store->GetDataSize(); ++i)
        {
            state = state * 1664525u + 1013904223u;
            store->GetData()[i] = static_cast<uint8_t>(state >> 24);
        }
    }
    const std::vector<uint8_t> stream = WriteObjectStream(*texture);
    DestroyObject(texture);
    return std::string(1, '\x01') + std::string(stream.begin(), stream.end());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    RegisterTexturesClasses();
    EnsurePersistenceTestEnvironment();
    const struct
    {
        const char* name;
        int width, height;
        TextureFormat format;
    } seeds[] = {
        {"pvrtc-1024", 1024, 1024, kTextureFormatPVRTC_RGB_4BPP},
        {"rgba32-8", 8, 8, kTextureFormatRGBA32},
    };
    for (const auto& seed : seeds)
    {
        std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
        out << StoredTextureSeed(seed.width, seed.height, seed.format);
        if (!out)
            return 1;
    }
    return 0;
}
