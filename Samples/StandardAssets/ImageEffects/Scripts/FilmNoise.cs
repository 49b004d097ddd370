using OrlenEngine;

// Filmic grain: the image drawn through a grid of 64-pixel cells, each showing a random texel of a
// noise texture, with grain levels for the whole image, its dark and its bright parts.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Noise/Noise And Grain (Filmic)")]
public class NoiseAndGrain : ImageEffectBase
{
    static float cellPixels = 64.0f;

    public float levelMultiplier;
    public float generalLevel;
    public float blackLevel;
    public float whiteLevel;
    public float midGrey;
    public bool computeGrain;
    public float softness;
    public bool monochrome;
    public Vector3 channelLevels;
    public Vector3 tiling;
    public float monochromeTiling;
    public int noiseFilter;
    public Texture2D noiseTexture;
    public Shader noiseShader;
    Material noiseMaterial;
    public Shader computeNoiseShader;
    Material computeNoiseMaterial;

    public NoiseAndGrain()
    {
        levelMultiplier = 0.25f;
        generalLevel = 0.5f;
        blackLevel = 1.0f;
        whiteLevel = 1.0f;
        midGrey = 0.2f;
        computeGrain = false;
        softness = 0.0f;
        monochrome = false;
        channelLevels = Vector3.one;
        tiling = new Vector3(64.0f, 64.0f, 64.0f);
        monochromeTiling = 64.0f;
        noiseFilter = 1;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        noiseMaterial = AcquireMaterial(noiseShader, noiseMaterial);
        if (computeGrain && computeShadersSupported)
            computeNoiseMaterial = AcquireMaterial(computeNoiseShader, computeNoiseMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(noiseMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!ValidateResources() || noiseTexture == null)
        {
            Graphics.Blit(source, destination);
            if (noiseTexture == null)
                Debug.LogWarning("Noise & Grain effect failing as noise texture is not assigned. please assign.", transform);
            return;
        }
        softness = Mathf.Clamp(softness, 0.0f, 0.99f);
        Vector3 weights = monochrome ? Vector3.one : channelLevels;
        Vector3 midGreyParams = new Vector3(midGrey, 1.0f / (1.0f - midGrey), -1.0f / midGrey);
        Vector3 levels = new Vector3(generalLevel, blackLevel, whiteLevel) * levelMultiplier;
        bool soft = softness > Mathf.Epsilon;
        int softWidth = (int)(source.width * (1.0f - softness));
        int softHeight = (int)(source.height * (1.0f - softness));
        if (computeGrain && computeShadersSupported && computeNoiseMaterial != null)
        {
            computeNoiseMaterial.SetFloat("_FrameIndex", Time.frameCount);
            computeNoiseMaterial.SetTexture("_NoisePattern", noiseTexture);
            computeNoiseMaterial.SetVector("_ChannelWeights", weights);
            computeNoiseMaterial.SetVector("_MidGreyParams", midGreyParams);
            computeNoiseMaterial.SetVector("_GrainLevels", levels);
            if (soft)
            {
                RenderTexture reduced = RenderTexture.GetTemporary(softWidth, softHeight);
                DrawNoiseGrid(source, reduced, computeNoiseMaterial, noiseTexture, monochrome ? 3 : 2);
                computeNoiseMaterial.SetTexture("_NoisePattern", reduced);
                Graphics.Blit(source, destination, computeNoiseMaterial, 4);
                RenderTexture.ReleaseTemporary(reduced);
            }
            else
            {
                DrawNoiseGrid(source, destination, computeNoiseMaterial, noiseTexture, monochrome ? 1 : 0);
            }
            return;
        }
        if (noiseTexture)
        {
            noiseTexture.wrapMode = TextureWrapMode.Repeat;
            noiseTexture.filterMode = (FilterMode)noiseFilter;
        }
        noiseMaterial.SetTexture("_NoisePattern", noiseTexture);
        noiseMaterial.SetVector("_ChannelWeights", weights);
        noiseMaterial.SetVector("_NoiseTiling", monochrome ? new Vector3(monochromeTiling, monochromeTiling, monochromeTiling) : tiling);
        noiseMaterial.SetVector("_MidGreyParams", midGreyParams);
        noiseMaterial.SetVector("_GrainLevels", levels);
        if (soft)
        {
            RenderTexture reduced = RenderTexture.GetTemporary(softWidth, softHeight);
            DrawNoiseGrid(source, reduced, noiseMaterial, noiseTexture, 2);
            noiseMaterial.SetTexture("_NoisePattern", reduced);
            Graphics.Blit(source, destination, noiseMaterial, 1);
            RenderTexture.ReleaseTemporary(reduced);
        }
        else
        {
            DrawNoiseGrid(source, destination, noiseMaterial, noiseTexture, 0);
        }
    }

    // One quad per cell, each with a random texel of the noise on unit 0 and the cell's own
    // 0..1 corners on unit 1.
    static void DrawNoiseGrid(RenderTexture source, RenderTexture target, Material material, Texture2D noise, int pass)
    {
        RenderTexture.active = target;
        float n = noise.width;
        float cells = source.width / cellPixels;
        material.SetTexture("_EffectSource", source);
        GL.PushMatrix();
        GL.LoadOrtho();
        float stepX = 1.0f / cells;
        float stepY = stepX * source.width / source.height;
        float tile = 1.0f / n;
        material.SetPass(pass);
        GL.Begin(GL.QUADS);
        for (float x = 0.0f; x < 1.0f; x += stepX)
        {
            for (float y = 0.0f; y < 1.0f; y += stepY)
            {
                float u = Mathf.Floor(Random.Range(0.0f, 1.0f) * n) / n;
                float v = Mathf.Floor(Random.Range(0.0f, 1.0f) * n) / n;
                GL.MultiTexCoord2(0, u, v);
                GL.MultiTexCoord2(1, 0.0f, 0.0f);
                GL.Vertex3(x, y, 0.1f);
                GL.MultiTexCoord2(0, u + tile, v);
                GL.MultiTexCoord2(1, 1.0f, 0.0f);
                GL.Vertex3(x + stepX, y, 0.1f);
                GL.MultiTexCoord2(0, u + tile, v + tile);
                GL.MultiTexCoord2(1, 1.0f, 1.0f);
                GL.Vertex3(x + stepX, y + stepY, 0.1f);
                GL.MultiTexCoord2(0, u, v + tile);
                GL.MultiTexCoord2(1, 0.0f, 1.0f);
                GL.Vertex3(x, y + stepY, 0.1f);
            }
        }
        GL.End();
        GL.PopMatrix();
    }
}

// Grain and scratches over the image, their offsets and strengths drawn at random every frame, the
// scratches' position only at a set rate.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Noise/Noise and Scratches")]
public class NoiseAndScratches : MonoBehaviour
{
    public bool monochrome;
    bool rgbFallback;
    [FieldRange(0.0f, 5.0f)]
    public float grainMin;
    [FieldRange(0.0f, 5.0f)]
    public float grainMax;
    [FieldRange(0.1f, 50.0f)]
    public float grainSize;
    [FieldRange(0.0f, 5.0f)]
    public float scratchMin;
    [FieldRange(0.0f, 5.0f)]
    public float scratchMax;
    [FieldRange(1.0f, 30.0f)]
    public float scratchRate;
    [FieldRange(0.0f, 1.0f)]
    public float scratchJitter;
    public Texture grainTexture;
    public Texture scratchTexture;
    public Shader rgbShader;
    public Shader yuvShader;
    Material rgbMaterial;
    Material yuvMaterial;
    float scratchTimeLeft;
    float scratchX;
    float scratchY;

    public NoiseAndScratches()
    {
        monochrome = true;
        rgbFallback = false;
        grainMin = 0.1f;
        grainMax = 0.2f;
        grainSize = 2.0f;
        scratchMin = 0.05f;
        scratchMax = 0.25f;
        scratchRate = 10.0f;
        scratchJitter = 0.01f;
        scratchTimeLeft = 0.0f;
        scratchX = 0.0f;
        scratchY = 0.0f;
    }

    void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (rgbShader == null || yuvShader == null)
        {
            Debug.Log("Noise shaders are not set up! Disabling noise effect.");
            enabled = false;
            return;
        }
        if (!rgbShader.isSupported)
            enabled = false;
        else if (!yuvShader.isSupported)
            rgbFallback = true;
    }

    protected Material GetMaterial
    {
        get
        {
            if (rgbMaterial == null)
            {
                rgbMaterial = new Material(rgbShader);
                rgbMaterial.hideFlags = HideFlags.HideAndDontSave;
            }
            if (yuvMaterial == null && !rgbFallback)
            {
                yuvMaterial = new Material(yuvShader);
                yuvMaterial.hideFlags = HideFlags.HideAndDontSave;
            }
            return !rgbFallback && !monochrome ? yuvMaterial : rgbMaterial;
        }
    }

    void OnDisable()
    {
        if (rgbMaterial)
            DestroyImmediate(rgbMaterial);
        if (yuvMaterial)
            DestroyImmediate(yuvMaterial);
    }

    void ClampSettings()
    {
        grainMin = Mathf.Clamp(grainMin, 0.0f, 5.0f);
        grainMax = Mathf.Clamp(grainMax, 0.0f, 5.0f);
        scratchMin = Mathf.Clamp(scratchMin, 0.0f, 5.0f);
        scratchMax = Mathf.Clamp(scratchMax, 0.0f, 5.0f);
        scratchRate = Mathf.Clamp(scratchRate, 1.0f, 30.0f);
        scratchJitter = Mathf.Clamp(scratchJitter, 0.0f, 1.0f);
        grainSize = Mathf.Clamp(grainSize, 0.1f, 50.0f);
    }

    // Both patterns size the transforms; without either, or a shader, the image passes unchanged.
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!grainTexture || !scratchTexture || !rgbShader || !yuvShader)
        {
            Graphics.Blit(source, destination);
            return;
        }
        ClampSettings();
        if (scratchTimeLeft <= 0.0f)
        {
            scratchTimeLeft = Random.value * 2.0f / scratchRate;
            scratchX = Random.value;
            scratchY = Random.value;
        }
        scratchTimeLeft -= Time.deltaTime;
        Material material = GetMaterial;
        material.SetTexture("_GrainPattern", grainTexture);
        material.SetTexture("_ScratchPattern", scratchTexture);
        float grainScale = 1.0f / grainSize;
        material.SetVector("_GrainTransform", new Vector4(Random.value, Random.value, (float)Screen.width / grainTexture.width * grainScale,
                                                          (float)Screen.height / grainTexture.height * grainScale));
        material.SetVector("_ScratchTransform", new Vector4(scratchX + Random.value * scratchJitter, scratchY + Random.value * scratchJitter,
                                                            (float)Screen.width / scratchTexture.width, (float)Screen.height / scratchTexture.height));
        material.SetVector("_BlendIntensity", new Vector4(Random.Range(grainMin, grainMax), Random.Range(scratchMin, scratchMax), 0.0f, 0.0f));
        Graphics.Blit(source, destination, material);
    }
}
