/*
 * Makes the sample's meshes, textures, light probes, sprite, shaders and tone in memory, from
 * constants and arithmetic or from the engine's built-in makers. The functions share no state, and
 * each object is handed to the caller, who has to keep or destroy it. Sound comes in two halves
 * that must agree: one function makes the WAV bytes, another a clip that only points at a stored
 * range of bytes.
 */
#include "Samples/SampleApp/SampleAssets.h"
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Shaders/Builtin/BuiltinMeshes.h"
#include "Runtime/Shaders/Builtin/BuiltinResourcesWriter.h"
#include "Samples/SampleApp/SampleShaderTexts.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Tools/ContentBuilder/Geometry/LightProbeCells.h"

namespace
{
template<class T>
T* NewSampleAsset()
{
    // The class ID comes from T, which is what makes the static cast below valid. Reset runs only
    // on an object that was made; a failed creation comes back as null.
    Object* object = CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object != nullptr)
        object->Reset();
    return static_cast<T*>(object);
}
} // namespace

Mesh* MakeSampleCubeMesh()
{
    Mesh* mesh = MakeBuiltinCubeMesh();
    mesh->SetName("Cube");
    return mesh;
}

Mesh* MakeSampleSkinnedCubeMesh()
{
    Mesh* mesh = MakeSampleCubeMesh();
    mesh->SetName("Skinned Cube");
    // Sized up front, because ExtractVertices writes through a bare pointer.
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->ExtractVertices(positions.data());
    std::vector<BoneInfluence> influences(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        influences[i].weight[0] = 1.0f;
        // Each vertex follows a single bone at full weight: the upper half Bone1, the rest,
        // including a vertex at height 0, Bone0.
        influences[i].boneIndex[0] = positions[i].y > 0.0f ? 1 : 0;
    }
    mesh->SetBoneWeights(influences.data(), static_cast<uint32_t>(influences.size()));
    // Bone1 rests at the cube's centre in the bind pose: its corners move by its lift alone.
    const Matrix4x4f bindPoses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    mesh->SetBindPoses(bindPoses, 2);
    // The hashes go in by bone index, so Bone0 must come first to match the influences and bind
    // poses. The terminating zero is not part of the hash.
    for (const char* bone : {"Bone0", "Bone1"})
        mesh->GetBoneNameHashes().push_back(CRC32End(CRC32Update(CRC32Begin(), bone, std::strlen(bone))));
    return mesh;
}

Texture2D* MakeSampleCheckerTexture()
{
    using namespace SampleScene;
    Texture2D* texture = NewSampleAsset<Texture2D>();
    texture->SetName("Checker");
    texture->InitTexture(kCheckerSize, kCheckerSize, kTextureFormatRGBA32, kTextureInitMipMaps, 1, -1, 0);
    std::vector<ColorRGBA32> pixels(static_cast<size_t>(kCheckerSize) * kCheckerSize);
    // A whole-number division: kCheckerCells must not exceed kCheckerSize, or the cell would be 0
    // and the divisions below would fail.
    const int cell = kCheckerSize / kCheckerCells;
    for (int y = 0; y < kCheckerSize; ++y)
    {
        for (int x = 0; x < kCheckerSize; ++x)
        {
            // Neighbouring cells differ by one in the sum, so they alternate. With cells of 8
            // pixels, pixel (9, 0) gives 1 + 0, odd and dark, while (9, 8) gives 1 + 1, even and
            // light.
            const unsigned char* colour = ((x / cell + y / cell) % 2 == 0) ? kCheckerLight : kCheckerDark;
            pixels[static_cast<size_t>(y) * kCheckerSize + x] = ColorRGBA32(colour[0], colour[1], colour[2], colour[3]);
        }
    }
    texture->SetAllPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
    // The smaller levels from the first: the player uploads what is stored.
    texture->RebuildMipMap();
    return texture;
}

Texture2D* MakeSampleLightmap()
{
    Texture2D* texture = NewSampleAsset<Texture2D>();
    texture->SetName("Lightmap-0_comp_light");
    // One texel without smaller levels is enough for a uniform colour, whatever the lightmap
    // coordinates are.
    texture->InitTexture(1, 1, kTextureFormatRGBA32, 0, 1, -1, 0);
    const float* color = SampleScene::kLightmapColor;
    texture->SetPixel(0, 0, 0, ColorRGBAf(color[0], color[1], color[2], color[3]));
    return texture;
}

LightProbes* MakeSampleLightProbes()
{
    using namespace SampleScene;
    std::vector<Vector3f> positions;
    // Bits 0, 1 and 2 of the number choose the side in x, y and z: corner 5 (binary 101) lies at
    // +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner)
        positions.push_back(Vector3f(corner & 1 ? kProbeBoxExtent.x : -kProbeBoxExtent.x, corner & 2 ? kProbeBoxExtent.y : -kProbeBoxExtent.y,
                                     corner & 4 ? kProbeBoxExtent.z : -kProbeBoxExtent.z));
    for (const Vector3f& inner : kInnerProbes)
        positions.push_back(inner);
    LightProbeCells cells;
    // Checked before the asset is created, so a failure leaves nothing to destroy.
    if (!BuildLightProbeCells(positions, cells))
        return nullptr;
    LightProbes* probes = NewSampleAsset<LightProbes>();
    probes->SetName("LightProbes");
    // Positions and coefficients are added in step, so one index means the same probe in both, and
    // in the list the cells were built from.
    for (const Vector3f& position : positions)
    {
        probes->m_Data.m_Positions.push_back(position);
        const Vector3f light = ProbeLight(position);
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        // The coefficients lie channel after channel, nine each, so these are entries 0, 9 and 18.
        // Only the constant terms are set: a probe's light is the same from every direction.
        sh.sh[0] = light.x;
        sh.sh[SphericalHarmonicsL2::kCoefficientCount] = light.y;
        sh.sh[2 * SphericalHarmonicsL2::kCoefficientCount] = light.z;
        probes->m_BakedCoefficients.push_back(sh);
    }
    CopyLightProbeCells(cells, probes->m_Data.m_Tetrahedralization.m_Tetrahedra, probes->m_Data.m_Tetrahedralization.m_HullRays);
    return probes;
}

Sprite* MakeSampleSprite(Texture2D& texture, float sizeInUnits)
{
    // The width serves for both directions, so the texture has to be square; sizeInUnits must not
    // be 0.
    const float pixels = float(texture.GetDataWidth());
    const float pixelsPerUnit = pixels / sizeInUnits;
    Sprite* sprite = NewSampleAsset<Sprite>();
    sprite->SetName("Checker Sprite");
    sprite->SetRect(Rectf(0.0f, 0.0f, pixels, pixels));
    sprite->SetOffset(Vector2f(0.0f, 0.0f));
    sprite->SetPixelsToUnits(pixelsPerUnit);
    SpriteRenderData& rd = sprite->GetWritableRenderData();
    rd.texture = PPtr<Texture2D>(&texture);
    rd.textureRect = Rectf(0.0f, 0.0f, pixels, pixels);
    rd.textureRectOffset = Vector2f(0.0f, 0.0f);
    // Texture pixel = position in units x pixels per unit + half the size: the pivot in the middle.
    rd.uvTransform = Vector4f(pixelsPerUnit, 0.5f * pixels, pixelsPerUnit, 0.5f * pixels);
    // For a 64 pixel texture 2 units wide, pixelsPerUnit is 32 and half is 1: the corner at -1
    // maps to -32 + 32 = 0 and the one at 1 to 32 + 32 = 64, the texture's edges.
    const float half = 0.5f * sizeInUnits;
    const Vector3f corners[4] = {{-half, -half, 0.0f}, {half, -half, 0.0f}, {half, half, 0.0f}, {-half, half, 0.0f}};
    for (const Vector3f& corner : corners)
        rd.vertices.push_back(SpriteVertex{corner, Vector2f(0.0f, 0.0f)});
    // Two triangles sharing the diagonal from corner 0 to corner 2, both clockwise with x to the
    // right and y up.
    for (uint16_t index : {0, 2, 1, 0, 3, 2})
        rd.indices.push_back(index);
    return sprite;
}

Shader* MakeSampleShader(const char* fileName)
{
    // The sample's own texts are searched first, so one of them wins over a built-in shader of the
    // same name.
    const char* text = FindSampleShaderText(fileName);
    // The engine's own shaders the sample bundles carry (the script mapper's, the render paths').
    if (text == nullptr)
        return MakeBuiltinShader(fileName);
    Shader* shader = NewSampleAsset<Shader>();
    if (!shader->SetTextAndParse(text))
    {
        PrintfConsole("The shader text %s does not parse\n", fileName);
        // The caller gets only null and could not free the half-made shader itself.
        DestroyObject(shader);
        return nullptr;
    }
    return shader;
}

std::vector<uint8_t> MakeToneWav(int frequency, float seconds, int rate, int16_t peak)
{
    const uint32_t frames = uint32_t(std::lround(double(seconds) * rate));
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> bytes;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's start.
    bytes.reserve(44 + dataBytes);
    auto text = [&](const char* four) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(four[i]));
    };
    // Lowest byte first, as WAV requires: 0x1234 in two bytes is stored as 34 12.
    auto word = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    };
    text("RIFF");
    // The size counts what follows this field, so the header's first 8 bytes are left out: 44 - 8
    // = 36.
    word(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    word(16, 4);
    word(1, 2); // integer PCM
    word(1, 2); // mono
    word(uint32_t(rate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from one 16-bit
    // channel and must change together with it.
    word(uint32_t(rate) * 2, 4);
    word(2, 2);
    word(16, 2);
    text("data");
    word(dataBytes, 4);
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        // Worked out afresh from the frame number, so rounding errors do not add up over the tone.
        // The leading double keeps the whole product out of integer arithmetic.
        const double phase = 2.0 * 3.14159265358979323846 * frequency * frame / rate;
        // The cast to unsigned keeps the bit pattern of negative samples: -1 becomes 0xFFFF.
        word(uint16_t(int16_t(std::lround(peak * std::sin(phase)))), 2);
    }
    return bytes;
}

std::vector<uint8_t> MakeSampleToneWav()
{
    // The peak is about half of the 16-bit range. Length and rate must stay equal to those in
    // MakeSampleToneClip.
    return MakeToneWav(SampleScene::kToneFrequency, 1.0f, SampleScene::kToneRate, 16383);
}

AudioClip* MakeToneClip(const char* name, int rate, float seconds, const char* resource, uint64_t offset, uint64_t size)
{
    AudioClip* clip = NewSampleAsset<AudioClip>();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(name);
    clip->m_Frequency = rate;
    // One channel of 16 bits, matching what MakeToneWav writes.
    clip->m_Channels = 1;
    clip->m_BitsPerSample = 16;
    clip->m_Length = seconds;
    clip->m_LoadType = kAudioClipDecompressOnLoad;
    clip->m_PreloadAudioData = true;
    // The clip holds no samples, only the resource's name and the byte range to read from it.
    clip->m_Resource.m_Source = resource;
    clip->m_Resource.m_Offset = offset;
    clip->m_Resource.m_Size = size;
    return clip;
}

AudioClip* MakeSampleToneClip(uint64_t resourceSize)
{
    return MakeToneClip("Tone", SampleScene::kToneRate, 1.0f, SampleScene::kToneResource, 0, resourceSize);
}
