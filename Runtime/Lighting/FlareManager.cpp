/*
 * Fades lens flares in and out per camera and draws them as textured quads. Lights hold an entry
 * by handle and refresh it with UpdateFlare; each registered camera has a brightness array that
 * runs parallel to the entries. RenderFlares first calls Update, which moves those brightnesses
 * towards visible or hidden, then draws every entry whose brightness is above 0 and whose texture
 * resolves. The quads are built in view space by MakeFlareElementVertices, with texture rectangles
 * from FlareElementTextureRect. The manager and its material are made on the first GetFlareManager
 * call and go with DestroyFlareManager.
 */
#include "Runtime/Lighting/FlareManager.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
FlareManager* gFlareManager = nullptr;
constexpr const char* kFlareShaderName = "Hidden/Internal-Flare";
constexpr uint32_t kFlareMaterialHideFlags = 61;
constexpr uint32_t kFlareChannelMask = 13;
// A directional light has no position, so its occlusion ray gets this fixed length.
constexpr float kDirectionalRayLength = 10000.0f;

// The flare material, made with the manager; null when the shader is missing.
Orlen::Material* MakeFlareMaterial()
{
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kFlareShaderName) : nullptr;
    return shader != nullptr ? Orlen::Material::CreateMaterial(shader, kFlareMaterialHideFlags) : nullptr;
}

int32_t FlareTextureProperty()
{
    // Looked up on the first call and kept for the rest of the process.
    static const int32_t s_Property = FastPropertyName::Init("_FlareTexture");
    return s_Property;
}
} // namespace

// The handle is the index into m_Entries. Every camera's array must stay as long as m_Entries, so
// both ways out of this method touch all the cameras.
int32_t FlareManager::AddFlare()
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].used)
            continue;
        m_Entries[i].used = true;
        // The slot may hold the brightness of the flare deleted before; from 0 the new one fades
        // in instead of popping up.
        for (auto& [camera, brightness] : m_Cameras)
            brightness[i] = 0.0f;
        return static_cast<int32_t>(i);
    }
    m_Entries.push_back(Entry());
    for (auto& [camera, brightness] : m_Cameras)
        brightness.push_back(0.0f);
    return static_cast<int32_t>(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int32_t handle, int32_t flareID, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t layers, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // A negative or too large handle is ignored, so a caller without an entry may pass -1.
    if (handle < 0 || static_cast<size_t>(handle) >= m_Entries.size())
        return;
    Entry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.flareID = flareID;
    entry.position = position;
    entry.directional = directional;
    entry.color = color;
    entry.layers = layers;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int32_t handle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (handle < 0 || static_cast<size_t>(handle) >= m_Entries.size())
        return;
    // The entry stays in the array, as erasing it would shift the handles of the later ones.
    // Update and RenderFlares skip it until AddFlare hands it out again.
    m_Entries[static_cast<size_t>(handle)].used = false;
}

void FlareManager::AddCamera(const Camera* camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // A camera that is already registered starts again too, with all its flares at 0.
    dynamic_array<float>& brightness = m_Cameras[camera];
    brightness.clear_dealloc();
    brightness.resize_initialized(m_Entries.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera* camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_Cameras.erase(camera);
}

const dynamic_array<float>* FlareManager::GetBrightness(const Camera* camera) const
{
    const auto found = m_Cameras.find(camera);
    // Points into the map, so it is valid only until the camera is removed.
    return found != m_Cameras.end() ? &found->second : nullptr;
}

void FlareManager::Update(const Camera& camera)
{
    const auto found = m_Cameras.find(&camera);
    if (found == m_Cameras.end())
        return;
    dynamic_array<float>& brightness = found->second;
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager a whole second is assumed to have passed; at the default fade speed
    // of 3 the step is 3, so a flare reaches full brightness in one update.
    const float dt = time != nullptr ? time->GetDeltaTime() : 1.0f;
    const Vector3f eye = camera.GetPosition();
    IRaycast* raycast = GetIRaycast();
    for (size_t i = 0; i < m_Entries.size() && i < brightness.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (!entry.used)
            continue;
        const float step = entry.fadeSpeed * dt;
        Vector3f viewport;
        // For a directional light the position field holds a direction, so a point is made from it
        // one step off the eye, and the far plane is not tested.
        if (entry.directional)
            viewport = camera.WorldToViewportPoint(eye + entry.position);
        else
        {
            viewport = camera.WorldToViewportPoint(entry.position);
            // Written as a negated comparison so that a NaN depth is rejected as well. The zero
            // vector fails the strict test against 0 below, which leaves the target at 0.
            if (!(viewport.z < camera.GetFarClipPlane()))
                viewport = Vector3f::zero;
        }
        float target = 0.0f;
        if (viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f)
        {
            target = 1.0f;
            // Without a raycast interface nothing can block the view, and being on screen is
            // enough.
            if (raycast != nullptr)
            {
                // The forward direction points away from the light, so it is negated to look back
                // at it. For other lights the ray ends at the light, and anything behind it does
                // not count.
                const Vector3f toward = entry.directional ? -entry.position : entry.position - eye;
                const float distance = entry.directional ? kDirectionalRayLength : Magnitude(toward);
                RaycastHit hit;
                // The mask is inverted because the entry names the layers to ignore, while the ray
                // takes the layers to hit. A light exactly at the eye has no ray direction and
                // counts as unblocked.
                if (distance > 0.0f && raycast->Raycast(Ray(eye, NormalizeSafe(toward)), ~entry.ignoreLayers, 0, hit, distance))
                    target = 0.0f;
            }
        }
        // The target is only ever 0 or 1, and the clamps stop the fade there. With fade speed 3
        // and a frame of 0.1 s the step is 0.3: fading in goes 0, 0.3, 0.6, 0.9, 1, and fading out
        // drops by 0.15 a frame.
        float& b = brightness[i];
        if (target > b)
            b = std::min(b + step, 1.0f);
        else if (target < b)
            b = std::max(b - step * 0.5f, 0.0f);
    }
}

// Rows are counted in the v given here; MakeFlareElementVertices writes 1 - v into the vertices.
// The image index is not checked against the layout, so one past the last cell gives a rectangle
// outside 0 to 1.
void FlareElementTextureRect(int layout, int k, float hx, float hy, float& uMin, float& uMax, float& vMin, float& vMax)
{
    if (layout == 0)
    {
        // Image 0 takes the full width of the first half; the others fill two columns of
        // quarter-height rows in the second half. Image 3 is odd, so it is in the left column, and
        // (3 - 1) >> 1 = 1 puts it at v 0.75 to 1.
        if (k == 0)
        {
            uMin = hx;
            uMax = 1.0f - hx;
            vMin = hy;
            vMax = 0.5f - hy;
            return;
        }
        const bool odd = (k & 1) != 0;
        uMin = odd ? hx : 0.5f + hx;
        uMax = odd ? 0.5f - hx : 1.0f - hx;
        const float row = float((k - 1) >> 1);
        vMin = 0.5f + 0.25f * row + hy;
        vMax = 0.75f + 0.25f * row - hy;
        return;
    }
    if (layout == 1)
    {
        // Image 0 is the first half, images 1 and 2 are stacked in the left part of the second
        // half, and the rest are small cells to their right. Image 6 is even, so u runs from 0.75
        // to 1, and (6 - 3) >> 1 = 1 gives v 0.625 to 0.75, before the inset.
        if (k <= 2)
        {
            uMin = 0.0f;
            uMax = (k == 0 ? 1.0f : 0.5f) - hx;
            vMin = k == 0 ? 0.0f : (k == 1 ? 0.5f : 0.75f);
            vMax = (k == 0 ? 0.5f : (k == 1 ? 0.75f : 1.0f)) - hy;
            return;
        }
        const bool odd = (k & 1) != 0;
        uMin = odd ? 0.5f + hx : 0.75f + hx;
        uMax = odd ? 0.75f - hx : 1.0f - hx;
        const float row = float((k - 3) >> 1);
        vMin = 0.5f + 0.125f * row + hy;
        vMax = 0.625f + 0.125f * row - hy;
        return;
    }
    // Layout 5 is a 4 x 4 grid: image 6 falls in column 2, row 1, so u is 0.5 to 0.75 and v 0.25
    // to 0.5 before the inset. The lower bound of 1 keeps a layout below 2 from dividing by zero.
    const int cells = std::max(layout - 1, 1);
    const float size = 1.0f / float(cells);
    const float column = float(k % cells);
    const float row = float(k / cells);
    uMin = column * size + hx;
    uMax = (column + 1.0f) * size - hx;
    vMin = row * size + hy;
    vMax = (row + 1.0f) * size - hy;
}

// Reads flare.halfTexel as it is, so the texture must have been measured before the call.
int MakeFlareElementVertices(const Flare& flare, const Vector3f& p, const FlareManager::Entry& entry, float brightness,
                             bool linearColorSpace, float fogFactor, FlareVertex* out)
{
    const float hx = flare.halfTexel.x;
    const float hy = flare.halfTexel.y;
    const Vector2f xy(p.x, p.y);
    const float lengthSquared = xy.x * xy.x + xy.y * xy.y;
    // Direction from the screen centre to the flare. Close to the centre it is undefined, and a
    // fixed axis avoids dividing by nearly zero.
    const Vector2f dir = lengthSquared > 1e-5f ? xy / std::sqrt(lengthSquared) : Vector2f(1.0f, 0.0f);
    if (flare.useFog)
        brightness *= 1.0f - fogFactor;
    // The element colours are multiplied as gamma values, so the brightness is converted to match;
    // in linear colour space the finished colour is converted back below.
    const float g = LinearToGammaComponent(brightness);
    int n = 0;
    for (const Flare::Element& element : flare.elements)
    {
        float uMin = 0.0f, uMax = 0.0f, vMin = 0.0f, vMax = 0.0f;
        FlareElementTextureRect(flare.textureLayout, element.imageIndex, hx, hy, uMin, uMax, vMin, vMax);
        // Half the side of the quad. Scaling with depth cancels the perspective shrink, so an
        // element keeps its size on screen: size 10 at a depth of 20 gives 10 * 20 * 0.01 = 2.
        float h = element.size * p.z * 0.01f;
        if (element.zoom)
            h *= brightness;
        // Unrotated, both offsets are h and the quad is upright. Rotated, one diagonal lies along
        // dir; the corners of the upright quad are about 1.41 h from its centre, so the factor 1.4
        // keeps the size nearly equal.
        const float ax = element.rotate ? 1.4f * h * dir.x : h;
        const float ay = element.rotate ? 1.4f * h * dir.y : h;
        // Position 0 gives the light itself, 1 the screen centre and 2 the point mirrored across
        // it, as the factor becomes -1.
        const float cx = (1.0f - element.position) * p.x;
        const float cy = (1.0f - element.position) * p.y;
        ColorRGBAf color = element.color;
        if (element.useLightColor)
        {
            color = ColorRGBAf(color.r * entry.color.r, color.g * entry.color.g, color.b * entry.color.b, color.a * entry.color.a);
            // With the light's colour an element dims only if it asks for it; without it, an
            // element always dims.
            if (element.fade)
                color = ColorRGBAf(color.r * g, color.g * g, color.b * g, color.a * g);
        }
        else
            color = ColorRGBAf(color.r * g, color.g * g, color.b * g, color.a * g);
        ColorRGBA32 packed = ToColorRGBA32(color);
        if (linearColorSpace)
            packed = GammaToLinearColor32(packed);
        out[n++] = FlareVertex{Vector3f(cx - ax, cy - ay, p.z), packed, uMax, 1.0f - vMin};
        out[n++] = FlareVertex{Vector3f(cx + ay, cy - ax, p.z), packed, uMin, 1.0f - vMin};
        out[n++] = FlareVertex{Vector3f(cx + ax, cy + ay, p.z), packed, uMin, 1.0f - vMax};
        out[n++] = FlareVertex{Vector3f(cx - ay, cy + ax, p.z), packed, uMax, 1.0f - vMax};
    }
    return n;
}

namespace
{
void RenderFlareElements(Flare& flare, const Vector3f& p, const FlareManager::Entry& entry, const ChannelBindingMap* pass,
                         float brightness)
{
    // A negative half texel means not measured yet. A missing texture gives 0, which also ends the
    // measuring until the flare is read again.
    if (flare.halfTexel.x < 0.0f)
    {
        const Texture* texture = ObjectCast<Texture>(ResolveInstanceIDToObject(flare.textureID));
        flare.halfTexel = texture != nullptr ? Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f) : Vector2f(0.0f, 0.0f);
    }
    if (flare.elements.empty() || pass == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    const uint32_t vertexCount = uint32_t(flare.elements.size() * 4);
    // When no vertex space is left this flare is skipped for the frame.
    if (!vbo.GetChunk(sizeof(FlareVertex), vertexCount, 0, kPrimitiveQuads, chunk))
        return;
    const RenderSettings* settings = GetRenderSettings();
    const float fog = settings != nullptr ? settings->CalcFogFactor(p.z) : 0.0f;
    const int written = MakeFlareElementVertices(flare, p, entry, brightness, GetActiveColorSpace() == kLinearColorSpace, fog,
                                                 static_cast<FlareVertex*>(chunk.vertices));
    // The chunk must be handed back with the count actually written before it can be drawn.
    vbo.ReleaseChunk(chunk, uint32_t(written), 0);
    static CachedVertexFormat s_Format(kFlareChannelMask);
    vbo.DrawChunk(chunk, pass, s_Format.Get()->GetVertexDeclaration(pass->GetChannelMask(), nullptr));
}
} // namespace

void FlareManager::RenderFlares()
{
    auto* material = ObjectCast<Orlen::Material>(ResolveInstanceIDToObject(m_MaterialID));
    const CameraRegistry* registry = GetCameraRegistryPtr();
    const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
    if (material == nullptr || camera == nullptr)
        return;
    // The fade advances here, so it moves once for each RenderFlares call of the camera.
    Update(*camera);
    const dynamic_array<float>* brightness = GetBrightness(camera);
    // Only cameras registered through AddCamera have an array, so others draw no flares.
    if (brightness == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The vertices are already in view space, so the camera's view must not be applied a second
    // time. Both saved matrices are put back after the loop.
    device.SetViewMatrix(Matrix4x4f());
    const float nearClip = camera->GetNearClipPlane();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    int32_t previousTexture = 0;
    const ChannelBindingMap* pass = nullptr;
    for (size_t i = 0; i < m_Entries.size() && i < brightness->size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        const float b = (*brightness)[i];
        if (!entry.used || !(b > 0.0f))
            continue;
        Flare* flare = ResolveFlare(entry.flareID);
        const Texture* texture = flare != nullptr ? ObjectCast<Texture>(ResolveInstanceIDToObject(flare->textureID)) : nullptr;
        if (texture == nullptr)
            continue;
        // A directional light is placed towards its source at twice the near clip distance, 0.6
        // units for a near plane of 0.3 and a unit direction. The distance does not change the
        // size on screen, which is scaled with depth. The direction is transformed without the
        // camera's translation.
        const Vector3f position = entry.directional ? worldToCamera.MultiplyVector3(entry.position) * (-2.0f * nearClip)
                                                    : worldToCamera.MultiplyPoint3(entry.position);
        // Consecutive flares that share a texture reuse the pass. The global texture is set before
        // SetPass, so that the pass is applied with the new one.
        if (flare->textureID != previousTexture || pass == nullptr)
        {
            const TextureInfo info = texture->GetTextureInfo();
            if (Pipeform::PropertySheet* globals = Pipeform::GetGlobalShaderState().properties)
                globals->SetTexture(FlareTextureProperty(), &info);
            pass = material->SetPass(0);
            previousTexture = flare->textureID;
        }
        // Visibility times the flare's own strength: half faded in at strength 2 draws at 1.
        RenderFlareElements(*flare, position, entry, pass, b * entry.brightness);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

FlareManager& GetFlareManager()
{
    if (gFlareManager == nullptr)
    {
        gFlareManager = ORLEN_NEW(FlareManager, kMemRenderer)();
        // The shader is looked up only here. If it is missing the ID stays 0, and RenderFlares
        // draws nothing for the life of this manager.
        if (Orlen::Material* material = MakeFlareMaterial())
            gFlareManager->m_MaterialID = material->GetInstanceID();
    }
    return *gFlareManager;
}

// Does not create the manager, so clean-up code can use it; null before the first use and after
// DestroyFlareManager.
FlareManager* GetFlareManagerPointer()
{
    return gFlareManager;
}

void DestroyFlareManager()
{
    if (gFlareManager != nullptr)
    {
        // The material goes first, as its ID is stored in the manager.
        if (Object* material = ResolveInstanceIDToObject(gFlareManager->m_MaterialID))
            DestroyObject(material);
    }
    ORLEN_DELETE(gFlareManager, kMemRenderer);
    gFlareManager = nullptr;
}
