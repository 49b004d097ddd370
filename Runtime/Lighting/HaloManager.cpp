/*
 * Draws light halos as camera-facing octagons in a single triangle strip. Lights write records
 * into one list through integer handles. Render reads that list once per draw, asks
 * MakeHaloVertices to cull, fade and expand each record into view space, and submits the result
 * through the device's dynamic vertex buffer. The manager and its material are process-wide:
 * GetHaloManager makes the manager and registers it with the camera registry, HaloMaterial makes
 * the material on the first draw that needs it, and DestroyHaloManager takes both down.
 */
#include "Runtime/Lighting/HaloManager.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"

namespace
{
HaloManager* gHaloManager = nullptr;

constexpr const char* kHaloShaderName = "Hidden/Internal-Halo";
constexpr uint32_t kHaloMaterialHideFlags = 61;
// Vertex, colour and the first texture coordinate.
constexpr uint32_t kHaloChannelMask = 13;

// Made on first draw and kept as long as the manager; held by instance ID, so that a material
// destroyed with every object (a level's unload of everything) is made again rather than read
// after it is gone.
PPtr<Orlen::Material> s_Material;

// Returns null while the shader cannot be found. Nothing is cached in that case, so the next draw
// looks it up again.
Orlen::Material* HaloMaterial()
{
    if (Orlen::Material* material = s_Material.Resolve())
        return material;
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kHaloShaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Orlen::Material* material = Orlen::Material::CreateMaterial(shader, kHaloMaterialHideFlags);
    s_Material = PPtr<Orlen::Material>(material);
    return material;
}

// Expects a scale from 1 to 256, where 256 leaves the channel unchanged: 200 * 256 >> 8 = 200, and
// 200 * 129 >> 8 = 100.
uint8_t ScaleChannel(uint8_t channel, int scale) { return static_cast<uint8_t>((channel * scale) >> 8); }

} // namespace

int32_t HaloManager::AddHalo()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Records are only appended, so handles rise along the list and the last one plus 1 is unused
    // by any record present. Deleting the last record frees its number: with 1, 2, 3 and 3
    // deleted, the next halo is 3 again, so a holder has to forget its handle when it deletes the
    // record.
    const int32_t handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    Halo& halo = m_Halos.push_back(Halo());
    halo.handle = handle;
    return handle;
}

void HaloManager::UpdateHalo(int32_t handle, ColorRGBA32 color, uint32_t layers, const Light* light,
                             const Vector3f& position, float size)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (Halo& halo : m_Halos)
    {
        if (halo.handle != handle)
            continue;
        halo.color = color;
        halo.layers = layers;
        halo.light = light;
        halo.position = position;
        halo.size = size;
        return;
    }
}

void HaloManager::DeleteHalo(int32_t handle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (Halo* halo = m_Halos.begin(); halo != m_Halos.end(); ++halo)
    {
        if (halo->handle == handle)
        {
            // Erasing shifts the records behind this one, so the loop pointer is not used again.
            m_Halos.erase(halo);
            return;
        }
    }
}

// The result points into the list and holds only until a halo is added or deleted.
const HaloManager::Halo* HaloManager::FindHalo(int32_t handle) const
{
    for (const Halo& halo : m_Halos)
    {
        if (halo.handle == handle)
            return &halo;
    }
    return nullptr;
}

bool MakeHaloVertices(const HaloManager::Halo& halo, const Matrix4x4f& worldToCamera, uint32_t cullingMask, bool linearColorSpace,
                      HaloVertex* out)
{
    const Vector3f p = worldToCamera.MultiplyPoint3(halo.position);
    const float s = halo.size;
    // View space looks down negative z, so a halo of size 2 has to be at z = -2 or beyond. Written
    // as a negation, the test also rejects a NaN depth. On false, nothing has been written to the
    // output.
    if (!(p.z <= -s) || (cullingMask & halo.layers) == 0)
        return false;
    ColorRGBA32 color = halo.color;
    // After the test above this can hold only for a positive size, so the division by s below does
    // not meet zero. Size 2 at z = -3 gives k = 128 and scale 129, about half the colour.
    if (p.z > -2.0f * s)
    {
        // Full colour at twice the size away, nothing at the size itself.
        const int k = std::clamp(static_cast<int>(std::floor(-255.0f * p.z / s - 255.0f + 0.5f)), 0, 255);
        const int scale = k + 1;
        color = ColorRGBA32(ScaleChannel(color.r, scale), ScaleChannel(color.g, scale), ScaleChannel(color.b, scale),
                            ScaleChannel(color.a, scale));
    }
    if (linearColorSpace)
        color = GammaToLinearColor32(color);

    // The centre is raised towards the camera by a third of the size, which makes the octagon a
    // shallow cone.
    const HaloVertex centre{Vector3f(p.x, p.y, p.z + 0.333f * s), color, 0.5f, 0.5f};
    const HaloVertex rim[8] = {
        {Vector3f(p.x - s, p.y, p.z), color, 0.0f, 0.5f},     // L
        {Vector3f(p.x - s, p.y - s, p.z), color, 0.0f, 0.0f}, // BL
        {Vector3f(p.x, p.y - s, p.z), color, 0.5f, 0.0f},     // B
        {Vector3f(p.x + s, p.y - s, p.z), color, 1.0f, 0.0f}, // BR
        {Vector3f(p.x + s, p.y, p.z), color, 1.0f, 0.5f},     // R
        {Vector3f(p.x + s, p.y + s, p.z), color, 1.0f, 1.0f}, // TR
        {Vector3f(p.x, p.y + s, p.z), color, 0.5f, 1.0f},     // T
        {Vector3f(p.x - s, p.y + s, p.z), color, 0.0f, 1.0f}, // TL
    };
    // C, C, then each rim point after a centre, L again, and a closing C: a fan of eight triangles
    // whose repeated centres make the joins to the neighbouring halos degenerate.
    int n = 0;
    out[n++] = centre;
    // The ninth step wraps round to L and closes the fan.
    for (int i = 0; i < 9; ++i)
    {
        out[n++] = centre;
        out[n++] = rim[i % 8];
    }
    // These two bring the total to 1 + 18 + 2 = 21. Render steps through the buffer by
    // kVerticesPerHalo, so the two must change together.
    out[n++] = centre;
    out[n++] = centre;
    return true;
}

void HaloManager::Render(const CullResults* results, Pipeform::GlobalShaderState& shaderState)
{
    (void)shaderState;
    if (m_Halos.empty() || (results != nullptr && results->replacementShader != nullptr))
        return;
    Orlen::Material* material = HaloMaterial();
    const CameraRegistry* registry = GetCameraRegistryPtr();
    const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;

    // The cap counts records before culling, so a halo past the first 3120 is not drawn even when
    // earlier ones are culled.
    const int count = std::min(static_cast<int>(m_Halos.size()), kMaxDrawnHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(HaloVertex), static_cast<uint32_t>(count * kVerticesPerHalo), 0, kPrimitiveTriangleStrip, chunk))
        return;
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const uint32_t mask = camera->GetCullingMask();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    HaloVertex* vertices = static_cast<HaloVertex*>(chunk.vertices);
    int drawn = 0;
    for (int i = 0; i < count; ++i)
    {
        // The slot advances only for a halo that was written, so a culled one is overwritten by
        // the next and the strip has no gaps.
        if (MakeHaloVertices(m_Halos[static_cast<size_t>(i)], worldToCamera, mask, linear, vertices + drawn * kVerticesPerHalo))
            ++drawn;
    }
    const uint32_t vertexCount = static_cast<uint32_t>(drawn * kVerticesPerHalo);
    // The chunk was reserved for the uncut count and is handed back with the vertices really used.
    // This comes before the early return so that a chunk is released even when no halo is visible.
    vbo.ReleaseChunk(chunk, vertexCount, 0);
    if (drawn == 0)
        return;

    // The vertices are already in view space, so the camera's view matrix must not be applied a
    // second time. Both matrices are put back even when SetPass yields no channels and the draw is
    // skipped.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetViewMatrix(Matrix4x4f());
    if (const ChannelBindingMap* channels = material->SetPass(0))
    {
        static CachedVertexFormat s_Format(kHaloChannelMask);
        vbo.DrawChunk(chunk, channels, s_Format.Get()->GetVertexDeclaration(channels->GetChannelMask(), nullptr));
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Registration is tried only at creation. If there is no camera registry at that moment, later
// calls return the manager without adding it.
HaloManager& GetHaloManager()
{
    if (gHaloManager == nullptr)
    {
        gHaloManager = ORLEN_NEW(HaloManager, kMemRenderer)();
        if (CameraRegistry* registry = GetCameraRegistryPtr())
            registry->AddCustomRenderer(gHaloManager, HaloManager::kRenderQueue);
    }
    return *gHaloManager;
}

HaloManager* GetHaloManagerPointer()
{
    return gHaloManager;
}

// The manager leaves the registry before it is deleted, so the registry keeps no pointer to freed
// memory. Clearing the pointer makes a second call do nothing and lets GetHaloManager start
// afresh.
void DestroyHaloManager()
{
    if (gHaloManager == nullptr)
        return;
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RemoveCustomRenderer(gHaloManager);
    if (Orlen::Material* material = s_Material.Resolve())
        DestroyObject(material);
    s_Material = PPtr<Orlen::Material>();
    ORLEN_DELETE(gHaloManager, kMemRenderer);
    gHaloManager = nullptr;
}
