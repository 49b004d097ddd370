/*
 * Runs a camera's chains of full-screen filters and does the blits that such filters draw with.
 * Prepare takes two pool textures, and DoRender hands every filter the output of the one before
 * it, with the last one writing the chain's destination. The after-opaque chain has to run before
 * the after-everything chain, which may read its result and gives the prepared textures back when
 * it ends. While a callback runs, gPassState tells SetBlitTarget which textures the chain starts
 * and ends with, so a blit into the destination can use the scene's depth buffer.
 */
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
constexpr uint32_t kHideAndDontSave = 61;
// A texture whose data lies inside a larger device texture: only part of it is sampled.
constexpr int kUsageModeDataInLargerTexture = 6;
// The range takes in depths on both sides of zero, so the 0.1 that BlitMultiTap gives its vertices
// lies inside it whichever way the depth axis points.
constexpr float kBlitNearPlane = -1.0f;
constexpr float kBlitFarPlane = 100.0f;

// Forgotten at engine clean-up, not destroyed: the object model frees it with the other objects.
// Held by reference and checked against the mapper's shader, so that a destroyed material or a
// replaced shader makes a new one.
PPtr<Orlen::Material> gBlitCopyMaterial;

void ForgetBlitCopyMaterial(void*) { gBlitCopyMaterial = PPtr<Orlen::Material>(); }
InitCleanupRegistration s_BlitCopyMaterialCleanup(nullptr, &ForgetBlitCopyMaterial, 1);

// The name is looked up on the first call and the id is kept, so nothing is looked up during
// static initialisation.
int32_t MainTexID()
{
    static const int32_t id = FastPropertyName::Init("_MainTex");
    return id;
}

// A render texture with more than one sample is bound: the blit resolves into its destination.
bool MultisampledTargetActive()
{
    // This looks at the target bound now, not at a blit's destination, so it has to be asked
    // before SetBlitTarget binds another one.
    const RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

// The chain a camera's filters run in: saved and restored by every run, so chains nest when a
// filter renders another camera.
struct FilterPassState
{
    // True from just before a filter's target surfaces are looked up until its callback has
    // returned. Outside that span GetTargetSurfaces gives a texture its own depth surface.
    bool inFilterCall = false;
    RenderTexture* chainSource = nullptr;      // carries the scene's depth buffer
    // Null when the chain ends in the back buffer.
    RenderTexture* chainDestination = nullptr;
};
FilterPassState gPassState;

// Prepare and DoRender both ask this, so a device that gets no prepared targets runs no chain
// either.
bool CanUseImageFilters()
{
    return gGraphicsCaps.npotRenderTextures > 0 && RenderTexturesSupported();
}

// Create is called just for a texture that is not created yet; false means that it failed and the
// surfaces must not be used.
bool EnsureCreated(RenderTexture& texture)
{
    return texture.IsCreated() || texture.Create();
}

// The destination's surfaces, or the back buffer's for null; false when it cannot be created. A
// filter writing the chain's destination of the scene's size draws with the scene's depth buffer.
bool GetTargetSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    if (texture == nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        return true;
    }
    if (!EnsureCreated(*texture))
        return false;
    // With a 1280x720 scene and a 1280x720 destination, the colour comes from the destination and
    // the depth from the scene. A 640x360 destination keeps its own depth, because colour and
    // depth bound together have to match in size. EnsureCreated stands last so that the source is
    // not created for a target that would not use it.
    RenderTexture* source = gPassState.chainSource;
    if (texture == gPassState.chainDestination && gPassState.inFilterCall && source != nullptr && source->GetWidth() == texture->GetWidth() &&
        source->GetHeight() == texture->GetHeight() && EnsureCreated(*source))
    {
        color = texture->GetColorSurface();
        depth = source->GetDepthSurface();
        return true;
    }
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
    return true;
}

// The position of the filter's component on its game object; -1 without one.
int ComponentIndexOf(const ImageFilter& filter)
{
    // A filter whose component is not a Component, or has no game object, gets -1 and so sorts
    // ahead of those with a real index.
    const auto* component = dynamic_cast<const Component*>(filter.component);
    const GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

// Upright: the vertical texel size positive (SetVerticalFlip(true) makes it so).
void MarkUpright(RenderTexture* texture)
{
    if (texture != nullptr)
        texture->SetVerticalFlip(true);
}

// Sets the source as the material's "_MainTex" when it has one, for the lifetime of the blit.
class BlitSource
{
public:
    // A null source leaves the material untouched and flipY false. For any other source flipY is
    // read even if the material has no "_MainTex", since the quad's coordinates depend on it
    // either way.
    BlitSource(Texture* source, Orlen::Material& material) : m_Material(material)
    {
        if (source == nullptr)
            return;
        if (material.HasProperty(MainTexID()))
        {
            material.SetTexture(MainTexID(), source);
            m_SetMainTex = true;
        }
        // A negative vertical texel size marks an image stored upside down; the blits then mirror
        // their v coordinate.
        flipY = source->GetTexelSizeY() < 0.0f;
    }
    ~BlitSource()
    {
        // The slot is cleared, not put back to what it held before, so the material does not go on
        // referring to a texture that may return to the pool.
        if (m_SetMainTex)
            m_Material.SetTexture(MainTexID(), nullptr);
    }
    // A copy's destructor would clear "_MainTex" while the first object's blit still needs it.
    BlitSource(const BlitSource&) = delete;
    BlitSource& operator=(const BlitSource&) = delete;

    bool flipY = false;

private:
    Orlen::Material& m_Material;
    bool m_SetMainTex = false;
};
} // namespace

// A null destination means the back buffer. When the destination's surfaces cannot be created, the
// bound targets stay as they were.
void ImageFilters::SetBlitTarget(RenderTexture* destination, int targetFlags, int cubeFace)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (!GetTargetSurfaces(destination, color, depth))
        return;
    RenderTexture* textures[1] = {destination};
    RenderTexture::SetRenderTargets(1, &color, depth, textures, 0, cubeFace, static_cast<uint32_t>(targetFlags));
}

// Answers null when there is no mapper or the shader is not found; Blit then draws nothing. The
// shader is looked up on every call, which is how a replaced one is noticed.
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
    // This must come before the reference is overwritten, since nothing here would lead to the old
    // material afterwards.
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

// A null source with a texture as destination draws nothing: the destination grabs the pixels
// itself, from the current camera's rectangle or, without a camera, from one of its own size. In
// the other cases all passes of the copy material are drawn.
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

namespace
{
ImageFilters::BlitObserver gBlitObserver = nullptr;
void* gBlitObserverData = nullptr;

// Callers report after swapping in the pool copy, so the record names the texture that is really
// read. Blitting A onto A with a pool available gives two records: A to the copy with the copy
// material, then the copy to A.
void TellBlitObserver(Texture* source, RenderTexture* destination, Orlen::Material* material, int pass)
{
    if (gBlitObserver != nullptr)
        gBlitObserver(ImageFilters::BlitRecord{source, destination, material, pass}, gBlitObserverData);
}

// A pool copy of a source that is also the destination, so no pass reads what it writes; null when
// they differ or the pool has none.
RenderTexture* CopyOfSourceReadAsTarget(Texture* source, RenderTexture* destination)
{
    TempTexturePool* pool = GetTempTexturePool();
    // Two nulls compare equal too, but they mean no source and the back buffer, so null is ruled
    // out first.
    if (source == nullptr || source != destination || pool == nullptr)
        return nullptr;
    RenderTexture* copy = pool->GetTemporary(destination->GetWidth(), destination->GetHeight(), 0, destination->GetColorFormat(), 0, 0, 1);
    // The copy differs from the source, so the nested blit makes no copy of its own and the
    // recursion ends after one level.
    if (copy != nullptr)
        ImageFilters::Blit(source, copy);
    return copy;
}

// Gives the copy back once the blit that read it is done.
struct SourceCopy
{
    RenderTexture* texture;
    ~SourceCopy()
    {
        if (texture != nullptr)
            GetTempTexturePool()->ReleaseTemporary(texture);
    }
};
} // namespace

// There is one observer at a time: a new one replaces the last, and null turns reporting off.
void ImageFilters::SetBlitObserver(BlitObserver observer, void* userData)
{
    gBlitObserver = observer;
    gBlitObserverData = userData;
}

// Pass -1 draws every pass in order. The material is used unchecked and must not be null.
void ImageFilters::BlitMaterial(Texture* source, RenderTexture* destination, Orlen::Material* material, int pass,
                                bool setRenderTarget, int cubeFace)
{
    // Declared before mainTex and so destroyed after it: the material lets go of the copy before
    // the pool gets it back, on the early return as well.
    const SourceCopy copy{CopyOfSourceReadAsTarget(source, destination)};
    if (copy.texture != nullptr)
        source = copy.texture;
    TellBlitObserver(source, destination, material, pass);
    GfxDevice& device = GetGfxDevice();
    const bool multisampled = MultisampledTargetActive();
    // The target is bound even against setRenderTarget when a multisampled one is active, which
    // needs the resolve flag, or when random-write targets are set.
    if (multisampled || setRenderTarget || device.HasRandomWriteTargets())
        SetBlitTarget(destination, multisampled ? int(kRTBindForceResolve) : 0, cubeFace);

    const BlitSource mainTex(source, *material);
    float uScale = 1.0f;
    float vScale = 1.0f;
    // The quad must stop where the data stops: 1280x720 of data in a 2048x1024 texture gives
    // scales of 0.625 and 0.703125.
    if (source != nullptr && source->GetUsageMode() == kUsageModeDataInLargerTexture)
    {
        uScale = float(source->GetDataWidth()) / float(source->GetGLWidth());
        vScale = float(source->GetDataHeight()) / float(source->GetGLHeight());
    }

    const SavedDeviceMatrices savedMatrices(device);
    LoadFullScreenOrthoMatrix(0, device, kBlitNearPlane, kBlitFarPlane);
    const int passCount = material->GetPassCount();
    // A material with three passes accepts -1 to 2. Another number draws nothing, though the
    // target has already been bound.
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        ErrorString(Format("Invalid pass number (%d) for Graphics.Blit. Material=%s, npasses=%d", pass, material->GetName(), passCount));
        return;
    }
    // With three passes, -1 gives the range 0 to 3 and pass 1 gives 1 to 2; the end is not
    // included.
    const int first = pass == -1 ? 0 : pass;
    const int end = pass == -1 ? passCount : pass + 1;
    for (int i = first; i < end; ++i)
    {
        const ChannelBindingMap* channels = material->SetPass(i);
        DrawFullScreenQuadWithPass(device, channels, mainTex.flipY, uScale, vScale);
    }
}

// Draws one quad per pass with offsetCount sets of texture coordinates, each shifted by its own
// offset, so that a shader can sample the source several times in one pass. The offsets are x, y
// pairs in texels, and the array must hold 2 * offsetCount floats.
void ImageFilters::BlitMultiTap(Texture* source, RenderTexture* destination, Orlen::Material* material, int offsetCount,
                                const float* offsets, int cubeFace)
{
    const SourceCopy copy{CopyOfSourceReadAsTarget(source, destination)};
    if (copy.texture != nullptr)
        source = copy.texture;
    TellBlitObserver(source, destination, material, -1);
    GfxDevice& device = GetGfxDevice();
    SetBlitTarget(destination, MultisampledTargetActive() ? int(kRTBindForceResolve) : 0, cubeFace);
    const BlitSource mainTex(source, *material);
    const bool flip = mainTex.flipY;
    // Turns texels into texture coordinates: an offset of 2 on a 256 wide source moves the sample
    // by 0.0078125. Without a source the scale is 0 and all taps fall on the corner itself.
    const float scaleX = source != nullptr ? 1.0f / float(source->GetGLWidth()) : 0.0f;
    const float scaleY = source != nullptr ? 1.0f / float(source->GetGLHeight()) : 0.0f;

    const SavedDeviceMatrices savedMatrices(device);
    LoadFullScreenOrthoMatrix(0, device, kBlitNearPlane, kBlitFarPlane);
    const int32_t blurOffsets = FastPropertyName::Init("_BlurOffsets");
    // The corners go round the edge; in another order the quad would cross itself.
    static const float kCorners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const int passCount = material->GetPassCount();
    for (int i = 0; i < passCount; ++i)
    {
        // Carries just the first pair, plus 1 in the last component when the source is flipped. It
        // is set before SetPass so that the pass is bound with the new value.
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
                // Mirroring v also turns the direction of an offset round, so its sign changes
                // with it. On a 100 high source an offset of 3 at the corner y = 0 gives v = 0.03,
                // or 0.97 when flipped, which is the same row of the image.
                const float dy = flip ? -offsets[2 * k + 1] : offsets[2 * k + 1];
                device.ImmediateTexCoord(k, x + offsets[2 * k] * scaleX, v + dy * scaleY, 0.0f);
            }
            // The vertex comes after its coordinates, because an immediate-mode vertex takes the
            // values set before it.
            device.ImmediateVertex(x, corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
}

// Covers targets that were prepared but whose final chain did not run.
ImageFilters::~ImageFilters()
{
    ReleasePreparedTargets();
}

void ImageFilters::ReleasePreparedTargets()
{
    ReleaseTarget(m_FirstTarget);
    ReleaseTarget(m_SecondTarget);
}

bool ImageFilters::IsInFilterCall()
{
    return gPassState.inFilterCall;
}

// Keeps each list in the order of the components on their game object, as it is at the time of
// adding. The search goes from the back for the last entry with an index no higher: adding 3 to 1,
// 3, 3, 5 inserts at position 3, behind its equals. When there is none, the filter goes to the
// front.
void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.afterOpaque ? m_AfterOpaque : m_AfterEverything;
    const int index = ComponentIndexOf(filter);
    size_t position = 0;
    for (size_t i = list.size(); i > 0; --i)
        if (ComponentIndexOf(list[i - 1]) <= index)
        {
            position = i;
            break;
        }
    list.insert(list.begin() + position, filter);
}

// Component and callback must both match, and each matching entry goes, duplicates included, from
// both lists.
void ImageFilters::RemoveImageFilter(Object* component, ImageFilterCallback renderFunc)
{
    for (dynamic_array<ImageFilter>* list : {&m_AfterOpaque, &m_AfterEverything})
    {
        size_t kept = 0;
        // kept is never ahead of i, so no entry is overwritten before it has been read, and the
        // rest stay in order.
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].component != component || (*list)[i].renderFunc != renderFunc)
                (*list)[kept++] = (*list)[i];
        list->resize_uninitialized(kept);
    }
}

RenderTexture* ImageFilters::GetTemporaryTarget(bool depth, bool hdr, int antiAliasing)
{
    TempTexturePool* pool = GetTempTexturePool();
    if (pool == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const int format = hdr ? device.GetDefaultHDRRenderTextureFormat() : device.GetDefaultRenderTextureFormat();
    RenderTexture* texture = pool->GetTemporary(-1, -1, depth ? 2 : 0, format, 0, 0, antiAliasing);
    if (texture == nullptr)
        return nullptr;
    MarkUpright(texture);
    texture->SetName("ImageEffects Temp");
    return texture;
}

// Without filters and without a forced texture nothing is taken and the camera needs no targets.
// Both members are overwritten further down, so the targets of an earlier call have to be released
// first.
void ImageFilters::Prepare(bool forceIntoTexture, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !forceIntoTexture)
        return;
    if (!CanUseImageFilters())
    {
        // The error is logged once per process, not once per frame.
        static bool reported = false;
        if (!reported)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        reported = true;
        return;
    }
    // The first target gets a depth buffer because it holds the scene that the chains start from;
    // the second does without one.
    m_FirstTarget = GetTemporaryTarget(true, hdr, antiAliasing);
    // The second target receives the after-opaque chain's result, so a single filter there that
    // converts to LDR makes it an LDR target.
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_AfterOpaque)
        secondHDR = secondHDR && !filter.transformsToLDR;
    m_SecondTarget = GetTemporaryTarget(false, secondHDR, antiAliasing);
}

// Has to agree with the destination that DoRender picks for the after-opaque chain. With filters
// in both lists and no compositing on screen that chain ends in the second target, so the next one
// starts there; with no after-opaque filters the scene is still in the first.
RenderTexture* ImageFilters::GetSourceTexture(bool forceIntoTexture, bool compositesOnScreen) const
{
    if (m_AfterOpaque.empty() || (!forceIntoTexture && (m_AfterEverything.empty() || compositesOnScreen)))
        return m_FirstTarget;
    return m_SecondTarget;
}

// The members are cleared along with the release, so ReleasePreparedTargets cannot give the same
// texture back twice.
void ImageFilters::ReleaseTarget(RenderTexture* texture)
{
    if (texture == m_FirstTarget)
        m_FirstTarget = nullptr;
    if (texture == m_SecondTarget)
        m_SecondTarget = nullptr;
    if (TempTexturePool* pool = GetTempTexturePool(); pool != nullptr && texture != nullptr)
        pool->ReleaseTemporary(texture);
}

// Prepared targets are left alone because the after-everything chain may still read them;
// ReleasePreparedTargets returns them later.
void ImageFilters::ReleaseUnlessPrepared(RenderTexture* texture)
{
    if (texture != nullptr && texture != m_FirstTarget && texture != m_SecondTarget)
        if (TempTexturePool* pool = GetTempTexturePool())
            pool->ReleaseTemporary(texture);
}

void ImageFilters::SwitchToLDRTarget(RenderTexture*& spare)
{
    RenderTexture* ldr = GetTemporaryTarget(false, false, 1);
    RenderTexture* old = spare;
    // When the old spare was a prepared target, the new texture takes over its member and is then
    // released the same way.
    if (old == m_FirstTarget)
        m_FirstTarget = ldr;
    if (old == m_SecondTarget)
        m_SecondTarget = ldr;
    if (TempTexturePool* pool = GetTempTexturePool(); pool != nullptr && old != nullptr)
        pool->ReleaseTemporary(old);
    spare = ldr;
}

void ImageFilters::DoRender(RenderTexture* finalDestination, bool forceIntoTexture, bool afterOpaque, bool compositesOnScreen, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    GfxDevice& device = GetGfxDevice();
    // Stands as the result if this run writes nothing; it is replaced near the end once a filter
    // or the copy has written the destination.
    m_LastTarget = RenderTexture::GetActive();
    RenderTexture* source = nullptr;
    RenderTexture* destination = finalDestination;
    if (afterOpaque)
    {
        source = m_FirstTarget;
        // The result stays in a texture if the after-everything chain has to read it or the caller
        // forces one; otherwise it goes straight to the final destination.
        if (forceIntoTexture || (!m_AfterEverything.empty() && !compositesOnScreen))
            destination = m_SecondTarget;
    }
    else
        source = GetSourceTexture(forceIntoTexture, compositesOnScreen);

    const FilterPassState saved = gPassState;
    gPassState = FilterPassState{false, source, destination};
    // A filter may add or remove filters while it runs: the run works on a copy.
    const dynamic_array<ImageFilter> filters(afterOpaque ? m_AfterOpaque : m_AfterEverything);
    RenderTexture* current = source;
    // Intermediate results alternate between two textures. With three filters and no LDR change,
    // the first reads the source and writes a new temporary, the second reads that and writes back
    // into the source, and the third reads the source and writes the destination.
    RenderTexture* spare = nullptr;
    bool currentHDR = hdr;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* target = destination;
        if (i + 1 < filters.size())
        {
            // Done before the target is chosen, so that the converting filter itself already
            // writes to an LDR texture. The last filter needs no switch, as it writes the
            // destination.
            if (filter.transformsToLDR && currentHDR)
            {
                SwitchToLDRTarget(spare);
                currentHDR = false;
            }
            if (spare == nullptr)
                spare = GetTemporaryTarget(false, currentHDR, 1);
            target = spare;
        }
        // Must be set before GetTargetSurfaces, which lends the scene's depth buffer just while
        // this is true.
        gPassState.inFilterCall = true;
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        if (GetTargetSurfaces(target, color, depth))
        {
            // The filter draws the whole target anew, so the old colour need not be loaded; the
            // back buffer's colour is left alone.
            if (color != nullptr && color->backBuffer == 0)
                device.DiscardContents(color);
            RenderSurfaceBase* sourceDepth = gPassState.chainSource != nullptr ? gPassState.chainSource->GetDepthSurface() : nullptr;
            if (depth != nullptr)
            {
                // The scene's depth and the back buffer's keep their contents, since later filters
                // may still test against them. Any other depth buffer holds nothing of use and is
                // discarded.
                if (gPassState.chainSource != nullptr && (depth == sourceDepth || depth->backBuffer != 0))
                    device.ResetRenderSurfaceFlags(depth);
                else
                    device.DiscardContents(depth);
            }
            filter.renderFunc(filter.component, current, target);
        }
        gPassState.inFilterCall = false;
        if (filter.transformsToLDR && hdr && current != nullptr && !currentHDR)
        {
            ReleaseTarget(current);
            current = nullptr;
        }
        // The texture just read may be the next one written, so its orientation is set back
        // whatever the callback did to it.
        MarkUpright(current);
        RenderTexture* read = current;
        current = target;
        spare = read;
    }

    bool copied = false;
    // With no filter to carry the image over, a forced texture would leave it in the source, so it
    // is copied to the final destination.
    if (forceIntoTexture && !afterOpaque && filters.empty())
    {
        Blit(source, finalDestination);
        copied = true;
    }
    // Puts the scene's depth buffer back under the active colour surface, so that what is drawn
    // next still tests against the scene. Size and sample count must match; without an active
    // depth surface the size counts as 0 x 0 and nothing is rebound.
    if (gPassState.chainSource != nullptr && gPassState.chainDestination != nullptr && EnsureCreated(*gPassState.chainSource))
    {
        RenderSurfaceBase* sceneDepth = gPassState.chainSource->GetDepthSurface();
        RenderSurfaceBase* active = device.GetActiveRenderDepthSurface();
        const int width = active != nullptr ? active->width : 0, height = active != nullptr ? active->height : 0;
        const int samples = active != nullptr ? active->samples : 1;
        if (sceneDepth != nullptr && active != sceneDepth && width == sceneDepth->width && height == sceneDepth->height && samples == sceneDepth->samples)
        {
            RenderSurfaceBase* activeColor = device.GetActiveRenderColorSurface(0);
            RenderTexture* textures[1] = {gPassState.chainDestination};
            RenderTexture::SetRenderTargets(1, &activeColor, sceneDepth, textures, 0, -1, 0);
        }
    }
    if (!filters.empty() || copied)
        m_LastTarget = destination;
    // The destination holds the result and is not this function's to release, so it is passed as
    // null, which ReleaseUnlessPrepared ignores.
    ReleaseUnlessPrepared(current == destination ? nullptr : current);
    ReleaseUnlessPrepared(spare == destination ? nullptr : spare);
    // Just the after-everything run ends the use of the prepared targets; after the after-opaque
    // run they still hold the image.
    if (!afterOpaque)
    {
        // The second target is about to return to the pool, so it must not stay recorded as the
        // last target. The comparison has to come before the release, which clears the member.
        if (m_LastTarget == m_SecondTarget)
            m_LastTarget = nullptr;
        ReleasePreparedTargets();
    }
    // Hands an outer chain its state back when this run was started from inside one of its
    // filters.
    gPassState = saved;
}
