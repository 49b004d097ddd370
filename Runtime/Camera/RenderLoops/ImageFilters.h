#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/ICameraImageFilters.h"

class RenderTexture;
class Texture;
namespace Orlen
{
class Material;
}

// A camera's image filters (one record in its render loop) and the blits they and scripts use
// through Graphics.Blit: full-screen quads drawn with material passes from one texture into
// another (a null destination is the screen). While a camera has filters the scene is drawn into a
// pool texture; the filters then run one after another, each reading the previous result, the last
// writing the camera's real target. Every texture comes from the temporary pool and goes back to
// it. Main thread.
class ImageFilters
{
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Into the after-opaque or after-everything list, after the last entry whose component does not
    // come later on its game object (so filters run in component order).
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of the pair, from both lists.
    void RemoveImageFilter(Object* component, ImageFilterCallback renderFunc);
    // Takes the first target (with depth) and the second (without; LDR when an after-opaque filter
    // transforms to LDR) for this render; nothing without filters unless forced. Without
    // non-power-of-two render textures "can't use image filters (npot-RT are not supported or RT
    // are disabled completely)" once per process, and nothing.
    void Prepare(bool forceIntoTexture, bool hdr, int antiAliasing);
    RenderTexture* GetFirstTarget() const { return m_FirstTarget; }
    RenderTexture* GetSecondTarget() const { return m_SecondTarget; }
    RenderTexture* GetLastTarget() const { return m_LastTarget; }
    // The texture the after-everything chain reads.
    RenderTexture* GetSourceTexture(bool forceIntoTexture, bool compositesOnScreen) const;
    // One chain: the after-opaque filters or the rest, ping-ponging through pool textures into the
    // final destination (null: the screen); the after-everything run gives both targets back.
    void DoRender(RenderTexture* finalDestination, bool forceIntoTexture, bool afterOpaque, bool compositesOnScreen, bool hdr);
    bool HasFilters() const { return !m_AfterOpaque.empty() || !m_AfterEverything.empty(); }
    const dynamic_array<ImageFilter>& GetAfterOpaqueFilters() const { return m_AfterOpaque; }
    const dynamic_array<ImageFilter>& GetAfterEverythingFilters() const { return m_AfterEverything; }

    // A pool texture of the current camera's size named "ImageEffects Temp", upright: depth format
    // 2 or none, the device's default HDR or LDR format.
    static RenderTexture* GetTemporaryTarget(bool depth, bool hdr, int antiAliasing);
    // Whether a filter's render function is running (the chain's depth rules apply).
    static bool IsInFilterCall();

    // Copies the source into the destination with the blit copy material; with no source the
    // destination grabs the current render target (the current camera's rectangle of it).
    static void Blit(Texture* source, RenderTexture* destination);
    // Every pass of the material in order for pass -1, else that pass; another pass logs "Invalid
    // pass number (%d) for Graphics.Blit. Material=%s, npasses=%d" and draws nothing. The source is
    // the material's "_MainTex" while it draws.
    static void BlitMaterial(Texture* source, RenderTexture* destination, Orlen::Material* material, int pass,
                             bool setRenderTarget, int cubeFace);
    // A blit that reads the texture it writes copies the source into a pool texture first.
    //
    // One quad per pass with a texture-coordinate tap per offset on units 0, 1, …; the first offset
    // also goes to the material's "_BlurOffsets".
    static void BlitMultiTap(Texture* source, RenderTexture* destination, Orlen::Material* material, int offsetCount,
                             const float* offsets, int cubeFace);
    // The material of "Hidden/BlitCopy", made on first use; null (with "Unable to use Blit. Shader
    // is not yet initialized!") while the shader is missing.
    static Orlen::Material* GetBlitCopyMaterial();
    // Destroys it (graphics shutdown); the next blit makes it again.
    static void DestroyBlitCopyMaterial();
    // The destination's colour and depth surfaces (the back buffer's for null) become the target.
    static void SetBlitTarget(RenderTexture* destination, int targetFlags, int cubeFace);

    // What one material blit draws, as tools that follow a frame's blits see it: told before the
    // passes are drawn, with the material's properties as the passes will read them. Pass -1 is
    // every pass; a multi-tap blit reports pass -1.
    struct BlitRecord
    {
        Texture* source;
        RenderTexture* destination;
        Orlen::Material* material;
        int pass;
    };
    using BlitObserver = void (*)(const BlitRecord& blit, void* userData);
    // One observer at a time; null stops observing.
    static void SetBlitObserver(BlitObserver observer, void* userData);

private:
    void SwitchToLDRTarget(RenderTexture*& spare);
    void ReleaseTarget(RenderTexture* texture);
    void ReleasePreparedTargets();
    void ReleaseUnlessPrepared(RenderTexture* texture);

    dynamic_array<ImageFilter> m_AfterOpaque{kMemRenderer};
    dynamic_array<ImageFilter> m_AfterEverything{kMemRenderer};
    RenderTexture* m_FirstTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
    RenderTexture* m_LastTarget = nullptr;
};
