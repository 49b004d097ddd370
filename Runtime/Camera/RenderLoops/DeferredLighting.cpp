// The lights of the deferred loops: their records and shadow jobs, stencil layer masks, the
// shapes they are drawn as, the marking of light volumes and the states of their passes.
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Lighting/ShadowMapJob.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "common/runtime/ClassIDs.gen.h"

namespace
{
// The volume meshes by instance ID, 0 until found.
struct LightVolumeMeshes
{
    // Instance IDs are kept instead of pointers, so a mesh that has been destroyed resolves to
    // null and does not leave a dangling pointer behind.
    int32_t icosahedron = 0;
    int32_t icosphere = 0;
    int32_t pyramid = 0;
};
LightVolumeMeshes s_VolumeMeshes;

Mesh* ResolveMesh(int32_t instanceID) { return instanceID != 0 ? dynamic_cast<Mesh*>(ResolveInstanceIDToObject(instanceID)) : nullptr; }

// Keeps an ID that still resolves and looks the mesh up by name otherwise. A failed lookup stores
// 0, so the next call tries again.
void LookUpMesh(int32_t& id, const char* name)
{
    if (ResolveMesh(id) != nullptr)
        return;
    Object* mesh = GetBuiltinResourceManager().GetResource(kClassMesh, name);
    id = mesh != nullptr ? mesh->GetInstanceID() : 0;
}

// Position and normal, where the device's fixed inputs take them.
const ChannelBindingMap& VolumeMeshChannels()
{
    // Runs once, on the first call, so gGraphicsCaps has to be filled in by then; a later change
    // to it would not reach this map.
    static const ChannelBindingMap channels = [] {
        ChannelBindingMap map;
        const bool generic = gGraphicsCaps.usesGenericAttributeChannels;
        map.Bind(kShaderChannelVertex, generic ? 12 : 0);
        map.Bind(kShaderChannelNormal, generic ? 13 : 2);
        return map;
    }();
    return channels;
}

// A cached shadow map takes precedence, and a job is created only when there is none, the light
// has a shadow cull record and shadows are enabled. The record points at the VisibleLight itself,
// so the light array must neither move nor die while records are in use.
void FillRecord(DeferredLightRecord& record, const VisibleLight& light, const CullResults& results, ShadowMapCache* cache, const MinMaxAABB& box)
{
    record.light = &light;
    record.shadowJob = nullptr;
    record.cachedShadow = cache != nullptr ? cache->Find(light.light) : nullptr;
    if (record.cachedShadow == nullptr && light.shadowCullRecord != nullptr && GetQualityShadows() != 0)
        record.shadowJob = CreateShadowMapJob(results, light, box);
}
} // namespace

// With a main directional light, lights[0] goes to mainLight and is left out of both records and
// count. Three lights that all affect the view then give count 2. Records still held in out are
// dropped without releasing their jobs, so ReleaseDeferredLights has to run on them first.
void PrepareDeferredLights(DeferredLights& out, const dynamic_array<VisibleLight>& lights, const CullResults& results, ShadowMapCache* cache,
                           const MinMaxAABB& receiverBox)
{
    out.count = 0;
    out.records.resize_uninitialized(0);
    out.mainLight = DeferredLightRecord();
    const bool hasMain = results.hasMainDirectionalLight != 0 && !lights.empty();
    const size_t first = hasMain ? 1 : 0;
    // first is 1 only when the array is not empty, so this unsigned subtraction cannot wrap.
    out.records.reserve(lights.size() - first);
    for (size_t i = first; i < lights.size(); ++i)
    {
        // This test covers the ordinary lights; the main light is filled in below whatever its
        // affectsView says.
        if (lights[i].affectsView == 0)
            continue;
        DeferredLightRecord record;
        FillRecord(record, lights[i], results, cache, receiverBox);
        out.records.push_back(record);
    }
    out.count = static_cast<int32_t>(out.records.size());
    if (hasMain)
        FillRecord(out.mainLight, lights[0], results, cache, receiverBox);
}

// Gives up the shadow jobs but leaves cached shadows alone, since the records merely refer to
// those. Job pointers are cleared and the records emptied, so a second call finds nothing to
// release.
void ReleaseDeferredLights(DeferredLights& lights)
{
    auto release = [](DeferredLightRecord& record) {
        if (record.shadowJob != nullptr)
            ReleaseShadowMapJob(static_cast<ShadowMapJobHeader*>(record.shadowJob));
        record.shadowJob = nullptr;
    };
    for (DeferredLightRecord& record : lights.records)
        release(record);
    release(lights.mainLight);
    lights.records.clear();
    lights.count = 0;
    lights.mainLight = DeferredLightRecord();
}

// Collects the stencil bits of the layers this light does not light. Entries in the table start at
// index 1, and -1 means the layer has no bit. If the culling mask lacks only layer 8 and
// layerTable[9] is 2, the result is 4. GetLightPassStencil uses these bits to reject such pixels.
uint8_t GetLightStencilLayerMask(const Light& light, const int32_t layerTable[kLightLayerTableSize])
{
    const uint32_t mask = light.GetCullingMask();
    // A light that reaches all layers excludes none, so the loop can be skipped.
    if (mask == 0xFFFFFFFFu)
        return 0;
    uint8_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((mask & (1u << layer)) == 0 && layerTable[1 + layer] != -1)
            bits = static_cast<uint8_t>(bits | (1 << layerTable[1 + layer]));
    return bits;
}

// Reads the table with the same offset as GetLightStencilLayerMask, so a layer's bit matches the
// one in a light's mask. Layers outside 0 to 31, and layers without a bit, give 0.
int GetLayerStencilBit(int layer, const int32_t layerTable[kLightLayerTableSize])
{
    if (layer < 0 || layer > 31 || layerTable[1 + layer] == -1)
        return 0;
    return 1 << layerTable[1 + layer];
}

// The result can be null, and null has then been set on the material too; RenderDeferredLight
// replaces it with a white texture.
Texture* SetLightAttenuationTexture(const Light& light, Orlen::Material& material)
{
    Texture* texture = light.GetCookie();
    if (texture == nullptr)
    {
        // The scene's spot cookie, fetched once.
        static int32_t spotCookie = 0;
        // While the ID is 0 each call without a light cookie looks again, so settings that appear
        // later are still picked up.
        if (spotCookie == 0)
            if (const RenderSettings* settings = GetRenderSettings())
                if (Texture2D* cookie = settings->GetDefaultSpotCookie())
                    spotCookie = cookie->GetInstanceID();
        texture = spotCookie != 0 ? dynamic_cast<Texture*>(ResolveInstanceIDToObject(spotCookie)) : nullptr;
    }
    static const int32_t lightTexture0 = FastPropertyName::Init("_LightTexture0");
    material.SetTexture(lightTexture0, texture);
    return texture;
}

// Corners are viewport coordinates. The normal channel does not carry a normal but the corner's
// world position at the given depth, which the shader receives interpolated across the quad. The
// depth affects that position alone, as the vertices themselves lie at z 0.
void DrawLightQuad(RenderLoop& loop, const ChannelBindingMap* pass, float x0, float x1, float y0, float y1, float depth)
{
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    LoadFullScreenOrthoMatrix(0, device, -1.0f, 100.0f);
    device.ImmediateBegin(kPrimitiveQuads, pass);
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (const auto& corner : corners)
    {
        const Vector3f world = loop.camera->ViewportToWorldPoint(Vector3f(corner[0], corner[1], depth));
        device.ImmediateNormal(world.x, world.y, world.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

// Takes the height of the light's screen rectangle as a fraction of the viewport. Small lights get
// by with the coarser mesh; exactly 0.25 still counts as small.
bool PointLightTakesIcosphere(float screenHeight) { return screenHeight > 0.25f; }

const char* GetPointLightVolumeMeshName(float screenHeight) { return PointLightTakesIcosphere(screenHeight) ? "icosphere.fbx" : "icosahedron.fbx"; }

// Stretches the pyramid to the light's cone: its length is the range, its half width the range
// divided by the cotangent of the half angle. Range 10 with cotangent 2 scales by (5, 5, 10). A
// cotangent of zero is replaced by 1 to avoid the division.
Matrix4x4f GetSpotLightVolumeMatrix(const Light& light, float range)
{
    Matrix4x4f lightToWorld;
    InvertMatrix4x4General3D(light.GetWorldToLightMatrix(), lightToWorld);
    const float c = light.GetSpotCotangent() != 0.0f ? light.GetSpotCotangent() : 1.0f;
    lightToWorld.Scale(Vector3f(range / c, range / c, range));
    return lightToWorld;
}

// Used for marking as well as lighting, so both cover the same shape. A null pass draws nothing,
// which lets callers hand over the result of SetPass or MarkLightVolumeStencil unchecked.
void DrawLightVolume(RenderLoop& loop, const VisibleLight& light, bool asQuad, const ChannelBindingMap* pass)
{
    if (pass == nullptr)
        return;
    // Places the corners' world positions just beyond the near plane: 0.3 becomes 0.3003.
    const float nearQuad = loop.camera->GetNearClipPlane() * 1.001f;
    if (asQuad || light.lightType == kLightDirectional || light.lightType == kLightArea)
    {
        const float* r = light.screenRect;
        // The rectangle is stored as x, y, width, height, so (0.2, 0.1, 0.5, 0.4) covers x from
        // 0.2 to 0.7 and y from 0.1 to 0.5.
        DrawLightQuad(loop, pass, r[0], r[0] + r[2], r[1], r[1] + r[3], nearQuad);
        return;
    }
    Matrix4x4f matrix;
    Mesh* mesh = nullptr;
    if (light.lightType == kLightSpot)
    {
        mesh = ResolveMesh(s_VolumeMeshes.pyramid);
        matrix = GetSpotLightVolumeMatrix(*light.light, light.range);
    }
    else
    {
        mesh = ResolveMesh(PointLightTakesIcosphere(light.screenRect[3]) ? s_VolumeMeshes.icosphere : s_VolumeMeshes.icosahedron);
        matrix.SetTranslate(light.position);
        matrix.Scale(Vector3f(light.range, light.range, light.range));
    }
    // The mesh IDs stay 0 until LoadLightVolumeMeshes has found them, and a light whose mesh is
    // missing is skipped here.
    if (mesh != nullptr)
        DrawMeshNow(VolumeMeshChannels(), *mesh, matrix, -1);
}

// Sets up the states for flipping the mark bit wherever a volume face lies behind the scene. With
// the scene between front and back face only the back face fails the depth test, so the bit flips
// once and stays set. In front of both it flips twice and ends at zero; behind both it does not
// flip. This needs a mark bit that starts at zero and a volume with both faces intact.
const ChannelBindingMap* MarkLightVolumeStencil(GfxDevice& device, Pipeform::GlobalShaderState&, int layerMask, int referenceBits)
{
    Orlen::Material* material = Orlen::GetDefaultMaterial();
    const ChannelBindingMap* pass = material != nullptr ? material->SetPass(0) : nullptr;
    GfxBlendState blend;
    // Only the stencil may change here. The caller has to call RestoreColorWriteMask after drawing
    // the volume.
    blend.renderTargetWriteMask = 0;
    blend.srcBlend = 1;
    blend.dstBlend = 0;
    device.SetBlendState(device.CreateBlendState(blend));
    GfxRasterState raster;
    // Both sides must be drawn in one go, because the mark comes from counting front and back
    // faces together.
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncLEqual;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 255;
    // Confines the inversion to the mark bit, so the bits left by the geometry pass survive.
    stencil.writeMask = kDeferredStencilVolumeMark;
    stencil.stencilFuncFront = stencil.stencilFuncBack = layerMask != 0 ? kFuncNotEqual : kFuncAlways;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilOpKeep;
    stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilOpKeep;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilOpInvert;
    device.SetStencilState(device.CreateStencilState(stencil), layerMask | referenceBits);
    return pass;
}

// Has to run before the first light volume is drawn. Repeating it is cheap, since meshes that
// still resolve are not looked up again.
void LoadLightVolumeMeshes()
{
    LookUpMesh(s_VolumeMeshes.icosahedron, "icosahedron.fbx");
    LookUpMesh(s_VolumeMeshes.icosphere, "icosphere.fbx");
    LookUpMesh(s_VolumeMeshes.pyramid, "pyramid.fbx");
}

// Sets the stencil, cull and depth states for one light pass. For a marked volume the mark bit
// joins the comparison, so only pixels inside the volume are lit.
void SetLightPassStates(GfxDevice& device, const LightPassStencil& stencil, bool insideVolume)
{
    GfxStencilState state;
    state.stencilEnable = 1;
    state.stencilFuncFront = state.stencilFuncBack = kFuncEqual;
    state.readMask = static_cast<uint8_t>(stencil.readMask | (stencil.marked ? kDeferredStencilVolumeMark : 0));
    state.writeMask = stencil.marked ? kDeferredStencilVolumeMark : 255;
    // A marked light zeroes the bit whatever the outcome of the tests, so the next light starts
    // without leftovers. The write mask above keeps the zeroing away from the geometry bits.
    const uint8_t operation = stencil.marked ? kStencilOpZero : kStencilOpKeep;
    state.stencilPassOpFront = state.stencilPassOpBack = operation;
    state.stencilFailOpFront = state.stencilFailOpBack = operation;
    state.stencilZFailOpFront = state.stencilZFailOpBack = operation;
    device.SetStencilState(device.CreateStencilState(state), stencil.reference | (stencil.marked ? kDeferredStencilVolumeMark : 0));
    GfxRasterState raster;
    // With the near plane inside the volume its front faces may be clipped away, so the back faces
    // are drawn and pass where the scene lies in front of them. Otherwise the front faces are
    // drawn and pass where the scene lies at or behind them.
    raster.cullMode = insideVolume ? kCullFront : kCullBack;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = insideVolume ? kFuncGreater : kFuncLEqual;
    device.SetDepthState(device.CreateDepthState(depth));
}

// Creates the state without binding it; the caller has to set it on the device.
const DeviceStencilState* GetStencilOffState(GfxDevice& device)
{
    GfxStencilState off;
    off.stencilEnable = 0;
    off.readMask = off.writeMask = 255;
    off.stencilFuncFront = off.stencilFuncBack = kFuncAlways;
    return device.CreateStencilState(off);
}

void RestoreColorWriteMask(GfxDevice& device)
{
    GfxBlendState blend;
    blend.renderTargetWriteMask = 0xF;
    device.SetBlendState(device.CreateBlendState(blend));
}

// Maps a world position to the light's cookie coordinates. The factors apply from right to left:
// world to light space first, then the projection where there is one, then scale, then offset.
Matrix4x4f GetDeferredLightMatrix(const Light& light, int lightType)
{
    const Matrix4x4f& worldToLight = light.GetWorldToLightMatrix();
    Matrix4x4f result;
    switch (lightType)
    {
    case kLightDirectional:
    {
        // One cookie tile spans size units around the light's axis: with size 10, light-space x of
        // -5, 0 and 5 gives 0, 0.5 and 1. A size of zero counts as 1.
        const float size = light.GetCookieSize() != 0.0f ? light.GetCookieSize() : 1.0f;
        result.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        result.Scale(Vector3f(1.0f / size, 1.0f / size, 0.0f));
        result *= worldToLight;
        return result;
    }
    case kLightSpot:
    {
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.GetSpotCotangent(), 0.0f, light.GetRange());
        result.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // Together with the offset this turns projected coordinates into 0 to 1 after the division
        // by w, mirrored on both axes: -1 becomes 1, 0 becomes 0.5 and 1 becomes 0.
        result.Scale(Vector3f(-0.5f, -0.5f, 1.0f));
        result *= projection;
        result *= worldToLight;
        return result;
    }
    case kLightPoint:
        return worldToLight;
    default:
        return Matrix4x4f::identity;
    }
}

// The result selects the stencil test and the number of passes: modes 0 and 1 take one pass, mode
// 2 takes two. Area lights get mode 2 before their lightmapping settings are even looked at, and a
// light that is not actually lightmapped gets mode 0.
int GetDeferredLightmappingMode(const Light& light, int lightType)
{
    if (lightType == kLightArea)
        return 2;
    if (!light.GetActuallyLightmapped())
        return 0;
    return light.GetLightmapping() == 1 ? 1 : 2;
}

void SetBuiltinVectorByName(const char* name, const Vector4f& value)
{
    int id = -1;
    if (FindBuiltinVector(name, &id) && id >= 0)
        GetGfxDevice().GetBuiltinParamValues().GetVector(id) = value;
}

void SetDeferredAmbient()
{
    ColorRGBAf ambient(0.0f, 0.0f, 0.0f, 0.0f);
    if (const RenderSettings* settings = GetRenderSettings())
        ambient = settings->GetScaledAmbientSkyColor();
    // Only the colour channels are converted; alpha goes through unchanged. Without render
    // settings the ambient stays black.
    if (GetActiveColorSpace() == kLinearColorSpace)
        ambient = ColorRGBAf(GammaToLinearComponent(ambient.r), GammaToLinearComponent(ambient.g), GammaToLinearComponent(ambient.b), ambient.a);
    SetBuiltinVectorByName("orlen_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
}

namespace
{
int MaterialIDOf(const Orlen::Material* material) { return material != nullptr ? material->GetInstanceID() : 0; }

// The keys both deferred orders lead with; negative, zero or positive.
int CompareDeferredLeadingKeys(bool distanceBuckets, const RenderObjectData& a, const RenderObjectData& b)
{
    // Called only for values already known to differ, so it needs no result for equality.
    auto order = [](auto u, auto v) { return u < v ? -1 : 1; };
    // Compared as unsigned numbers, so a key with its top bit set sorts after all those without
    // it.
    if (a.sortingKey != b.sortingKey)
        return order(uint32_t(a.sortingKey), uint32_t(b.sortingKey));
    if (a.queue != b.queue)
        return order(a.queue, b.queue);
    // Compares buckets instead of exact distances, so objects at similar distances can still be
    // grouped by the keys that follow.
    if (distanceBuckets && GetDistanceBucket(a.distance) != GetDistanceBucket(b.distance))
        return order(GetDistanceBucket(a.distance), GetDistanceBucket(b.distance));
    // The unsigned comparison puts an index of -1 behind every other lightmap index.
    if (a.lightmapIndex != b.lightmapIndex)
        return order(uint32_t(a.lightmapIndex), uint32_t(b.lightmapIndex));
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex ? -1 : 1;
    return 0;
}
} // namespace

// Orders by the leading keys, then by material ID so that equal materials end up next to each
// other, then by larger distance value first. The secondary index settles remaining ties; objects
// equal in everything compare false both ways, as a sort requires.
bool CompareRenderObjectsForPrePass(bool distanceBuckets, const RenderObjectData& a, const RenderObjectData& b)
{
    if (const int order = CompareDeferredLeadingKeys(distanceBuckets, a, b); order != 0)
        return order < 0;
    const int ma = MaterialIDOf(a.material), mb = MaterialIDOf(b.material);
    if (ma != mb)
        return ma < mb;
    if (a.distance != b.distance)
        return a.distance > b.distance;
    return a.secondarySortIndex > b.secondarySortIndex;
}

// Differs from the pre-pass order at the end: objects sharing a material and a distance compare as
// equal, with no secondary index to separate them.
bool DeferredObjectLess(bool distanceBuckets, const RenderObjectData& a, const RenderObjectData& b)
{
    if (const int order = CompareDeferredLeadingKeys(distanceBuckets, a, b); order != 0)
        return order < 0;
    if (a.material == b.material)
        return a.distance > b.distance;
    return MaterialIDOf(a.material) < MaterialIDOf(b.material);
}

// Uses the third row of the column-major view matrix. The sign is flipped so that points in front
// of the camera get positive depths: with an identity view, (0, 0, -5) gives 5.
float ViewDepthOf(const Matrix4x4f& view, const Vector3f& p) { return -(p.x * view[2] + p.y * view[6] + p.z * view[10] + view[14]); }

// Half the box's length along the view direction. The absolute values pick the farthest corner
// whatever way the axes point: a row of (0.6, 0, 0.8) and extents (1, 2, 3) give 0.6 + 2.4 = 3.
float BoxExtentAlongView(const Matrix4x4f& view, const AABB& box)
{
    const Vector3f& e = box.GetExtent();
    return std::fabs(view[2]) * e.x + std::fabs(view[6]) * e.y + std::fabs(view[10]) * e.z;
}

// Sets up what all lights of the frame share and fills layerTable, which the stencil layer
// functions need. The fade is worked out for strength 1; RenderDeferredLight puts each light's own
// strength into the x of its shadow data.
Vector4f PrepareDeferredFrame(Camera& camera, int32_t layerTable[kLightLayerTableSize])
{
    Vector4f fadeCenterAndType, fade;
    float fadeDistance = 0.0f, fadeRadius = 0.0f;
    GetShadowFadeCenterAndType(camera, fadeCenterAndType, fadeDistance, fadeRadius);
    CalculateLightShadowFade(camera, fade, 1.0f, fadeDistance, fadeRadius);
    SetBuiltinVectorByName("orlen_ShadowFadeCenterAndType", fadeCenterAndType);
    SetDeferredAmbient();
    // The target's surfaces are made here, before any pass asks for its depth surface.
    if (RenderTexture* target = camera.GetCurrentTargetTexture())
        target->Create();
    BuildLightLayerTable(layerTable, GetLayersExcludedByLights());
    return fade;
}

// Each pixel that passes the depth test takes the reference value, limited to the bits of the
// geometry write mask. The reference is not part of this state and has to be supplied when it is
// bound.
const DeviceStencilState* CreateGeometryStencilState(GfxDevice& device)
{
    GfxStencilState state;
    state.stencilEnable = 1;
    state.readMask = 255;
    state.writeMask = kDeferredStencilGeometryWriteMask;
    state.stencilFuncFront = state.stencilFuncBack = kFuncAlways;
    state.stencilPassOpFront = state.stencilPassOpBack = kStencilOpReplace;
    return device.CreateStencilState(state);
}

void GrowReceiverBox(MinMaxAABB& box)
{
    // An invalid box encloses nothing, and moving its limits would not give it a meaning.
    if (!box.IsValid())
        return;
    box.m_Min -= Vector3f(0.01f, 0.01f, 0.01f);
    box.m_Max += Vector3f(0.01f, 0.01f, 0.01f);
}

void SetGlobalTextureByID(const char* name, TextureID id, int width, int height)
{
    if (Pipeform::PropertySheet* sheet = Pipeform::GetGlobalShaderState().properties)
    {
        // Sizes below 1 are raised to 1, because the reciprocals are stored as well: 200 by 100
        // gives 0.005 and 0.01.
        const int w = std::max(width, 1), h = std::max(height, 1);
        sheet->SetTextureByID(FastPropertyName::Init(name), id, w, h, 1.0f / float(w), 1.0f / float(h), 1.0f, 1.0f);
    }
}

// A subshader already chosen for the object wins over the shader's entry for the path. A missing
// shader, a path without a subshader and an index out of range all give -1, so callers need just
// one test.
int GetPathSubShader(const RenderObjectData& object, int subShaderPath)
{
    const Pipeform::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedShader() : nullptr;
    if (parsed == nullptr)
        return -1;
    int sub = object.GetSubShader();
    if (sub == RenderObjectData::kSubShaderNotChosen)
        sub = parsed->subShaderForPath[subShaderPath];
    return sub >= 0 && size_t(sub) < parsed->subShaders.size() ? sub : -1;
}

RenderSurfaceBase* GetTargetDepthSurface(RenderTexture* target)
{
    return target != nullptr ? target->GetDepthSurface() : GetGfxDevice().GetBackBufferDepthSurface();
}

// Pairs the texture's colour with the target's depth surface instead of its own, so passes drawn
// into it are tested against the target's contents. texture must not be null, whereas a null
// target stands for the back buffer.
void SetColorTargetWithTargetDepth(RenderTexture* texture, RenderTexture* target, uint32_t flags)
{
    RenderSurfaceBase* colors[1] = {texture->GetColorSurface()};
    RenderTexture* textures[1] = {texture};
    RenderTexture::SetRenderTargets(1, colors, GetTargetDepthSurface(target), textures, 0, -1, flags);
}

// Returns null without a pool or when the pool has nothing to give. The texture still belongs to
// the pool, so the caller has to see that it is released, as the depth functions do by registering
// it with the loop.
RenderTexture* GetNamedCameraTemporary(int depthFormat, int colorFormat, uint32_t flags, int readWrite, const char* name)
{
    constexpr int kPointFilter = 0;
    TempTexturePool* pool = GetTempTexturePool();
    RenderTexture* texture = pool != nullptr ? pool->GetTemporary(-1, -1, depthFormat, colorFormat, flags, readWrite, 1) : nullptr;
    if (texture == nullptr)
        return nullptr;
    // Name and filter are set on every request, since a pooled texture may still carry those of an
    // earlier use.
    texture->SetName(name);
    texture->SetFilterMode(kPointFilter);
    texture->Create();
    return texture;
}
