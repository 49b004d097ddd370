using OrlenEngine;

// Colours remapped through a 3D lookup volume, converted from a strip of n slices of n × n texels
// laid side by side (n² × n).
[RunInEditor]
[ComponentMenu("Image Effects/Color Adjustments/Color Correction (3D Lookup Texture)")]
public class ColorCorrectionLookup : ImageEffectBase
{
    public Shader lookupShader;
    Material lookupMaterial;
    Texture3D lookupVolume;
    public string sourceTextureName;

    public ColorCorrectionLookup()
    {
        sourceTextureName = "";
    }

    public Texture3D LookupVolume { get { return lookupVolume; } }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        lookupMaterial = AcquireMaterial(lookupShader, lookupMaterial);
        if (!effectSupported || !SystemInfo.supports3DTextures)
            ReportDisabled();
        return effectSupported && MaterialsPresent(lookupMaterial);
    }

    void OnDisable()
    {
        if (lookupMaterial)
            DestroyImmediate(lookupMaterial);
        lookupMaterial = null;
    }

    void OnDestroy()
    {
        if (lookupVolume)
            DestroyImmediate(lookupVolume);
        lookupVolume = null;
    }

    public void BuildIdentityLookup()
    {
        const int size = 16;
        Color[] colors = new Color[size * size * size];
        float step = 1.0f / (1.0f * size - 1.0f);
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j)
                for (int k = 0; k < size; ++k)
                    colors[i + j * size + k * size * size] = new Color(i * step, j * step, k * step, 1.0f);
        ReplaceVolume(size, colors);
        sourceTextureName = "";
    }

    // A strip of n² × n texels; an empty texture counts as none.
    public static bool HasLookupLayout(Texture2D strip)
    {
        if (strip == null)
            return false;
        int n = strip.height;
        return n > 0 && n == Mathf.FloorToInt(Mathf.Sqrt(strip.width)) && strip.width == n * n;
    }

    public void ConvertLookup(Texture2D strip, string name)
    {
        if (strip == null)
        {
            Debug.LogError("Couldn't convert the lookup texture: none was given.");
            return;
        }
        int n = strip.height;
        if (!HasLookupLayout(strip))
        {
            Debug.LogWarning("The texture " + strip.name + " doesn't have the size of a lookup strip (its width must be its height squared).");
            sourceTextureName = "";
            return;
        }
        Color[] strips = strip.GetPixels();
        Color[] volume = new Color[strips.Length];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    volume[i + j * n + k * n * n] = strips[k * n + i + (n - 1 - j) * n * n];
        ReplaceVolume(n, volume);
        sourceTextureName = name;
    }

    void ReplaceVolume(int size, Color[] colors)
    {
        if (lookupVolume)
            DestroyImmediate(lookupVolume);
        lookupVolume = new Texture3D(size, size, size, TextureFormat.ARGB32, false);
        lookupVolume.SetPixels(colors);
        lookupVolume.Apply();
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!ValidateResources() || !SystemInfo.supports3DTextures)
        {
            Graphics.Blit(source, destination);
            return;
        }
        if (lookupVolume == null)
            BuildIdentityLookup();
        int size = lookupVolume.width;
        lookupVolume.wrapMode = TextureWrapMode.Clamp;
        lookupMaterial.SetFloat("_LutScale", (size - 1) / (1.0f * size));
        lookupMaterial.SetFloat("_LutOffset", 1.0f / (2.0f * size));
        lookupMaterial.SetTexture("_LutVolume", lookupVolume);
        Graphics.Blit(source, destination, lookupMaterial, QualitySettings.activeColorSpace == ColorSpace.Linear ? 1 : 0);
    }
}
