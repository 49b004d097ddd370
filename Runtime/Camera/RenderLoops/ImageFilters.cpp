#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Pipeform/FastPropertyName.h"

namespace
{
constexpr uint32_t kHideAndDontSave = 61;
// A texture whose data lies inside a larger device texture: only part of it is sampled.
constexpr int kUsageModeDataInLargerTexture = 6;
constexpr float kBlitNearPlane = -1.0f;
constexpr float kBlitFarPlane = 100.0f;

// Forgotten at engine clean-up, not destroyed: the object model frees it with the other objects.
// Held by reference and checked against the mapper's shader, so that a destroyed material or a
// replaced shader makes a new one.
PPtr<Orlen::Material> gBlitCopyMaterial;

void ForgetBlitCopyMaterial(void*) { gBlitCopyMaterial = PPtr<Orlen::Material>(); }
InitCleanupRegistration s_BlitCopyMaterialCleanup(nullptr, &ForgetBlitCopyMaterial, 1);

int32_t MainTexID()
{
    static const int32_t id = FastPropertyName::Init("_MainTex");
    return id;
}

// A render texture with more than one sample is bound: the blit resolves into its destination.
bool MultisampledTargetActive()
{
    const RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

// The destination's surfaces, or the back buffer's for null; false when it cannot be created.
bool GetTargetSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    if (texture == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return true;
    }
    if (!texture->IsCreated() && !texture->Create())
        return false;
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
    return true;
}

// Sets the source as the material's "_MainTex" when it has one, for the lifetime of the blit.
class BlitSource
{
public:
    BlitSource(Texture* source, Orlen::Material& material) : m_Material(material)
    {
        if (source == nullptr)
            return;
        if (material.HasProperty(MainTexID()))
        {
            material.SetTexture(MainTexID(), source);
            m_SetMainTex = true;
        }
        flipY = source->GetTexelSizeY() < 0.0f;
    }
    ~BlitSource()
    {
        if (m_SetMainTex)
            m_Material.SetTexture(MainTexID(), nullptr);
    }
    BlitSource(const BlitSource&) = delete;
    BlitSource& operator=(const BlitSource&) = delete;

    bool flipY = false;

private:
    Orlen::Material& m_Material;
    bool m_SetMainTex = false;
};
} // namespace

void ImageFilters::SetBlitTarget(RenderTexture* destination, int targetFlags, int cubeFace)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (!GetTargetSurfaces(destination, color, depth))
        return;
    RenderTexture* textures[1] = {destination};
    RenderTexture::SetRenderTargets(1, &color, depth, textures, 0, cubeFace, static_cast<uint32_t>(targetFlags));
}

Orlen::Material* ImageFilters::GetBlitCopyMaterial()
{
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
    {
        ErrorString("Unable to use Blit. Shader is not yet initialized!");
        return nullptr;
    }
    Orlen::Material* material = gBlitCopyMaterial.Resolve();
    if (material != nullptr && material->GetShader() == shader)
        return material;
    DestroyBlitCopyMaterial();
    material = Orlen::Material::CreateMaterial(shader, kHideAndDontSave);
    gBlitCopyMaterial = PPtr<Orlen::Material>(material);
    return material;
}

void ImageFilters::DestroyBlitCopyMaterial()
{
    if (Orlen::Material* material = gBlitCopyMaterial.Resolve())
        DestroyObject(material);
    gBlitCopyMaterial = PPtr<Orlen::Material>();
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination)
{
    if (source == nullptr && destination != nullptr)
    {
        Rectf rect(0.0f, 0.0f, float(destination->GetGLWidth()), float(destination->GetGLHeight()));
        const CameraRegistry* registry = GetCameraRegistryPtr();
        if (const Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr)
            rect = camera->GetRenderRectangle();
        const RectInt grab = AdjustDeviceRectNoOp(GetGfxDevice(), RectfToRectIntRounded(rect));
        destination->GrabPixels(grab.x, grab.y, grab.width, grab.height);
        return;
    }
    if (Orlen::Material* copy = GetBlitCopyMaterial())
        BlitMaterial(source, destination, copy, -1, true, -1);
}

void ImageFilters::BlitMaterial(Texture* source, RenderTexture* destination, Orlen::Material* material, int pass,
                                bool setRenderTarget, int cubeFace)
{
    GfxDevice& device = GetGfxDevice();
    const bool multisampled = MultisampledTargetActive();
    if (multisampled || setRenderTarget || device.HasRandomWriteTargets())
        SetBlitTarget(destination, multisampled ? kRTBindForceResolve : 0, cubeFace);

    const BlitSource mainTex(source, *material);
    float uScale = 1.0f;
    float vScale = 1.0f;
    if (source != nullptr && source->GetUsageMode() == kUsageModeDataInLargerTexture)
    {
        uScale = float(source->GetDataWidth()) / float(source->GetGLWidth());
        vScale = float(source->GetDataHeight()) / float(source->GetGLHeight());
    }

    const SavedDeviceMatrices savedMatrices(device);
    LoadFullScreenOrthoMatrix(0, device, kBlitNearPlane, kBlitFarPlane);
    const int passCount = material->GetPassCount();
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(Format("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass, material->GetName(), passCount));
        return;
    }
    const int first = pass == -1 ? 0 : pass;
    const int end = pass == -1 ? passCount : pass + 1;
    for (int i = first; i < end; ++i)
    {
        const ChannelBindingMap* channels = material->SetPass(i);
        DrawFullScreenQuadWithPass(device, channels, mainTex.flipY, uScale, vScale);
    }
}

void ImageFilters::BlitMultiTap(Texture* source, RenderTexture* destination, Orlen::Material* material, int offsetCount,
                                const float* offsets, int cubeFace)
{
    GfxDevice& device = GetGfxDevice();
    SetBlitTarget(destination, MultisampledTargetActive() ? kRTBindForceResolve : 0, cubeFace);
    const BlitSource mainTex(source, *material);
    const bool flip = mainTex.flipY;
    const float scaleX = source != nullptr ? 1.0f / float(source->GetGLWidth()) : 0.0f;
    const float scaleY = source != nullptr ? 1.0f / float(source->GetGLHeight()) : 0.0f;

    const SavedDeviceMatrices savedMatrices(device);
    LoadFullScreenOrthoMatrix(0, device, kBlitNearPlane, kBlitFarPlane);
    const int32_t blurOffsets = FastPropertyName::Init("_BlurOffsets");
    static const float kCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const int passCount = material->GetPassCount();
    for (int i = 0; i < passCount; ++i)
    {
        if (offsetCount > 0)
            material->SetColor(blurOffsets, ColorRGBAf(offsets[0], offsets[1], 0.0f, flip ? 1.0f : 0.0f));
        const ChannelBindingMap* channels = material->SetPass(i);
        device.ImmediateBegin(kPrimitiveQuads, channels);
        for (const auto& corner : kCorners)
        {
            const float x = corner[0];
            const float v = flip ? 1.0f - corner[1] : corner[1];
            for (int k = 0; k < offsetCount; ++k)
            {
                const float dy = flip ? -offsets[2 * k + 1] : offsets[2 * k + 1];
                device.ImmediateTexCoord(k, x + offsets[2 * k] * scaleX, v + dy * scaleY, 0.0f);
            }
            device.ImmediateVertex(x, corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
}
