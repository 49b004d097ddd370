#pragma once

class RenderTexture;
class Texture;
namespace Orlen
{
class Material;
}

// The blits of a camera's image filters, which scripts reach through Graphics.Blit: full-screen
// quads drawn with material passes from one texture into another (a null destination is the
// screen). Main thread.
class ImageFilters
{
public:
    // Copies the source into the destination with the blit copy material; with no source the
    // destination grabs the current render target (the current camera's rectangle of it).
    static void Blit(Texture* source, RenderTexture* destination);
    // Every pass of the material in order for pass -1, else that pass; another pass logs "Invalid
    // pass number (%d) for Graphics.Blit. Material=%s, npasses=%d" and draws nothing. The source is
    // the material's "_MainTex" while it draws.
    static void BlitMaterial(Texture* source, RenderTexture* destination, Orlen::Material* material, int pass,
                             bool setRenderTarget, int cubeFace);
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
};
