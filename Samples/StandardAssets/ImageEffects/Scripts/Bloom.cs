using OrlenEngine;

// Bloom with lens flares: the bright parts at quarter size, blurred in separable passes, with ghost
// flares, anamorphic streaks or both, composited over the image.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Bloom and Glow/Bloom")]
public class Bloom : ImageEffectBase
{
    const float kTexelUnit = 1.0f / 512.0f;

    public int settingsDetail;
    public int blendMode;
    public int hdrChoice;
    bool useHdr;
    public float spreadScale;
    public int qualityLevel;
    public float glowIntensity;
    public float glowThreshold;
    public Color glowThresholdTint;
    public int glowBlurPasses;
    public int flareBlurPasses;
    public float flareAngle;
    public int flareStyle;
    public float flareStretch;
    public float flareStrength;
    public float flareCutoff;
    public float flareSaturationLevel;
    public Color flareTintA;
    public Color flareTintB;
    public Color flareTintC;
    public Color flareTintD;
    public Texture2D flareMask;
    public Shader flareGhostShader;
    Material flareGhostMaterial;
    public Shader compositeShader;
    Material compositeMaterial;
    public Shader blurFlareShader;
    Material blurFlareMaterial;
    public Shader brightFilterShader;
    Material brightFilterMaterial;

    public Bloom()
    {
        settingsDetail = 0;
        blendMode = 1;
        hdrChoice = 0;
        useHdr = false;
        spreadScale = 2.5f;
        qualityLevel = 1;
        glowIntensity = 0.5f;
        glowThreshold = 0.5f;
        glowThresholdTint = Color.white;
        glowBlurPasses = 2;
        flareBlurPasses = 2;
        flareAngle = 0.0f;
        flareStyle = 1;
        flareStretch = 2.5f;
        flareStrength = 0.0f;
        flareCutoff = 0.3f;
        flareSaturationLevel = 0.75f;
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
        blurFlareMaterial = AcquireMaterial(blurFlareShader, blurFlareMaterial);
        brightFilterMaterial = AcquireMaterial(brightFilterShader, brightFilterMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(compositeMaterial, flareGhostMaterial, blurFlareMaterial, brightFilterMaterial);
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
        int halfWidth = source.width / 2;
        int halfHeight = source.height / 2;
        float aspect = (float)source.width / (float)source.height;
        bool highQuality = qualityLevel >= 1;

        RenderTexture quarter = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
        RenderTexture half = RenderTexture.GetTemporary(halfWidth, halfHeight, 0, format);
        if (highQuality)
        {
            Graphics.Blit(source, half, compositeMaterial, 2);
            RenderTexture reduced = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
            Graphics.Blit(half, reduced, compositeMaterial, 2);
            Graphics.Blit(reduced, quarter, compositeMaterial, 6);
            RenderTexture.ReleaseTemporary(reduced);
        }
        else
        {
            Graphics.Blit(source, half);
            Graphics.Blit(half, quarter, compositeMaterial, 6);
        }
        RenderTexture.ReleaseTemporary(half);

        RenderTexture secondQuarter = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
        BrightFilterTinted(glowThresholdTint * glowThreshold, quarter, secondQuarter);

        if (glowBlurPasses < 1)
            glowBlurPasses = 1;
        else if (glowBlurPasses > 10)
            glowBlurPasses = 10;
        for (int i = 0; i < glowBlurPasses; ++i)
        {
            float spread = (1.0f + i * 0.25f) * spreadScale;
            RenderTexture vertical = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
            blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, spread * kTexelUnit, 0.0f, 0.0f));
            Graphics.Blit(secondQuarter, vertical, blurFlareMaterial, 4);
            RenderTexture.ReleaseTemporary(secondQuarter);
            secondQuarter = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
            blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(spread / aspect * kTexelUnit, 0.0f, 0.0f, 0.0f));
            Graphics.Blit(vertical, secondQuarter, blurFlareMaterial, 4);
            RenderTexture.ReleaseTemporary(vertical);
            if (highQuality)
            {
                if (i == 0)
                {
                    Clear(quarter);
                    Graphics.Blit(secondQuarter, quarter);
                }
                else
                {
                    quarter.MarkRestoreExpected();
                    Graphics.Blit(secondQuarter, quarter, compositeMaterial, 10);
                }
            }
        }
        if (highQuality)
        {
            Clear(secondQuarter);
            Graphics.Blit(quarter, secondQuarter, compositeMaterial, 6);
        }

        if (flareStrength > Mathf.Epsilon)
        {
            RenderTexture flares = RenderTexture.GetTemporary(quarterWidth, quarterHeight, 0, format);
            if (flareStyle != 0)
            {
                float c = Mathf.Cos(flareAngle);
                float s = Mathf.Sin(flareAngle);
                blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(c, s, 0.0f, 0.0f));
                blurFlareMaterial.SetVector("_CutoffLevel", new Vector4(flareCutoff, 1.0f, 0.0f, 0.0f));
                blurFlareMaterial.SetVector("_FlareTint", (Vector4)(flareTintA * flareTintA.a * flareStrength));
                blurFlareMaterial.SetFloat("_SaturationAmount", flareSaturationLevel);
                // The first streak pass reads the flare buffer as the pool handed it over.
                quarter.DiscardContents();
                Graphics.Blit(flares, quarter, blurFlareMaterial, 2);
                flares.DiscardContents();
                Graphics.Blit(quarter, flares, blurFlareMaterial, 3);
                float k = flareStretch / aspect * kTexelUnit;
                blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(c * k, s * k, 0.0f, 0.0f));
                blurFlareMaterial.SetFloat("_StretchWidth", flareStretch);
                quarter.DiscardContents();
                Graphics.Blit(flares, quarter, blurFlareMaterial, 1);
                blurFlareMaterial.SetFloat("_StretchWidth", flareStretch * 2.0f);
                flares.DiscardContents();
                Graphics.Blit(quarter, flares, blurFlareMaterial, 1);
                blurFlareMaterial.SetFloat("_StretchWidth", flareStretch * 4.0f);
                quarter.DiscardContents();
                Graphics.Blit(flares, quarter, blurFlareMaterial, 1);
                float k2 = flareStretch * 2.0f / aspect * kTexelUnit;
                for (int i = 0; i < flareBlurPasses; ++i)
                {
                    blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(c * k2, s * k2, 0.0f, 0.0f));
                    flares.DiscardContents();
                    Graphics.Blit(quarter, flares, blurFlareMaterial, 4);
                    blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(c * k2, s * k2, 0.0f, 0.0f));
                    quarter.DiscardContents();
                    Graphics.Blit(flares, quarter, blurFlareMaterial, 4);
                }
                if (flareStyle != 1)
                {
                    ApplyFlareMask(quarter, flares);
                    AddGhostFlares(flares, quarter);
                }
                AddOnto(1.0f, quarter, secondQuarter);
            }
            else
            {
                BrightFilterUniform(flareCutoff, secondQuarter, flares);
                if (highQuality)
                {
                    blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, 1.5f / quarter.height, 0.0f, 0.0f));
                    Clear(quarter);
                    Graphics.Blit(flares, quarter, blurFlareMaterial, 4);
                    blurFlareMaterial.SetVector("_SampleOffsets", new Vector4(1.5f / quarter.width, 0.0f, 0.0f, 0.0f));
                    Clear(flares);
                    Graphics.Blit(quarter, flares, blurFlareMaterial, 4);
                }
                ApplyFlareMask(flares, flares);
                AddGhostFlares(flares, secondQuarter);
            }
            RenderTexture.ReleaseTemporary(flares);
        }

        compositeMaterial.SetFloat("_BlendIntensity", glowIntensity);
        compositeMaterial.SetTexture("_BaseImage", source);
        if (highQuality)
        {
            RenderTexture upsampled = RenderTexture.GetTemporary(halfWidth, halfHeight, 0, format);
            Graphics.Blit(secondQuarter, upsampled);
            Graphics.Blit(upsampled, destination, compositeMaterial, finalPass);
            RenderTexture.ReleaseTemporary(upsampled);
        }
        else
        {
            Graphics.Blit(secondQuarter, destination, compositeMaterial, finalPass);
        }
        RenderTexture.ReleaseTemporary(quarter);
        RenderTexture.ReleaseTemporary(secondQuarter);
    }

    void BrightFilterTinted(Color threshold, RenderTexture from, RenderTexture to)
    {
        brightFilterMaterial.SetVector("_CutoffLevel", (Vector4)(threshold));
        Graphics.Blit(from, to, brightFilterMaterial, 1);
    }

    void BrightFilterUniform(float threshold, RenderTexture from, RenderTexture to)
    {
        brightFilterMaterial.SetVector("_CutoffLevel", new Vector4(threshold, threshold, threshold, threshold));
        Graphics.Blit(from, to, brightFilterMaterial, 0);
    }

    void ApplyFlareMask(RenderTexture from, RenderTexture to)
    {
        if (flareMask)
        {
            compositeMaterial.SetTexture("_BaseImage", flareMask);
            to.MarkRestoreExpected();
            if (from == to)
                Graphics.Blit(null, to, compositeMaterial, 7);
            else
                Graphics.Blit(from, to, compositeMaterial, 3);
        }
        else if (from != to)
        {
            Clear(to);
            Graphics.Blit(from, to);
        }
    }

    void AddGhostFlares(RenderTexture from, RenderTexture to)
    {
        flareGhostMaterial.SetVector("_GhostTintA", (Vector4)(flareTintA * flareStrength));
        flareGhostMaterial.SetVector("_GhostTintB", (Vector4)(flareTintB * flareStrength));
        flareGhostMaterial.SetVector("_GhostTintC", (Vector4)(flareTintC * flareStrength));
        flareGhostMaterial.SetVector("_GhostTintD", (Vector4)(flareTintD * flareStrength));
        to.MarkRestoreExpected();
        Graphics.Blit(from, to, flareGhostMaterial);
    }

    void AddOnto(float intensity, RenderTexture from, RenderTexture to)
    {
        compositeMaterial.SetFloat("_BlendIntensity", intensity);
        to.MarkRestoreExpected();
        Graphics.Blit(from, to, compositeMaterial, 9);
    }

    static void Clear(RenderTexture texture)
    {
        Graphics.SetRenderTarget(texture);
        GL.Clear(false, true, Color.black);
    }
}
