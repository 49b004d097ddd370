using OrlenEngine;

// Colour response curves per channel, optionally blended by depth towards a second set, baked into
// 256-texel ramps; with saturation and an optional selective replacement of one colour.
[RunInEditor]
[ComponentMenu("Image Effects/Color Adjustments/Color Correction (Curves, Saturation)")]
public class ColorCorrectionCurves : ImageEffectBase
{
    const float kRampStep = 0.003921569f;

    public AnimationCurve redCurve;
    public AnimationCurve greenCurve;
    public AnimationCurve blueCurve;
    public bool depthCorrection;
    public AnimationCurve depthCurve;
    public AnimationCurve depthRedCurve;
    public AnimationCurve depthGreenCurve;
    public AnimationCurve depthBlueCurve;
    Material simpleMaterial;
    Material depthMaterial;
    Material selectiveMaterial;
    Texture2D channelRamp;
    Texture2D depthChannelRamp;
    Texture2D depthRamp;
    public float saturationLevel;
    public bool selectiveEnabled;
    public Color selectFromColor;
    public Color selectToColor;
    public int curveMode;
    public bool rebuildFlag;
    public Shader fullShader;
    public Shader simpleShader;
    public Shader selectiveShader;
    bool rebuildOnStart;

    public ColorCorrectionCurves()
    {
        redCurve = IdentityCurve();
        greenCurve = IdentityCurve();
        blueCurve = IdentityCurve();
        depthCurve = IdentityCurve();
        depthRedCurve = IdentityCurve();
        depthGreenCurve = IdentityCurve();
        depthBlueCurve = IdentityCurve();
        saturationLevel = 1.0f;
        selectFromColor = Color.white;
        selectToColor = Color.white;
        rebuildFlag = true;
        rebuildOnStart = true;
    }

    static AnimationCurve IdentityCurve()
    {
        return new AnimationCurve(new Keyframe(0.0f, 0.0f), new Keyframe(1.0f, 1.0f));
    }

    new void Start()
    {
        ValidateResources();
        rebuildOnStart = true;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(curveMode == 1);
        simpleMaterial = AcquireMaterial(simpleShader, simpleMaterial);
        depthMaterial = AcquireMaterial(fullShader, depthMaterial);
        selectiveMaterial = AcquireMaterial(selectiveShader, selectiveMaterial);
        if (!channelRamp)
            channelRamp = NewRamp(4);
        if (!depthChannelRamp)
            depthChannelRamp = NewRamp(4);
        if (!depthRamp)
            depthRamp = NewRamp(1);
        foreach (Texture2D ramp in new Texture2D[] {channelRamp, depthChannelRamp, depthRamp})
        {
            ramp.hideFlags = HideFlags.DontSave;
            ramp.wrapMode = TextureWrapMode.Clamp;
        }
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(simpleMaterial, depthMaterial, selectiveMaterial);
    }

    static Texture2D NewRamp(int height)
    {
        return new Texture2D(256, height, TextureFormat.ARGB32, false, true);
    }

    public void RebuildRamps()
    {
        ValidateResources();
        if (!ColourCurvesPresent())
            return;
        bool depthCurves = DepthCurvesPresent();
        for (float t = 0.0f; t <= 1.0f; t += kRampStep)
        {
            int x = (int)Mathf.Floor(t * 255.0f);
            WriteRampColumn(channelRamp, x, t, redCurve, greenCurve, blueCurve);
            if (!depthCurves)
                continue;
            float depth = Mathf.Clamp(depthCurve.Evaluate(t), 0.0f, 1.0f);
            depthRamp.SetPixel(x, 0, new Color(depth, depth, depth, 1.0f));
            WriteRampColumn(depthChannelRamp, x, t, depthRedCurve, depthGreenCurve, depthBlueCurve);
        }
        channelRamp.Apply();
        depthRamp.Apply();
        depthChannelRamp.Apply();
    }

    static void WriteRampColumn(Texture2D ramp, int x, float t, AnimationCurve red, AnimationCurve green, AnimationCurve blue)
    {
        AnimationCurve[] rows = {red, green, blue};
        for (int row = 0; row < 3; ++row)
        {
            float value = Mathf.Clamp(rows[row].Evaluate(t), 0.0f, 1.0f);
            ramp.SetPixel(x, row, new Color(value, value, value, 1.0f));
        }
    }

    bool ColourCurvesPresent()
    {
        return redCurve != null && greenCurve != null && blueCurve != null;
    }

    bool DepthCurvesPresent()
    {
        return depthCurve != null && depthRedCurve != null && depthGreenCurve != null && depthBlueCurve != null;
    }

    public void RefreshRamps()
    {
        RebuildRamps();
    }

    // A missing curve leaves its ramp unbaked: the image then passes through unchanged.
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!ValidateResources() || !ColourCurvesPresent() || (depthCorrection && !DepthCurvesPresent()))
        {
            Graphics.Blit(source, destination);
            return;
        }
        if (rebuildOnStart)
        {
            RebuildRamps();
            rebuildOnStart = false;
        }
        if (depthCorrection)
            GetComponent<Camera>().depthTextureMode |= DepthTextureMode.Depth;
        RenderTexture target = selectiveEnabled ? RenderTexture.GetTemporary(source.width, source.height) : destination;
        Material material;
        if (depthCorrection)
        {
            depthMaterial.SetTexture("_CurveRgbTex", channelRamp);
            depthMaterial.SetTexture("_CurveDepthTex", depthRamp);
            depthMaterial.SetTexture("_CurveRgbDepthTex", depthChannelRamp);
            material = depthMaterial;
        }
        else
        {
            simpleMaterial.SetTexture("_CurveRgbTex", channelRamp);
            material = simpleMaterial;
        }
        material.SetFloat("_SaturationAmount", saturationLevel);
        Graphics.Blit(source, target, material);
        if (selectiveEnabled)
        {
            selectiveMaterial.SetColor("_SelectFromColor", selectFromColor);
            selectiveMaterial.SetColor("_SelectToColor", selectToColor);
            Graphics.Blit(target, destination, selectiveMaterial);
            RenderTexture.ReleaseTemporary(target);
        }
    }
}
