#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"

// The records procedural materials, their textures and the procedural-material service share.

// ProceduralMaterialData::flags.
enum ProceduralMaterialFlags : uint32_t
{
    kProceduralFlagDefaultLoadingBehavior = 0x1, // stored data only: the default of m_LoadingBehavior
    kProceduralFlagAnimated = 0x4,
    kProceduralFlagRebuildTextures = 0x8,
    kProceduralFlagComputeAllOutputs = 0x10,
    kProceduralFlagFixedSizeAndSeed = 0x20,
    kProceduralFlagGenerationRequested = 0x40,
    kProceduralFlagSharedLinkedData = 0x80,
    kProceduralFlagTexturesReset = 0x200,
    kProceduralFlagLinkFailed = 0x800,
    kProceduralFlagReadable = 0x1000,
    kProceduralFlagLinkedInBatch = 0x8000,
    kProceduralFlagOutputsCached = 0x10000,
    kProceduralFlagCacheStale = 0x20000,
};

// m_LoadingBehavior.
enum ProceduralLoadingBehavior : int32_t
{
    kProceduralLoadingNothing = 0,
    kProceduralLoadingGenerate = 1,
    kProceduralLoadingBakeAndKeep = 2,
    kProceduralLoadingBaked = 3,
    kProceduralLoadingCache = 4,
    kProceduralLoadingNothingAndCache = 5,
};
// Behaviours 0 and 5 do not generate at load.
inline bool GeneratesAtLoad(int32_t behavior) { return behavior != kProceduralLoadingNothing && behavior != kProceduralLoadingNothingAndCache; }
inline bool UsesOutputCache(int32_t behavior) { return behavior == kProceduralLoadingCache || behavior == kProceduralLoadingNothingAndCache; }

// SubstanceInput::flags.
enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNeverHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputHint = 0x4,
    kSubstanceInputMustPush = 0x8,
    kSubstanceInputClamp = 0x10,
};

// SubstanceInput::type values with their own handling.
inline constexpr int32_t kSubstanceInputTypeEnumeration = 7;
inline constexpr int32_t kSubstanceInputTypeTexture = 8;

// Kit types (SubstanceInput::internalType): 0 to 3 float vectors of 1 to 4 components, 4 an
// integer, 5 an image, 8 to 10 integer vectors of 2 to 4 components.
inline bool IsIntegerInternalType(int32_t type) { return type == 4 || (type >= 8 && type <= 10); }
int SubstanceInputComponentCount(int32_t internalType);

inline constexpr const char* kOutputSizeInputName = "$outputsize";
inline constexpr const char* kRandomSeedInputName = "$randomseed";
inline constexpr const char* kTimeInputName = "$time";

struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

struct SubstanceInput
{
    std::string name;
    std::string label;
    std::string group;
    std::string visibleIf;
    int32_t type = 0;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0; // the UID in the package
    uint32_t linkedUID = 0;          // runtime only: the UID after linking
    std::vector<std::string> componentLabels;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
    uint32_t flags = 0;
    std::vector<uint32_t> alteredTexturesUID; // a set: ascending, each UID once
    std::vector<SubstanceEnumItem> enumValues;

    void AddAlteredTexture(uint32_t uid)
    {
        auto at = std::lower_bound(alteredTexturesUID.begin(), alteredTexturesUID.end(), uid);
        if (at == alteredTexturesUID.end() || *at != uid)
            alteredTexturesUID.insert(at, uid);
    }
    bool AltersTexture(uint32_t uid) const { return std::binary_search(alteredTexturesUID.begin(), alteredTexturesUID.end(), uid); }

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(label, "label");
        transfer.Transfer(group, "group");
        transfer.Transfer(visibleIf, "visibleIf");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        TransferListField(transfer, componentLabels, "componentLabels", 0);
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        TransferListField(transfer, alteredTexturesUID, "alteredTexturesUID", 0, "set");
        TransferListField(transfer, enumValues, "enumValues", 0);
        if constexpr (Kind::IsReading())
        {
            std::sort(alteredTexturesUID.begin(), alteredTexturesUID.end());
            alteredTexturesUID.erase(std::unique(alteredTexturesUID.begin(), alteredTexturesUID.end()), alteredTexturesUID.end());
        }
    }
};

class ProceduralTexture;

// Texture flags of an output record.
inline constexpr uint32_t kProceduralTextureUploaded = 0x2;
inline constexpr uint32_t kProceduralTextureRebindAfterUpload = 0x4;

// Upload states of a procedural texture.
enum ProceduralUploadState : int32_t
{
    kProceduralUploadNothing = 0,
    kProceduralUploadPlaceholder = 1,
    kProceduralUploadBaked = 3,
    kProceduralUploadGenerated = 4,
};

// One output of a material: kept by its texture and copied into the material's data.
struct ProceduralOutputRecord
{
    int32_t textureInstanceID = 0;
    int32_t type = 0; // the output's channel kind, matched by alpha sources
    uint32_t textureFlags = 0;
    int32_t alphaSource = 0;
    uint32_t selectedUID = 0;
    int32_t storedFormat = 0;
    int32_t format = 0;
    uint8_t alphaSourceIsGrayscale = 1;
    uint8_t alphaSourceIsInverted = 0;
    int32_t mipmaps = 0;
    uint32_t currentUID = 0;
    uint32_t packageUID = 0;
    uint32_t currentAlphaUID = 0;
    uint32_t packageAlphaUID = 0;
    int32_t uploadState = kProceduralUploadNothing;
    uint8_t generatedBefore = 0;
    int32_t previousLightmapFormat = 0;

    // Copies the texture's record (generated-before from its generated width, the previous usage
    // from its m_LightmapFormat); without a texture the record is reset.
    static void FromTexture(ProceduralOutputRecord& record, const ProceduralTexture* texture);

    uint64_t GetTextureUID() const { return uint64_t(packageUID) << 32 | currentUID; }
    void SetTextureUID(uint64_t uid)
    {
        currentUID = uint32_t(uid);
        packageUID = uint32_t(uid >> 32);
    }
    uint64_t GetAlphaSourceUID() const { return uint64_t(packageAlphaUID) << 32 | currentAlphaUID; }
    void SetAlphaSourceUID(uint64_t uid)
    {
        currentAlphaUID = uint32_t(uid);
        packageAlphaUID = uint32_t(uid >> 32);
    }
};

// The stored texture format of a ProceduralOutputFormat: 0 PVRTC RGBA 4 bpp, 1 (RAW) and 3 RGBA32,
// 2 PVRTC RGB 4 bpp.
int ProceduralOutputFormatToTextureFormat(int32_t format);

// A finished output on its way to its texture. The pixels come from OnMalloc and are freed with
// the Substance label. A mip count of 0 means the whole chain of the size.
struct GeneratedImage
{
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t reserved0 = 0;
    uint8_t reserved1 = 0;
    uint8_t mipCount = 0;

    void Free();
};

// The pixels of one image input: what the kit is handed (RGBA8, rows top first).
struct ProceduralImageInput
{
    int32_t textureInstanceID = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    bool HasImage() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height) * 4; }
    void Clear()
    {
        width = height = 0;
        pixels.clear();
        pixels.shrink_to_fit();
    }
};
