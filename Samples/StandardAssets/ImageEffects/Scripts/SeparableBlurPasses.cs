using OrlenEngine;

// The vertical and horizontal pass pair the optimised blur and bloom share: each leaves its input
// back in the pool and hands on a new temporary.
static class SeparableBlur
{
    public static RenderTexture Temporary(int width, int height, RenderTextureFormat format)
    {
        RenderTexture texture = RenderTexture.GetTemporary(width, height, 0, format);
        texture.filterMode = FilterMode.Bilinear;
        return texture;
    }

    public static RenderTexture PassPair(RenderTexture blurred, Material material, int vertical, int horizontal,
                                         RenderTextureFormat format)
    {
        RenderTexture across = Temporary(blurred.width, blurred.height, format);
        Graphics.Blit(blurred, across, material, vertical);
        RenderTexture.ReleaseTemporary(blurred);
        RenderTexture back = Temporary(across.width, across.height, format);
        Graphics.Blit(across, back, material, horizontal);
        RenderTexture.ReleaseTemporary(across);
        return back;
    }
}
