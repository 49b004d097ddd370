/*
 * Turns one GI system's data into a texture for viewing and draws it in a corner of the screen,
 * with a mesh's lightmap layout over it if asked. CreateGIDebugTexture takes the size from
 * GetGIDebugTextureSize and the texels either from the manager's atlas or, for albedo, emission
 * and input lighting, from FillGIDebugTexels. GetGIDebugTextureIdentity gives a hash that changes
 * with the data's version, by which a caller can tell that a texture is out of date. The drawing
 * functions share three materials whose properties persist between draws, so each sets what it
 * needs, and they put back the matrices and viewport they change.
 */
#include "Runtime/GI/GIDebugTextures.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/GISceneMapping.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
const ColorRGBAf kFrameColour(1.0f, 1.0f, 1.0f, 1.0f);
// Used when the scale is 0 or less, that is, when the texture is drawn at its own pixel size.
const ColorRGBAf kUnscaledFrameColour(242.0f / 255.0f, 184.0f / 255.0f, 68.0f / 255.0f, 1.0f);
// Shared by the mesh layout lines and the bounds box; the alpha of 95 / 255, about 0.37, counts
// only where the material blends.
const ColorRGBAf kLineColour(125.0f / 255.0f, 176.0f / 255.0f, 250.0f / 255.0f, 95.0f / 255.0f);

// The store is keyed by the manager's system hash, not by the GUID callers hold, so the GUID is
// translated first. Null without a manager or a record; the store keeps ownership.
RadiosityData* SystemData(const Hash128& guid)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    return manager != nullptr ? manager->GetDataStore().GetSystemData(manager->GetSystemHash(guid)) : nullptr;
}

// The three debug materials, made once and kept.
struct GIDebugMaterials
{
    Orlen::Material* texture = nullptr;
    Orlen::Material* colour = nullptr;
    Orlen::Material* uvs = nullptr;
};
// A slot is filled once. If the mapper or a shader is not there yet, the slot stays null and the
// next call tries again, so callers must test each material before using it.
const GIDebugMaterials& GetGIDebugMaterials()
{
    static GIDebugMaterials materials;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    auto make = [mapper](Orlen::Material*& slot, const char* name) {
        if (slot != nullptr || mapper == nullptr)
            return;
        if (Shader* shader = mapper->FindShader(name))
            slot = Orlen::Material::CreateMaterial(shader, kGITextureHideFlags);
    };
    make(materials.texture, "Hidden/GIDebug/TextureUV");
    make(materials.colour, "Unlit/Color");
    make(materials.uvs, "Hidden/GIDebug/UV1sAsPositions");
    return materials;
}

// Both vectors get the same value, so a shader may read either one. The IDs are looked up once,
// and a negative ID is skipped because it would index outside the parameter values.
void SetLightmapVectors(GfxDevice& device, const Vector4f& scaleOffset)
{
    static const int lightmapST = GetBuiltinVectorID("orlen_LightmapST");
    static const int dynamicLightmapST = GetBuiltinVectorID("orlen_DynamicLightmapST");
    if (lightmapST >= 0)
        device.GetBuiltinParamValues().GetVector(lightmapST) = scaleOffset;
    if (dynamicLightmapST >= 0)
        device.GetBuiltinParamValues().GetVector(dynamicLightmapST) = scaleOffset;
}

// A unit quad, texture coordinates equal to positions, into the viewport rectangle.
void DrawUnitQuad(GfxDevice& device, Orlen::Material& material, const RectInt& viewport)
{
    // The viewport stays changed on return, even when the pass cannot be set. DrawGIDebugTexture
    // relies on this for the mesh lines and restores the viewport at its end.
    device.SetViewport(viewport);
    const ChannelBindingMap* channels = material.SetPass(0);
    if (channels == nullptr)
        return;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

// The first system of a terrain's chunk group, and the group's chunk counts.
bool TerrainChunkGroup(const Hash128& guid, int& chunksX, int& chunksY)
{
    // True only with a mapping and at least one chunk each way, so callers may then use the
    // mapping without a test and multiply sizes by the counts.
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    return mapping != nullptr && mapping->GetTerrainChunkCounts(guid, chunksX, chunksY) && chunksX > 0 && chunksY > 0;
}
} // namespace

// Starts from the system's GUID and mixes in the type, so two views of one system differ.
Hash128 GetGIDebugTextureIdentity(const Hash128& systemGuid, int32_t type)
{
    Hash128 identity = systemGuid;
    identity.AppendValue(type);
    const EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    if (manager == nullptr)
        return identity;
    // The images change at run time while GUID and type stay the same, so the matching version
    // goes into the hash: the albedo version for albedo and emission, the output version for the
    // three lighting types. Other types depend on GUID and type alone.
    if (type == kGIDebugAlbedo || type == kGIDebugEmission)
        identity.AppendValue(manager->GetAlbedoVersion());
    else if (type == kGIDebugIrradiance || type == kGIDebugDirectionality || type == kGIDebugInputLighting)
        identity.AppendValue(manager->GetOutputTextureVersion());
    return identity;
}

// Only reports on data that is there: a missing record, image or workspace answers false, and so
// does a type without a case.
bool GetGIDebugTextureSize(const Hash128& systemGuid, int32_t type, int32_t& width, int32_t& height)
{
    RadiosityData* data = SystemData(systemGuid);
    if (data == nullptr)
        return false;
    switch (type)
    {
    case kGIDebugAlbedo:
        // The field is read directly, as GetAlbedoTexels would allocate the image just to answer a
        // question about its size.
        return data->albedoTexels != nullptr && data->GetAlbedoSize(width, height);
    case kGIDebugEmission:
        return data->emissiveTexels != nullptr && data->GetAlbedoSize(width, height);
    case kGIDebugNone:
    case kGIDebugIrradiance:
    case kGIDebugDirectionality:
        return data->GetOutputSize(width, height);
    case kGIDebugInputLighting:
    {
        const int32_t n = data->inputWorkspace != nullptr ? Enlighten::GetNumberOfPointsInInputWorkspace(*data->inputWorkspace) : -1;
        if (n <= 0)
            return false;
        // Lays the points out in a nearly square grid with room for all of them: 10 points give
        // width 3 and height 10 / 3 + 1 = 4, so 12 texels. The added row covers the remainder of
        // the division; for 9 points it is a whole spare row.
        width = std::max(1, int32_t(std::sqrt(double(n))));
        height = n / width + 1;
        return true;
    }
    default:
        return false;
    }
}

// Appends to out without clearing it, so a caller that wants only this system's points passes an
// empty vector. A workspace without points still answers true.
bool CopyInputLightingDebugPoints(const Hash128& systemGuid, std::vector<GIDebugPoint>& out)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    Enlighten::MultithreadCpuUpdateManager* kit = manager != nullptr ? manager->GetUpdateManager() : nullptr;
    RadiosityData* data = SystemData(systemGuid);
    if (kit == nullptr || data == nullptr || data->inputWorkspace == nullptr)
        return false;
    float* lighting = nullptr;
    // The command carries the address of the local lighting pointer, which the worker fills in.
    // Flush must therefore come before the pointer is read and before this function returns.
    kit->GetWorker().EnqueueCommand(Enlighten::WorkerFunctionParameterCommand<Enlighten::CopyInputLightingBufferInfo, Enlighten::UpdateWorker>(
        &Enlighten::UpdateWorker::CopyInputLightingBuffer, Enlighten::CopyInputLightingBufferInfo{ToGeoGuid(systemGuid), &lighting}));
    kit->Flush();
    const int32_t n = Enlighten::GetNumberOfPointsInInputWorkspace(*data->inputWorkspace);
    for (int32_t i = 0; i < n; ++i)
    {
        GIDebugPoint point{};
        Enlighten::GetInputWorkspaceDebugPoint(*data->inputWorkspace, point.point, i);
        Enlighten::GetInputWorkspaceLitDebugPoint(*data->inputWorkspace, point.point, i, lighting);
        std::copy(std::begin(point.point.litColour), std::end(point.point.litColour), point.lit);
        out.push_back(point);
    }
    // The worker's copy of the lighting belongs to this function once it is delivered, and it
    // comes from the kit's allocator.
    Geo::AlignedFree(lighting);
    return true;
}

// Writes at most count texels. Albedo and emission leave any surplus of the destination untouched,
// while input lighting clears it all first. Irradiance and directionality answer false here
// because CreateGIDebugTexture reads them from the atlas.
bool FillGIDebugTexels(const Hash128& systemGuid, int32_t type, ColorRGBA32* destination, int32_t count)
{
    if (type == kGIDebugAlbedo || type == kGIDebugEmission)
    {
        RadiosityData* data = SystemData(systemGuid);
        int32_t width = 0, height = 0;
        const uint8_t* texels = data == nullptr ? nullptr : type == kGIDebugAlbedo ? data->albedoTexels : data->emissiveTexels;
        if (texels == nullptr || !data->GetAlbedoSize(width, height))
            return false;
        // Copies bytes, four per texel; the smaller of the two counts keeps it inside both
        // buffers.
        std::copy(texels, texels + size_t(std::min(count, width * height)) * 4, reinterpret_cast<uint8_t*>(destination));
        return true;
    }
    if (type == kGIDebugInputLighting)
    {
        std::vector<GIDebugPoint> points;
        if (!CopyInputLightingDebugPoints(systemGuid, points))
            return false;
        std::fill(destination, destination + count, ColorRGBA32(0, 0, 0, 0));
        // Points get alpha 1, which sets them apart from the cleared texels behind them: with 10
        // points in a 3 × 4 grid the last two stay 0, 0, 0, 0.
        for (size_t i = 0; i < points.size() && int32_t(i) < count; ++i)
            destination[i] = ToColorRGBA32(ColorRGBAf(points[i].lit[0], points[i].lit[1], points[i].lit[2], 1.0f));
        return true;
    }
    return false;
}

// Answers null as soon as a piece is missing, so a partly filled texture is never returned.
// Nothing here keeps the new texture; holding on to it is up to the caller.
Texture2D* CreateGIDebugTexture(const Hash128& systemGuid, int32_t type)
{
    int32_t width = 0, height = 0;
    const GISystemPlacement placement = FindSystemPlacement(systemGuid);
    const EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    if (manager == nullptr || placement.system == nullptr || !GetGIDebugTextureSize(systemGuid, type, width, height))
        return nullptr;
    int chunksX = 0, chunksY = 0;
    const bool terrain = TerrainChunkGroup(systemGuid, chunksX, chunksY);
    std::vector<ColorRGBA32> texels;
    if (type == kGIDebugIrradiance || type == kGIDebugDirectionality)
    {
        Texture2D* atlas = manager->GetSystemTexture(placement.system->radiositySystemHash, type == kGIDebugIrradiance ? 0 : 1);
        if (atlas == nullptr)
            return nullptr;
        // Neighbouring terrain chunks share one row or column of texels in the atlas, so it is
        // counted once: 4 chunks of width 17 span 4 × 16 + 1 = 65 texels. The block starts at this
        // system's own atlas offset.
        if (terrain)
        {
            width = chunksX * (width - 1) + 1;
            height = chunksY * (height - 1) + 1;
        }
        texels.resize(size_t(width) * size_t(height));
        if (!atlas->GetPixels32Block(placement.system->atlasOffsetX, placement.system->atlasOffsetY, width, height, 0, texels.data(), 0))
            return nullptr;
    }
    else if (terrain)
    {
        // Outside the atlas each chunk has its own image, so the chunks are placed side by side
        // with no shared texels. They are taken from consecutive systems of the mapping, row by
        // row, and all are treated as having the first one's size.
        const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
        const int first = mapping->FindSystem(systemGuid);
        const int32_t fullWidth = width * chunksX, fullHeight = height * chunksY;
        texels.resize(size_t(fullWidth) * size_t(fullHeight));
        std::vector<ColorRGBA32> chunk(size_t(width) * size_t(height));
        for (int j = 0; j < chunksX * chunksY; ++j)
        {
            // When the system is not found, first is negative and this sum is meaningless, which
            // is why first is tested before index is used.
            const size_t index = size_t(first) + size_t(j);
            if (first < 0 || index >= mapping->GetSystems().size() ||
                !FillGIDebugTexels(mapping->GetSystems()[index].inputSystemHash, type, chunk.data(), int32_t(chunk.size())))
                return nullptr;
            // With 3 chunks across, j = 4 lies in column 1, row 1. For 16 × 16 chunks the full
            // width is 48, so its first texel goes to (1 × 16 + 0) × 48 + 1 × 16 = 784.
            const int column = j % chunksX, row = j / chunksX;
            for (int y = 0; y < height; ++y)
                std::copy(chunk.begin() + std::ptrdiff_t(y) * width, chunk.begin() + std::ptrdiff_t(y + 1) * width,
                          texels.begin() + std::ptrdiff_t(row * height + y) * fullWidth + column * width);
        }
        width = fullWidth;
        height = fullHeight;
    }
    else
    {
        texels.resize(size_t(width) * size_t(height));
        if (!FillGIDebugTexels(systemGuid, type, texels.data(), int32_t(texels.size())))
            return nullptr;
    }
    // These two hold encoded colours that DrawGIDebugTexture has decoded when drawing, so they get
    // the RGBM format flag; the others get a stored colour space instead.
    const bool rgbm = type == kGIDebugEmission || type == kGIDebugIrradiance;
    Texture2D* texture = CreateGITexture2D(width, height, kTextureFormatRGBA32, rgbm ? kRGBMLightmapFormat : 0,
                                           Format("Orlen GI textype:%d (%dx%d)", type, width, height));
    if (texture == nullptr)
        return nullptr;
    if (!rgbm)
        texture->SetStoredColorSpace(1);
    texture->SetAllPixels32(0, texels.data(), int(texels.size()));
    texture->Apply(false, false);
    // Irradiance and directionality are left out and keep the filter mode the texture was created
    // with.
    if (type == kGIDebugNone || type == kGIDebugAlbedo || type == kGIDebugEmission || type == kGIDebugInputLighting)
        texture->SetFilterMode(0);
    return texture;
}

// Fits the texture into the scaled screen, less a 10-pixel margin, and keeps its proportions. A
// scale of 0 or less, or an empty texture, gives the texture's own size; this also keeps the
// divisions below away from zero.
void GetGIDebugDrawSize(int textureWidth, int textureHeight, int screenWidth, int screenHeight, float scale, int& width, int& height)
{
    width = textureWidth;
    height = textureHeight;
    if (scale <= 0.0f || textureWidth <= 0 || textureHeight <= 0)
        return;
    const int maxHeight = int((float(screenHeight) - 10.0f + 0.5f) * scale);
    const int maxWidth = int((float(screenWidth) - 10.0f + 0.5f) * scale);
    // Height is settled first and width follows from it, so both limits hold. A 64 × 32 texture on
    // a 1920 × 1080 screen at scale 0.25 has limits 477 and 267: height is min(238, 267) = 238 and
    // width 476. A 32 × 64 one is held by the height limit and becomes 133 × 267.
    height = std::min(int(float(maxWidth) * float(textureHeight) / float(textureWidth)), maxHeight);
    width = int(float(height) * float(textureWidth) / float(textureHeight));
}

// Draws back to front: frame, texture, then the mesh's lines. There is no return between the
// saving of the device state and its restoring at the end; a new early exit would have to restore
// it too.
void DrawGIDebugTexture(Texture2D* texture, Object* renderer, int32_t type, float scale)
{
    if (texture == nullptr || !IsGfxDeviceCreated())
        return;
    const GIDebugMaterials& materials = GetGIDebugMaterials();
    GfxDevice& device = GetGfxDevice();
    const RectInt viewport = device.GetViewport();
    const Matrix4x4f world = device.GetWorldMatrix(), view = device.GetViewMatrix(), projection = device.GetProjectionMatrix();
    int width = 0, height = 0;
    GetGIDebugDrawSize(texture->GetDataWidth(), texture->GetDataHeight(), GetCameraScreenWidth(), GetCameraScreenHeight(), scale, width, height);
    Matrix4x4f ortho;
    // Maps 0 to 1 in x and y onto whichever viewport is set, with y turned over, so DrawUnitQuad's
    // corners fill the rectangle exactly.
    ortho.SetOrtho(0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f());
    device.SetWorldMatrix(Matrix4x4f());

    static const int32_t colour = FastPropertyName::Init("_Color"), mainTex = FastPropertyName::Init("_MainTex"),
                         staticUV1 = FastPropertyName::Init("_StaticUV1"), decodeHDR = FastPropertyName::Init("_Decode_HDR"),
                         toLinear = FastPropertyName::Init("_ConvertToLinearSpace");
    if (materials.colour != nullptr)
    {
        materials.colour->SetColor(colour, scale > 0.0f ? kFrameColour : kUnscaledFrameColour);
        // One pixel larger than the texture's rectangle on each side: a 476 × 238 texture gets a
        // 478 × 240 frame. It has to come first, since the texture then covers all but the border.
        DrawUnitQuad(device, *materials.colour, RectInt(4, 4, width + 2, height + 2));
    }
    const bool staticUVs = type == kGIDebugStaticUVs || type == kGIDebugStaticUVsNoTexture;
    if (materials.texture != nullptr)
    {
        materials.texture->SetTexture(mainTex, texture);
        materials.texture->SetFloat(staticUV1, staticUVs ? 1.0f : 0.0f);
        // The 97 for emission equals kMaterialColourRange in GIDataStore.cpp, the range the
        // emissive image is written with, so the two have to change together.
        const float decode = type == kGIDebugEmission ? 97.0f : (type == kGIDebugIrradiance || type == kGIDebugStaticUVs) ? 5.0f : -1.0f;
        materials.texture->SetColor(decodeHDR, ColorRGBAf(decode, 1.0f, 0.0f, 0.0f));
        const bool convert = (type == kGIDebugEmission || type == kGIDebugIrradiance) && GetActiveColorSpace() == kGammaColorSpace;
        materials.texture->SetFloat(toLinear, convert ? 1.0f : 0.0f);
        // Scale 1 and offset 0 show the whole texture; without this the quad would use whatever an
        // earlier draw left in these vectors.
        SetLightmapVectors(device, Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
        DrawUnitQuad(device, *materials.texture, RectInt(5, 5, width, height));
    }
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    // The lines are drawn in the viewport the texture's quad has just set, so the texture material
    // must exist as well. The class ID is compared before the cast below, which is valid only for
    // a mesh renderer.
    if (renderer != nullptr && scale > 0.0f && materials.texture != nullptr && materials.colour != nullptr && materials.uvs != nullptr &&
        renderer->GetClassID() == MeshRenderer::kClassID && mapping != nullptr)
    {
        MeshRenderer& meshRenderer = *static_cast<MeshRenderer*>(renderer);
        const EnlightenRendererInformation* entry = mapping->FindRenderer(renderer->GetInstanceID());
        Mesh* mesh = meshRenderer.GetCachedMesh();
        if (entry != nullptr && mesh != nullptr)
        {
            materials.uvs->SetColor(colour, kLineColour);
            materials.uvs->SetFloat(staticUV1, 0.0f);
            // Places the mesh's coordinates within this system's own texture, so the lines fall on
            // the texels that belong to the renderer.
            SetLightmapVectors(device, entry->dynamicLightmapSTInSystem);
            // Wireframe may already be on for the whole view, so the earlier setting is put back
            // rather than switched off.
            const bool wireframe = device.GetWireframe();
            device.SetWireframe(true);
            for (int slot = 0; slot < meshRenderer.GetMaterialCount(); ++slot)
                if (const ChannelBindingMap* channels = materials.uvs->SetPass(0))
                    DrawMeshRaw(*channels, *mesh, meshRenderer.GetSubsetIndex(slot), nullptr);
            device.SetWireframe(wireframe);
        }
    }
    device.SetViewport(viewport);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

// Draws with the current view and projection. Only the world matrix is replaced, because the
// corners are already in world space.
void DrawGIDebugBounds(const AABB& bounds)
{
    const GIDebugMaterials& materials = GetGIDebugMaterials();
    if (materials.colour == nullptr || !IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f world = device.GetWorldMatrix();
    device.SetWorldMatrix(Matrix4x4f());
    static const int32_t colour = FastPropertyName::Init("_Color");
    // The colour is set before SetPass, so that the pass picks up this value and not the frame
    // colour left by DrawGIDebugTexture.
    materials.colour->SetColor(colour, kLineColour);
    const ChannelBindingMap* channels = materials.colour->SetPass(0);
    if (channels != nullptr)
    {
        // Grows the box by 1 % so its lines do not coincide with surfaces lying on the bounds: an
        // extent of 50 becomes 50.5.
        const Vector3f low = bounds.GetCenter() - bounds.GetExtent() * 1.01f, high = bounds.GetCenter() + bounds.GetExtent() * 1.01f;
        const Vector3f corners[2][4] = {{{low.x, low.y, low.z}, {high.x, low.y, low.z}, {high.x, low.y, high.z}, {low.x, low.y, high.z}},
                                        {{low.x, high.y, low.z}, {high.x, high.y, low.z}, {high.x, high.y, high.z}, {low.x, high.y, high.z}}};
        device.ImmediateBegin(kPrimitiveLines, channels);
        auto line = [&](const Vector3f& a, const Vector3f& b) {
            device.ImmediateVertex(a.x, a.y, a.z);
            device.ImmediateVertex(b.x, b.y, b.z);
        };
        // Four edges for each of the bottom and top faces; the remainder joins corner 3 back to
        // corner 0. The loop after it adds the four uprights, which makes 12 edges.
        for (int level = 0; level < 2; ++level)
            for (int i = 0; i < 4; ++i)
                line(corners[level][i], corners[level][(i + 1) % 4]);
        for (int i = 0; i < 4; ++i)
            line(corners[0][i], corners[1][i]);
        device.ImmediateEnd();
    }
    device.SetWorldMatrix(world);
}
