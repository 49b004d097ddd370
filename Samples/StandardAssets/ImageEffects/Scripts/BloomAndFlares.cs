using OrlenEngine;

// The older bloom: a quarter-size bright pass, separable blur, optional ghost flares or streaks, and
// the composite over the image, with three quarter-size buffers.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Bloom and Glow/BloomAndFlares (3.5, Deprecated)")]
public class BloomAndFlares : ImageEffectBase
{
    const float kTexelUnit = 1.0f / 512.0f;

    public int settingsDetail;
    public int blendMode;
    public int hdrChoice;
    bool useHdr;
    public float spreadScale;
    public float brightMixValue;
    public float glowIntensity;
    public float glowThreshold;
    public int glowBlurPasses;
    public bool flaresEnabled;
    public int flareBlurPasses;
    public int flareStyle;
    public float flareStretch;
    public float flareStrength;
    public float flareCutoff;
    public Color flareTintA;
    public Color flareTintB;
    public Color flareTintC;
    public Color flareTintD;
    public Texture2D flareMask;
    public Shader flareGhostShader;
    Material flareGhostMaterial;
    public Shader vignetteShader;
    Material vignetteMaterial;
    public Shader separableBlurShader;
    Material separableBlurMaterial;
    public Shader addShader;
    Material addMaterial;
    public Shader compositeShader;
    Material compositeMaterial;
    public Shader streakShader;
    Material streakMaterial;
    public Shader brightFilterShader;
    Material brightFilterMaterial;

    public BloomAndFlares()
    {
        settingsDetail = 0;
        blendMode = 1;
        hdrChoice = 0;
        useHdr = false;
        spreadScale = 1.5f;
        brightMixValue = 0.5f;
        glowIntensity = 1.0f;
        glowThreshold = 0.5f;
        glowBlurPasses = 2;
        flaresEnabled = false;
        flareBlurPasses = 2;
        flareStyle = 1;
        flareStretch = 3.5f;
        flareStrength = 1.0f;
        flareCutoff = 0.3f;
        flareTintA = new Color(0.4f, 0.4f, 0.8f, 0.75f);
        flareTintB = new Color(0.4f, 0.8f, 0.8f, 0.75f);
        flareTintC = new Color(0.8f, 0.4f, 0.8f, 0.75f);
        flareTintD = new Color(0.8f, 0.4f, 0.0f, 0.75f);
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        compositeMaterial = AcquireMaterial(compositeShader, compositeMaterial);
        flareGhostMaterial = AcquireMaterial(flareGhostShader, flareGhostMaterial);
        vignetteMaterial = AcquireMaterial(vignetteShader, vignetteMaterial);
        separableBlurMaterial = AcquireMaterial(separableBlurShader, separableBlurMaterial);
        addMaterial = AcquireMaterial(addShader, addMaterial);
        streakMaterial = AcquireMaterial(streakShader, streakMaterial);
        brightFilterMaterial = AcquireMaterial(brightFilterShader, brightFilterMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(compositeMaterial, flareGhostMaterial, vignetteMaterial, separableBlurMaterial,
                                                   addMaterial, streakMaterial, brightFilterMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        if (hdrChoice == 0)
            useHdr = source.format == RenderTextureFormat.ARGBHalf && GetComponent<Camera>().hdr;
        else
            useHdr = hdrChoice == 1;
        useHdr = useHdr && hdrTexturesSupported;
        int finalPass = useHdr ? 1 : blendMode;
        RenderTextureFormat format = useHdr ? RenderTextureFormat.ARGBHalf : RenderTextureFormat.Default;
        int quarterWidth = source.width / 4;
        int quarterHeight = source.height / 4;
        float aspect = (float)source.width / (float)source.height;

        RenderTexture half = RenderTexture.GetTemporary(source.width / 2, source.height / 2, 0, format);
        RenderTexture a = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
        RenderTexture b = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
        RenderTexture c = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
        Graphics.Blit(source, half, compositeMaterial, 2);
        Graphics.Blit(half, a, compositeMaterial, 2);
        RenderTexture.ReleaseTemporary(half);

        BrightFilterMixed(glowThreshold, brightMixValue, a, b);
        a.DiscardContents();

        if (glowBlurPasses < 1)
            glowBlurPasses = 1;
        for (int i = 0; i < glowBlurPasses; ++i)
        {
            float spread = (1.0f + i * 0.5f) * spreadScale;
            RenderTexture from = i == 0 ? b : a;
            separableBlurMaterial.SetVector("_BlurStep", new Vector4(0.0f, spread * kTexelUnit, 0.0f, 0.0f));
            Graphics.Blit(from, c, separableBlurMaterial);
            from.DiscardContents();
            separableBlurMaterial.SetVector("_BlurStep", new Vector4(spread / aspect * kTexelUnit, 0.0f, 0.0f, 0.0f));
            Graphics.Blit(c, a, separableBlurMaterial);
            c.DiscardContents();
        }

        if (flaresEnabled)
        {
            if (flareStyle != 0)
            {
                streakMaterial.SetVector("_StreakCutoff", new Vector4(flareCutoff, 1.0f / (1.0f - flareCutoff), 0.0f, 0.0f));
                streakMaterial.SetVector("_StreakTint", (Vector4)(flareTintA * flareTintA.a * flareStrength));
                // The first streak pass reads the last vertical blur, already marked discardable.
                Graphics.Blit(c, b, streakMaterial, 2);
                c.DiscardContents();
                Graphics.Blit(b, c, streakMaterial, 3);
                b.DiscardContents();
                streakMaterial.SetVector("_BlurStep", new Vector4(spreadScale / aspect * kTexelUnit, 0.0f, 0.0f, 0.0f));
                streakMaterial.SetFloat("_StreakWidth", flareStretch);
                Graphics.Blit(c, b, streakMaterial, 1);
                c.DiscardContents();
                streakMaterial.SetFloat("_StreakWidth", flareStretch * 2.0f);
                Graphics.Blit(b, c, streakMaterial, 1);
                b.DiscardContents();
                streakMaterial.SetFloat("_StreakWidth", flareStretch * 4.0f);
                Graphics.Blit(c, b, streakMaterial, 1);
                c.DiscardContents();
                for (int i = 0; i < flareBlurPasses; ++i)
                {
                    separableBlurMaterial.SetVector("_BlurStep", new Vector4(flareStretch * 2.0f / aspect * kTexelUnit, 0.0f, 0.0f, 0.0f));
                    Graphics.Blit(b, c, separableBlurMaterial);
                    b.DiscardContents();
                    separableBlurMaterial.SetVector("_BlurStep", new Vector4(flareStretch * 2.0f / aspect * kTexelUnit, 0.0f, 0.0f, 0.0f));
                    Graphics.Blit(c, b, separableBlurMaterial);
                    c.DiscardContents();
                }
                if (flareStyle == 1)
                {
                    AddOnto(1.0f, b, a);
                }
                else
                {
                    ApplyFlareMask(1.0f, b, c);
                    b.DiscardContents();
                    AddGhostFlares(c, b);
                    c.DiscardContents();
                    AddOnto(1.0f, b, a);
                }
                b.DiscardContents();
            }
            else
            {
                BrightFilterMixed(flareCutoff, 0.0f, a, c);
                a.DiscardContents();
                ApplyFlareMask(0.975f, c, b);
                c.DiscardContents();
                AddGhostFlares(b, a);
                b.DiscardContents();
            }
        }

        compositeMaterial.SetFloat("_BlendIntensity", glowIntensity);
        compositeMaterial.SetTexture("_BaseImage", source);
        Graphics.Blit(a, destination, compositeMaterial, finalPass);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
        RenderTexture.ReleaseTemporary(c);
    }

    void BrightFilterMixed(float threshold, float mix, RenderTexture from, RenderTexture to)
    {
        float second = useHdr ? 1.0f : 1.0f / (1.0f - threshold);
        brightFilterMaterial.SetVector("_BrightCutoff", new Vector4(threshold, second, 0.0f, 0.0f));
        brightFilterMaterial.SetFloat("_BrightMix", mix);
        Graphics.Blit(from, to, brightFilterMaterial);
    }

    void ApplyFlareMask(float amount, RenderTexture from, RenderTexture to)
    {
        if (flareMask)
        {
            compositeMaterial.SetTexture("_BaseImage", flareMask);
            Graphics.Blit(from, to, compositeMaterial, 3);
        }
        else
        {
            vignetteMaterial.SetFloat("_VignetteAmount", amount);
            Graphics.Blit(from, to, vignetteMaterial);
        }
    }

    void AddGhostFlares(RenderTexture from, RenderTexture to)
    {
        flareGhostMaterial.SetVector("_GhostTintA", (Vector4)(flareTintA * flareStrength));
        flareGhostMaterial.SetVector("_GhostTintB", (Vector4)(flareTintB * flareStrength));
        flareGhostMaterial.SetVector("_GhostTintC", (Vector4)(flareTintC * flareStrength));
        flareGhostMaterial.SetVector("_GhostTintD", (Vector4)(flareTintD * flareStrength));
        Graphics.Blit(from, to, flareGhostMaterial);
    }

    void AddOnto(float intensity, RenderTexture from, RenderTexture to)
    {
        addMaterial.SetFloat("_BlendIntensity", intensity);
        Graphics.Blit(from, to, addMaterial);
    }
}
