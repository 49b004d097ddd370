/*
 * Renders what surfaces reflect and emit into lightmap-space images and stores them as byte texels
 * for the realtime GI. FillSystemAlbedoAndEmission gathers a system's renderers, draws each image
 * at twice the stored size through the materials' meta passes, reads it back, fills gaps around
 * the charts, halves it and copies it into the system's record. Alpha carries coverage along the
 * way: the target is cleared to zero, a texel whose alpha is still zero counts as not reached, and
 * the dilation step depends on this. Drawing replaces shared device state, so the matrices and the
 * wireframe mode are put back afterwards.
 */
#include "Runtime/GI/GIMetaPass.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/GISceneMapping.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
constexpr int kNullDeviceRenderer = 4;
constexpr float kMaxOutputValue = 0.97f;
// Up to this many texels the work buffers stay on the stack: 11 × 11 = 121 does, 12 × 11 = 132
// goes to the heap.
constexpr int kStackImageTexels = 124;

struct MetaProperties
{
    int32_t vertexControl = FastPropertyName::Init("orlen_MetaVertexControl");
    int32_t fragmentControl = FastPropertyName::Init("orlen_MetaFragmentControl");
    int32_t oneOverOutputBoost = FastPropertyName::Init("orlen_OneOverOutputBoost");
    int32_t maxOutputValue = FastPropertyName::Init("orlen_MaxOutputValue");
    int32_t useLinearSpace = FastPropertyName::Init("orlen_UseLinearSpace");
};
const MetaProperties& GetMetaProperties()
{
    static const MetaProperties properties;
    return properties;
}

// Whether an emission draw of the material is wanted by the flags.
bool DrawsEmission(uint32_t flags, uint32_t lightmapFlags)
{
    // The bit of value 4 vetoes both kinds. With only kMetaRealtimeEmission asked for, material
    // flags of 1 draw, while 2 (baked only) and 5 (realtime but black) do not.
    const bool black = (lightmapFlags & 4u) != 0;
    return ((flags & kMetaRealtimeEmission) && (lightmapFlags & 1u) && !black) || ((flags & kMetaBakedEmission) && (lightmapFlags & 2u) && !black);
}

// Texels with alpha are copied; an empty one takes, of its 3 × 3 neighbours inside the image (and
// its chart) with alpha, the alpha-weighted mean colour and the mean alpha. With channels as c / 255
// that is Σ aᵢcᵢ / Σ aᵢ per channel and Σ aᵢ / k for alpha, computed exactly in integers.
void Dilate(const uint8_t* from, uint8_t* to, int width, int height, const ChartIdMap* charts)
{
    // Reading from one buffer and writing to the other keeps texels filled in this pass from
    // feeding their neighbours, so coverage grows by at most one texel per pass.
    std::memcpy(to, from, size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t texel = size_t(y) * size_t(width) + size_t(x);
            if (from[texel * 4 + 3] != 0)
                continue;
            // Without a chart map the comparison below is skipped, and colour may spread between
            // charts.
            const uint32_t chart = charts != nullptr ? charts->values[texel] : 0;
            uint32_t sums[3] = {0, 0, 0}, alphaSum = 0, count = 0;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                {
                    const size_t n = size_t(ny) * size_t(width) + size_t(nx);
                    const uint32_t alpha = from[n * 4 + 3];
                    if (alpha == 0 || (charts != nullptr && charts->values[n] != chart))
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sums[c] += alpha * from[n * 4 + size_t(c)];
                    alphaSum += alpha;
                    ++count;
                }
            // With no usable neighbour the texel stays empty, and the divisions below do not meet
            // a zero divisor.
            if (count == 0)
                continue;
            // Red 200 at alpha 255 and red 100 at alpha 85 give (51000 + 8500) / 340 = 175, with
            // alpha 340 / 2 = 170. Empty neighbours are not in the count, so they do not pull the
            // alpha down.
            for (int c = 0; c < 3; ++c)
                to[texel * 4 + size_t(c)] = uint8_t(sums[c] / alphaSum);
            to[texel * 4 + 3] = uint8_t(alphaSum / count);
        }
}

// In place: output rows are written after the input rows they read.
void Downsample(uint8_t* image, int& width, int& height)
{
    // An odd last column or row is dropped: 5 × 4 becomes 2 × 2. All four channels, alpha
    // included, are plain means rounded down, so 10, 20, 30 and 41 give 101 >> 2 = 25.
    const int halfWidth = width / 2, halfHeight = height / 2;
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < halfHeight; ++y)
    {
        const uint8_t* top = image + size_t(2 * y) * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        uint8_t* out = image + size_t(y) * size_t(halfWidth) * 4;
        for (int x = 0; x < halfWidth; ++x, top += 8, bottom += 8, out += 4)
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((uint32_t(top[c]) + top[c + 4] + bottom[c] + bottom[c + 4]) >> 2);
    }
    width = halfWidth;
    height = halfHeight;
}

bool RenderGIImage(int kind, int width, int height, const std::vector<MetaDrawEntry>& entries, uint8_t* destination, int downsamplePasses,
                   int dilationPasses, uint32_t flags, bool postProcess, const ChartIdMap* chartMap)
{
    std::vector<uint8_t> image;
    if (!RenderMetaPassImage(kind, width, height, entries, flags, image))
        return false;
    // Without post-processing the destination needs room for the full image, with it only for the
    // size left after halving: 64 × 32 and two passes leave 16 × 8 texels.
    if (postProcess)
        PostProcessGIImage(image.data(), width, height, downsamplePasses, dilationPasses, destination, chartMap);
    else
        std::memcpy(destination, image.data(), size_t(width) * size_t(height) * 4);
    return true;
}
} // namespace

int FindMetaPass(const Orlen::Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    const int active = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    if (parsed == nullptr || active < 0 || size_t(active) >= parsed->subShaders.size())
        return -1;
    const Pipeform::SubShader& subShader = *parsed->subShaders[size_t(active)];
    // Searched from the back, so the last meta pass wins when a subshader has several.
    for (int p = subShader.passCount - 1; p >= 0; --p)
        if (subShader.passes[size_t(p)]->state.lightMode == Pipeform::kLightModeMeta)
            return p;
    return -1;
}

void DrawMetaPass(uint32_t flags, const std::vector<MetaDrawEntry>& entries, int kind)
{
    Orlen::Material* defaultMaterial = Orlen::GetDefaultMaterial();
    const int defaultPass = FindMetaPass(defaultMaterial);
    const MetaProperties& names = GetMetaProperties();
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    if (global.properties != nullptr)
    {
        const float boost = GetCurrentGISettingsOrDefaults().m_AlbedoBoost;
        global.properties->SetVector(names.vertexControl, (flags & kMetaFirstVertexControl) ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0));
        // The albedo kind switches the albedo output on even when the flags lack
        // kMetaOutputAlbedo; the emission output depends on the flags alone.
        global.properties->SetVector(names.fragmentControl,
                                     Vector4f((flags & kMetaOutputAlbedo) || kind == kMetaAlbedo ? 1.0f : 0.0f,
                                              (flags & (kMetaRealtimeEmission | kMetaBakedEmission)) ? 1.0f : 0.0f, 0.0f, 0.0f));
        global.properties->SetFloat(names.oneOverOutputBoost, 1.0f / boost);
        global.properties->SetFloat(names.maxOutputValue, kMaxOutputValue);
        global.properties->SetFloat(names.useLinearSpace, GetActiveColorSpace() == kLinearColorSpace ? 1.0f : 0.0f);
    }
    static const int lightmapST = GetBuiltinVectorID("orlen_LightmapST");
    static const int dynamicLightmapST = GetBuiltinVectorID("orlen_DynamicLightmapST");
    GfxDevice& device = GetGfxDevice();
    for (const MetaDrawEntry& entry : entries)
    {
        Object* object = FindInstanceIDInMap(entry.renderer);
        // The exact class test is what makes the cast below valid. Entries whose object is gone or
        // of another class are passed over without failing the image.
        if (object == nullptr || object->GetClassID() != MeshRenderer::kClassID)
            continue;
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(object);
        Mesh* mesh = renderer.GetCachedMesh();
        if (mesh == nullptr || renderer.GetMaterialCount() == 0)
            continue;
        // Both vectors get the same value, so the mesh lands in the same rectangle whichever of
        // them the shader reads.
        if (lightmapST >= 0)
            device.GetBuiltinParamValues().GetVector(lightmapST) = entry.scaleOffset;
        if (dynamicLightmapST >= 0)
            device.GetBuiltinParamValues().GetVector(dynamicLightmapST) = entry.scaleOffset;
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Orlen::Material* material = renderer.GetMaterial(slot).Resolve();
            int pass = FindMetaPass(material);
            // A slot with no material or no meta pass is drawn with the default material, so its
            // surface still takes part. The emission test below then looks at the default
            // material's flags, not the slot's.
            if (material == nullptr || pass < 0)
            {
                material = defaultMaterial;
                pass = defaultPass;
            }
            if (material == nullptr || pass < 0)
            {
                PrintfConsole("GI: material does not have Meta pass, and could not find default material. Object will not be affecting GI.\n");
                continue;
            }
            if (kind == kMetaEmission && !DrawsEmission(flags, material->m_LightmapFlags))
                continue;
            if (const ChannelBindingMap* channels = material->SetPass(pass))
                DrawMeshRaw(*channels, *mesh, renderer.GetSubsetIndex(slot), renderer.GetAdditionalVertexStreams());
        }
    }
}

bool RenderMetaPassImage(int kind, int width, int height, const std::vector<MetaDrawEntry>& entries, uint32_t flags,
                         std::vector<uint8_t>& image)
{
    if (width <= 0 || height <= 0 || !IsGfxDeviceCreated())
        return false;
    image.assign(size_t(width) * size_t(height) * 4, 0);
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    TempTexturePool* pool = GetTempTexturePool();
    RenderTexture* target = pool != nullptr ? pool->GetTemporary(width, height, 0, 0, 0, kind == kMetaEmission ? 1 : 0, 1) : nullptr;
    if (target == nullptr)
    {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    RenderTexture::SetActive(target);
    device.Clear(7, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    // Saved before being replaced, because the device's matrices are shared with whatever renders
    // next; they are put back after the readback.
    const Matrix4x4f world = device.GetWorldMatrix(), view = device.GetViewMatrix(), projection = device.GetProjectionMatrix();
    const bool inverted = device.GetInvertProjectionMatrix();
    Matrix4x4f ortho;
    // Maps the unit square to the whole target, so a vertex that the meta pass places at lightmap
    // coordinate (0.5, 0.5) lands in the centre of the image.
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    device.SetInvertProjectionMatrix(false);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f());
    device.SetWorldMatrix(Matrix4x4f());

    DrawMetaPass(flags, entries, kind);
    // The outline of every triangle once more, so that charts thinner than a texel still cover it.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(true);
    DrawMetaPass(flags, entries, kind);
    device.SetWireframe(wireframe);

    // Has to run while the target is still active and before the pool gets it back.
    ImageReference readback(width, height, width * 4, kImageTextureARGB32, image.data());
    const bool read = device.ReadbackImage(readback, 0, 0, width, height, 0, 0);

    device.SetInvertProjectionMatrix(inverted);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    pool->ReleaseTemporary(target);
    if (beganFrame)
        device.EndFrame();
    // A, R, G, B to R, G, B, A.
    for (size_t i = 0; i < image.size(); i += 4)
        std::rotate(image.begin() + std::ptrdiff_t(i), image.begin() + std::ptrdiff_t(i) + 1, image.begin() + std::ptrdiff_t(i) + 4);
    // Leaves no target of this function active; a caller that goes on drawing sets its own.
    RenderTexture::SetActive(nullptr);
    return read;
}

void PostProcessGIImage(const uint8_t* image, int width, int height, int downsamplePasses, int dilationPasses, uint8_t* destination,
                        const ChartIdMap* chartMap)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    uint8_t stackBuffers[2][kStackImageTexels * 4];
    std::vector<uint8_t> heapBuffers[2];
    uint8_t* buffers[2] = {stackBuffers[0], stackBuffers[1]};
    if (size_t(width) * size_t(height) > size_t(kStackImageTexels))
        for (int b = 0; b < 2; ++b)
        {
            heapBuffers[b].resize(bytes);
            buffers[b] = heapBuffers[b].data();
        }
    std::memcpy(buffers[0], image, bytes);
    if (heapBuffers[1].empty())
        std::memset(buffers[1], 0, bytes);
    // Chart indices are looked up at the image's own texel offsets: a map of another size is not used.
    const bool chartsCover = chartMap != nullptr && chartMap->values != nullptr && chartMap->width == width && chartMap->height == height;
    const ChartIdMap* charts = chartsCover ? chartMap : nullptr;
    // Dilation comes before halving, so texels at a chart's edge are averaged with spread colour
    // instead of the empty black around it. The swap leaves the newest result in buffers[0], where
    // the next pass and the halving read it.
    for (int pass = 0; pass < dilationPasses; ++pass)
    {
        Dilate(buffers[0], buffers[1], width, height, charts);
        std::swap(buffers[0], buffers[1]);
    }
    int w = width, h = height;
    for (int pass = 0; pass < downsamplePasses; ++pass)
        Downsample(buffers[0], w, h);
    std::memcpy(destination, buffers[0], size_t(w) * size_t(h) * 4);
}

bool RenderGIAlbedo(int width, int height, const std::vector<MetaDrawEntry>& entries, uint8_t* destination, int downsamplePasses,
                    int dilationPasses, uint32_t flags, bool postProcess, const ChartIdMap* chartMap)
{
    // Refused before any drawing, with a logged error. As FillSystemAlbedoAndEmission renders
    // albedo first, this also keeps it from reaching the emission step on such a device.
    if (!IsGfxDeviceCreated() || GetGfxDevice().GetRenderer() == kNullDeviceRenderer)
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return RenderGIImage(kMetaAlbedo, width, height, entries, destination, downsamplePasses, dilationPasses, flags, postProcess, chartMap);
}

bool RenderGIEmission(int width, int height, const std::vector<MetaDrawEntry>& entries, uint8_t* destination, int downsamplePasses,
                      int dilationPasses, uint32_t flags, bool postProcess, const ChartIdMap* chartMap)
{
    return RenderGIImage(kMetaEmission, width, height, entries, destination, downsamplePasses, dilationPasses, flags, postProcess, chartMap);
}

bool FillSystemAlbedoAndEmission(const Hash128& systemGuid, bool emission, bool bakedLightmapsDisabled)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    if (manager == nullptr)
        return false;
    RadiosityData* record = manager->GetDataStore().GetSystemData(manager->GetSystemHash(systemGuid));
    int32_t width = 0, height = 0;
    if (record == nullptr || record->GetAlbedoTexels() == nullptr || record->GetEmissiveTexels() == nullptr || !record->GetAlbedoSize(width, height))
        return false;
    std::vector<uint8_t> work(size_t(width) * size_t(height) * 4);

    std::vector<MetaDrawEntry> entries;
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    const int systemIndex = mapping != nullptr ? mapping->FindSystem(systemGuid) : -1;
    // A system the mapping does not know leaves the list empty; the images are then rendered with
    // nothing in them, and the record receives zero texels.
    if (systemIndex >= 0)
    {
        const EnlightenSystemInformation& system = mapping->GetSystems()[size_t(systemIndex)];
        // A system's renderers are a contiguous range of the mapping's list; a range that runs
        // past the end is cut short.
        for (uint32_t i = 0; i < system.rendererSize; ++i)
        {
            const size_t index = size_t(system.rendererIndex) + i;
            if (index >= mapping->GetRenderers().size())
                break;
            const EnlightenRendererInformation& renderer = mapping->GetRenderers()[index];
            MetaDrawEntry entry;
            entry.renderer = renderer.renderer;
            entry.scaleOffset = renderer.dynamicLightmapSTInSystem;
            entries.push_back(entry);
        }
    }
    // Drawn at double size and halved once, which gives back exactly the stored size: a 16 × 8
    // record is drawn at 32 × 16 and returns 16 × 8 texels, the 512 bytes of work. The chart map
    // takes effect only if it has the doubled size.
    if (!RenderGIAlbedo(width * 2, height * 2, entries, work.data(), 1, 1, kMetaOutputAlbedo, true, record->chartMap))
        return false;
    // Albedo is stored before emission is attempted, so a false return further down can still mean
    // that the albedo has changed.
    std::memcpy(record->albedoTexels, work.data(), work.size());
    if (!emission)
    {
        // Clearing is needed so that emission from an earlier fill does not remain in the record.
        std::memset(record->emissiveTexels, 0, work.size());
        return true;
    }
    // With baked lightmaps disabled, materials flagged only for baked emission are drawn here too,
    // so their light is not left out.
    const uint32_t emissionFlags = bakedLightmapsDisabled ? kMetaRealtimeEmission | kMetaBakedEmission : kMetaRealtimeEmission;
    if (!RenderGIEmission(width * 2, height * 2, entries, work.data(), 1, 1, emissionFlags, true, record->chartMap))
        return false;
    std::memcpy(record->emissiveTexels, work.data(), work.size());
    return true;
}
