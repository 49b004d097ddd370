#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

struct ChartIdMap;
namespace Orlen { class Material; }

// A system's albedo and emission, rendered by the GPU with the materials' Meta pass into an
// off-screen target laid out in lightmap space, read back, dilated within charts and halved.
// Main thread.

// One renderer of the system: its instance ID and its scale-offset in the system's lightmap space.
struct MetaDrawEntry
{
    int32_t renderer = 0;
    Vector4f scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f chunkScaleOffset{1.0f, 1.0f, 0.0f, 0.0f}; // not read by the albedo and emission rendering
};

// Control flags of the Meta rendering.
enum MetaControlFlags : uint32_t
{
    kMetaOutputAlbedo = 1,
    kMetaRealtimeEmission = 2,
    kMetaBakedEmission = 4,
    kMetaFirstVertexControl = 8,
};
enum MetaImageKind
{
    kMetaAlbedo = 0,
    kMetaEmission = 1,
};

// "META", the light mode's index among the light modes; −1 without a material or such a pass.
int FindMetaPass(const Orlen::Material* material);
void DrawMetaPass(uint32_t flags, const std::vector<MetaDrawEntry>& entries, int kind);
// width × height RGBA8 texels (red first) into image; false without a render target or read-back.
bool RenderMetaPassImage(int kind, int width, int height, const std::vector<MetaDrawEntry>& entries, uint32_t flags,
                         std::vector<uint8_t>& image);
// Dilation passes (empty texels take the alpha-weighted mean of their non-empty 3 × 3 neighbours
// of the same chart), then 2 × 2 box downsampling passes; the result (width and height halved per
// downsampling) goes to destination. A chart map of another size than the image is not used.
void PostProcessGIImage(const uint8_t* image, int width, int height, int downsamplePasses, int dilationPasses, uint8_t* destination,
                        const ChartIdMap* chartMap);
bool RenderGIAlbedo(int width, int height, const std::vector<MetaDrawEntry>& entries, uint8_t* destination, int downsamplePasses,
                    int dilationPasses, uint32_t flags, bool postProcess, const ChartIdMap* chartMap);
bool RenderGIEmission(int width, int height, const std::vector<MetaDrawEntry>& entries, uint8_t* destination, int downsamplePasses,
                      int dilationPasses, uint32_t flags, bool postProcess, const ChartIdMap* chartMap);

// Renders the system's albedo (and its emission when wanted; zero otherwise) into its store
// record's images; false, the images unchanged, when the realtime GI, the record or a render
// fails. The mode flag asks for the emission of materials marked for baked emission too.
bool FillSystemAlbedoAndEmission(const Hash128& systemGuid, bool emission, bool bakedLightmapsDisabled);
