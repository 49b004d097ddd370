using OrlenEngine;

// High-dynamic-range images mapped to the displayable range: five fixed curves (one a user curve
// baked into 256 texels), or two adaptive modes that reduce the image's luminance to one texel and
// adapt a persistent 1 x 1 luminance over time.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Color Adjustments/Tonemapping")]
public class Tonemapping : ImageEffectBase
{
    const float kCurveStep = 0.003921569f;

    public int tonemapType;
    public int adaptiveSize;
    public AnimationCurve remapCurve;
    Texture2D curveTexture;
    public float exposure;
    public float greyPoint;
    public float whitePoint;
    public float adaptSpeed;
    public Shader tonemapShader;
    public bool validFormat;
    Material tonemapMaterial;
    RenderTexture adaptedLuminance;
    RenderTextureFormat luminanceFormat;

    public Tonemapping()
    {
        tonemapType = 3;
        adaptiveSize = 256;
        exposure = 1.5f;
        greyPoint = 0.4f;
        whitePoint = 2.0f;
        adaptSpeed = 1.5f;
        validFormat = true;
        luminanceFormat = RenderTextureFormat.ARGBHalf;
    }

    public RenderTexture AdaptedLuminance { get { return adaptedLuminance; } }

    public override bool ValidateResources()
    {
        CheckPlatform(false, true);
        tonemapMaterial = AcquireMaterial(tonemapShader, tonemapMaterial);
        if (!curveTexture && tonemapType == 1)
        {
            curveTexture = new Texture2D(256, 1, TextureFormat.ARGB32, false, true);
            curveTexture.filterMode = FilterMode.Bilinear;
            curveTexture.wrapMode = TextureWrapMode.Clamp;
            curveTexture.hideFlags = HideFlags.DontSave;
        }
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(tonemapMaterial);
    }

    void OnDisable()
    {
        if (adaptedLuminance)
            DestroyImmediate(adaptedLuminance);
        adaptedLuminance = null;
        if (tonemapMaterial)
            DestroyImmediate(tonemapMaterial);
        tonemapMaterial = null;
        if (curveTexture)
            DestroyImmediate(curveTexture);
        curveTexture = null;
    }

    // The user curve over 256 texels; a missing or empty curve becomes the two-key curve to 2.
    public float BakeCurve()
    {
        float range = 1.0f;
        if (remapCurve == null || remapCurve.length == 0)
            remapCurve = new AnimationCurve(new Keyframe(0.0f, 0.0f), new Keyframe(2.0f, 1.0f));
        if (remapCurve.length > 0)
            range = remapCurve[remapCurve.length - 1].time;
        for (float t = 0.0f; t <= 1.0f; t += kCurveStep)
        {
            float c = remapCurve.Evaluate(t * range);
            curveTexture.SetPixel((int)Mathf.Floor(t * 255.0f), 0, new Color(c, c, c, 1.0f));
        }
        curveTexture.Apply();
        return 1.0f / range;
    }

    bool CreateLuminanceTexture()
    {
        if (adaptedLuminance)
            return false;
        luminanceFormat = SystemInfo.SupportsRenderTextureFormat((int)RenderTextureFormat.RGHalf) ? RenderTextureFormat.RGHalf : RenderTextureFormat.ARGBHalf;
        adaptedLuminance = new RenderTexture(1, 1, 0, luminanceFormat);
        adaptedLuminance.hideFlags = HideFlags.DontSave;
        return true;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        if (exposure < 0.001f)
            exposure = 0.001f;
        int fixedPass = -1;
        switch (tonemapType)
        {
            case 0: tonemapMaterial.SetFloat("_ExposureScale", exposure); fixedPass = 6; break;
            case 1:
                tonemapMaterial.SetFloat("_CurveRangeScale", BakeCurve());
                tonemapMaterial.SetTexture("_CurveTexture", curveTexture);
                fixedPass = 4;
                break;
            case 2: tonemapMaterial.SetFloat("_ExposureScale", exposure); fixedPass = 5; break;
            case 3: tonemapMaterial.SetFloat("_ExposureScale", exposure); fixedPass = 8; break;
            case 4: tonemapMaterial.SetFloat("_ExposureScale", exposure * 0.5f); fixedPass = 7; break;
        }
        if (fixedPass >= 0)
        {
            Graphics.Blit(source, destination, tonemapMaterial, fixedPass);
            return;
        }

        bool fresh = CreateLuminanceTexture();
        // A side below 2 has no reduction level: it counts as 2.
        int size = Mathf.Max(adaptiveSize, 2);
        RenderTexture scene = RenderTexture.GetTemporary(size, size, 0, luminanceFormat);
        Graphics.Blit(source, scene);
        int levelCount = (int)Mathf.Log(scene.width, 2.0f);
        RenderTexture[] levels = new RenderTexture[levelCount];
        for (int i = 0; i < levelCount; ++i)
        {
            int side = scene.width / (1 << (i + 1));
            levels[i] = RenderTexture.GetTemporary(side, side, 0, luminanceFormat);
        }
        Graphics.Blit(scene, levels[0], tonemapMaterial, 1);
        for (int i = 0; i < levelCount - 1; ++i)
        {
            if (tonemapType == 6)
                Graphics.Blit(levels[i], levels[i + 1], tonemapMaterial, 9);
            else
                Graphics.Blit(levels[i], levels[i + 1]);
        }
        RenderTexture luminance = levels[levelCount - 1];
        if (adaptSpeed < 0.001f)
            adaptSpeed = 0.001f;
        tonemapMaterial.SetFloat("_AdaptSpeed", adaptSpeed);
        adaptedLuminance.MarkRestoreExpected();
        Graphics.Blit(luminance, adaptedLuminance, tonemapMaterial, fresh ? 3 : 2);
        if (greyPoint < 0.001f)
            greyPoint = 0.001f;
        tonemapMaterial.SetVector("_LuminanceParams", new Vector4(greyPoint, greyPoint, greyPoint, whitePoint * whitePoint));
        tonemapMaterial.SetTexture("_SceneLuminance", adaptedLuminance);
        if (tonemapType == 6)
        {
            Graphics.Blit(source, destination, tonemapMaterial, 10);
        }
        else if (tonemapType == 5)
        {
            Graphics.Blit(source, destination, tonemapMaterial, 0);
        }
        else
        {
            Debug.LogError("No valid adaptive tone mapping type chosen: the image is copied unchanged.");
            Graphics.Blit(source, destination);
        }
        foreach (RenderTexture level in levels)
            RenderTexture.ReleaseTemporary(level);
        RenderTexture.ReleaseTemporary(scene);
    }
}
