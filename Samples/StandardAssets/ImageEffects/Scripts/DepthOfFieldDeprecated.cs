using OrlenEngine;

// The older depth of field: the source rewritten in place with each pixel's blur from depth, medium
// and low copies blurred and blended back, an optional foreground layer and bokeh sprites on bright
// points.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Camera/Depth of Field (deprecated)")]
public class DepthOfFieldDeprecated : ImageEffectBase
{
    const int kSmoothDownsamplePass = 6;
    const float kBokehBlurAmplifier = 2.0f;

    public int blurQuality;
    public int resolutionLevel;
    public bool simpleMode;
    public float focusDistance;
    public float focusSmoothness;
    public float focusZ;
    public float nearCurve;
    public float farCurve;
    float currentNearCurve;
    float currentFarCurve;
    float currentFocus01;
    public Transform focusTarget;
    public float focusSize;
    public int blurIterations;
    public float blurSpread;
    public float foregroundSpread;
    public Shader blurShader;
    Material blurMaterial;
    public Shader focusShader;
    Material focusMaterial;
    public bool showFocus;
    public int bokehTarget;
    float aspect;
    float baseStep;
    public bool useBokeh;
    bool bokehSupported;
    public Shader bokehShader;
    public Texture2D bokehShape;
    public float bokehSize;
    public float bokehStrength;
    public float bokehContrastCut;
    public float bokehLuminanceCut;
    public int bokehDownsample;
    Material bokehMaterial;
    Camera cachedCamera;
    RenderTexture foregroundImage;
    RenderTexture mediumImage;
    RenderTexture defocusImage;
    RenderTexture lowImage;
    RenderTexture bokehCanvas;
    RenderTexture bokehPoints;

    public DepthOfFieldDeprecated()
    {
        blurQuality = 1;
        resolutionLevel = 4;
        simpleMode = true;
        focusDistance = 1.0f;
        focusSmoothness = 0.5f;
        focusZ = 0.0f;
        nearCurve = 1.0f;
        farCurve = 1.0f;
        currentNearCurve = 2.0f;
        currentFarCurve = 2.0f;
        currentFocus01 = 0.1f;
        focusSize = 0.0f;
        blurIterations = 2;
        blurSpread = 1.75f;
        foregroundSpread = 1.15f;
        showFocus = false;
        bokehTarget = 1;
        aspect = 1.25f;
        baseStep = 0.001953125f;
        useBokeh = false;
        bokehSupported = true;
        bokehSize = 2.4f;
        bokehStrength = 0.15f;
        bokehContrastCut = 0.1f;
        bokehLuminanceCut = 0.55f;
        bokehDownsample = 1;
    }

    // A missing bokeh shader counts as an unsupported one.
    public override bool ValidateResources()
    {
        CheckPlatform(true);
        blurMaterial = AcquireMaterial(blurShader, blurMaterial);
        focusMaterial = AcquireMaterial(focusShader, focusMaterial);
        bokehSupported = bokehShader && bokehShader.isSupported;
        if (useBokeh && bokehSupported)
            bokehMaterial = AcquireMaterial(bokehShader, bokehMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(blurMaterial, focusMaterial);
    }

    void OnEnable()
    {
        cachedCamera = GetComponent<Camera>();
        cachedCamera.depthTextureMode |= DepthTextureMode.Depth;
    }

    void OnDisable()
    {
        QuadMeshHelper.ReleaseMeshes();
    }

    float FocusDistance01(float distance)
    {
        Transform view = cachedCamera.transform;
        Vector3 point = view.position + view.forward * (distance - cachedCamera.nearClipPlane);
        return cachedCamera.WorldToViewportPoint(point).z / (cachedCamera.farClipPlane - cachedCamera.nearClipPlane);
    }

    float FocalFraction(float distance)
    {
        if (focusTarget)
            return cachedCamera.WorldToViewportPoint(focusTarget.position).z / cachedCamera.farClipPlane;
        return FocusDistance01(distance);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        if (focusSmoothness < 0.1f)
            focusSmoothness = 0.1f;
        if (useBokeh)
            useBokeh = bokehSupported;
        float amplifier = useBokeh ? kBokehBlurAmplifier : 1.0f;
        float near = cachedCamera.nearClipPlane;
        float far = cachedCamera.farClipPlane;
        float size01 = focusSize / (far - near);
        if (simpleMode)
        {
            currentFocus01 = FocalFraction(focusDistance);
            currentNearCurve = currentFocus01 * focusSmoothness;
            currentFarCurve = currentNearCurve;
        }
        else
        {
            currentFocus01 = FocalFraction(focusZ);
            currentNearCurve = nearCurve;
            currentFarCurve = farCurve;
        }
        bool foreground = blurQuality >= 2 && focusDistance > near + Mathf.Epsilon;
        aspect = (float)source.width / (float)source.height;
        baseStep = 1.0f / 512.0f;
        focusMaterial.SetFloat("_ForegroundSpread", foregroundSpread);
        if (simpleMode)
            focusMaterial.SetVector("_FocusCurve", new Vector4(1.0f / currentNearCurve, 1.0f / currentFarCurve, size01 * 0.5f, currentFocus01));
        else
            focusMaterial.SetVector("_FocusCurve", new Vector4(currentNearCurve, currentFarCurve, size01 * 0.5f, currentFocus01));
        focusMaterial.SetVector("_InvSourceSize", new Vector4(1.0f / source.width, 1.0f / source.height, 0.0f, 0.0f));

        int mediumDivisor = resolutionLevel == 3 || resolutionLevel == 4 ? 2 : 1;
        int lowDivisor = mediumDivisor;
        if (resolutionLevel == 2)
            lowDivisor *= 2;
        if (resolutionLevel == 4)
            lowDivisor *= 2;
        AllocateTextures(foreground, source, mediumDivisor, lowDivisor);

        bool bokeh = useBokeh && (bokehTarget & 2) != 0;
        // The in-place pass reads a copy of the source: a blit into its own source goes through one.
        Graphics.Blit(source, source, focusMaterial, 3);
        Downsample(source, mediumImage);
        BlurLayer(mediumImage, mediumImage, 1, 4, blurSpread);
        if (bokeh)
        {
            focusMaterial.SetVector("_CutoffLevel", new Vector4(bokehContrastCut, bokehLuminanceCut, 0.95f, 0.0f));
            Graphics.Blit(mediumImage, bokehPoints, focusMaterial, 11);
            Graphics.Blit(mediumImage, lowImage);
            BlurLayer(lowImage, lowImage, blurIterations, 0, blurSpread * amplifier);
        }
        else
        {
            Downsample(mediumImage, lowImage);
            BlurLayer(lowImage, lowImage, blurIterations, 0, blurSpread);
        }
        blurMaterial.SetTexture("_LowResBlur", lowImage);
        blurMaterial.SetTexture("_MediumResBlur", mediumImage);
        Graphics.Blit(null, defocusImage, blurMaterial, 3);
        if (bokeh)
            AddBokeh(bokehPoints, bokehCanvas, defocusImage);

        focusMaterial.SetTexture("_DefocusImage", defocusImage);
        focusMaterial.SetTexture("_MediumResBlur", mediumImage);
        Graphics.Blit(source, foreground ? foregroundImage : destination, focusMaterial, showFocus ? 2 : 0);

        if (foreground)
        {
            Graphics.Blit(foregroundImage, source, focusMaterial, 5);
            Downsample(source, mediumImage);
            BlurForeground(mediumImage, mediumImage, 1, 2, blurSpread);
            if (bokeh)
            {
                focusMaterial.SetVector("_CutoffLevel", new Vector4(bokehContrastCut * 0.5f, bokehLuminanceCut, 0.0f, 0.0f));
                Graphics.Blit(mediumImage, bokehPoints, focusMaterial, 11);
                Graphics.Blit(mediumImage, lowImage);
                BlurForeground(lowImage, lowImage, blurIterations, 1, blurSpread * amplifier);
            }
            else
            {
                BlurForeground(mediumImage, lowImage, blurIterations, 1, blurSpread);
            }
            Graphics.Blit(lowImage, defocusImage);
            focusMaterial.SetTexture("_ForegroundDefocus", defocusImage);
            Graphics.Blit(source, destination, focusMaterial, showFocus ? 1 : 4);
            if (bokeh)
                AddBokeh(bokehPoints, bokehCanvas, destination);
        }
        ReleaseTextures();
    }

    void AllocateTextures(bool foreground, RenderTexture source, int mediumDivisor, int lowDivisor)
    {
        int width = source.width;
        int height = source.height;
        foregroundImage = foreground ? RenderTexture.GetTemporary(width, height, 0) : null;
        mediumImage = RenderTexture.GetTemporary(width / mediumDivisor, height / mediumDivisor, 0);
        defocusImage = RenderTexture.GetTemporary(width / mediumDivisor, height / mediumDivisor, 0);
        lowImage = RenderTexture.GetTemporary(width / lowDivisor, height / lowDivisor, 0);
        bokehCanvas = null;
        bokehPoints = null;
        if (useBokeh)
        {
            int divisor = lowDivisor * bokehDownsample;
            bokehCanvas = RenderTexture.GetTemporary(width / divisor, height / divisor, 0, RenderTextureFormat.ARGBHalf);
            bokehPoints = RenderTexture.GetTemporary(width / divisor, height / divisor, 0, RenderTextureFormat.ARGBHalf);
            bokehCanvas.filterMode = FilterMode.Bilinear;
            bokehPoints.filterMode = FilterMode.Bilinear;
            RenderTexture.active = bokehPoints;
            GL.Clear(false, true, new Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
        source.filterMode = FilterMode.Bilinear;
        defocusImage.filterMode = FilterMode.Bilinear;
        mediumImage.filterMode = FilterMode.Bilinear;
        lowImage.filterMode = FilterMode.Bilinear;
        if (foregroundImage)
            foregroundImage.filterMode = FilterMode.Bilinear;
    }

    void Downsample(RenderTexture from, RenderTexture to)
    {
        focusMaterial.SetVector("_InvSourceSize", new Vector4(1.0f / to.width, 1.0f / to.height, 0.0f, 0.0f));
        Graphics.Blit(from, to, focusMaterial, kSmoothDownsamplePass);
    }

    void BlurLayer(RenderTexture from, RenderTexture to, int iterations, int pass, float spread)
    {
        RenderTexture scratch = RenderTexture.GetTemporary(to.width, to.height);
        if (iterations > 1)
        {
            BlurHex(from, to, pass, spread, scratch);
            if (iterations > 2)
            {
                blurMaterial.SetVector("_BlurStep", new Vector4(0.0f, spread * baseStep, 0.0f, 0.0f));
                Graphics.Blit(to, scratch, blurMaterial, pass);
                blurMaterial.SetVector("_BlurStep", new Vector4(spread / aspect * baseStep, 0.0f, 0.0f, 0.0f));
                Graphics.Blit(scratch, to, blurMaterial, pass);
            }
        }
        else
        {
            blurMaterial.SetVector("_BlurStep", new Vector4(0.0f, spread * baseStep, 0.0f, 0.0f));
            Graphics.Blit(from, scratch, blurMaterial, pass);
            blurMaterial.SetVector("_BlurStep", new Vector4(spread / aspect * baseStep, 0.0f, 0.0f, 0.0f));
            Graphics.Blit(scratch, to, blurMaterial, pass);
        }
        RenderTexture.ReleaseTemporary(scratch);
    }

    void BlurForeground(RenderTexture from, RenderTexture to, int iterations, int pass, float spread)
    {
        blurMaterial.SetTexture("_ForegroundSource", from);
        BlurLayer(from, to, iterations, pass, spread);
    }

    void BlurHex(RenderTexture from, RenderTexture to, int pass, float spread, RenderTexture scratch)
    {
        blurMaterial.SetVector("_BlurStep", new Vector4(0.0f, spread * baseStep, 0.0f, 0.0f));
        Graphics.Blit(from, scratch, blurMaterial, pass);
        blurMaterial.SetVector("_BlurStep", new Vector4(spread / aspect * baseStep, 0.0f, 0.0f, 0.0f));
        Graphics.Blit(scratch, to, blurMaterial, pass);
        blurMaterial.SetVector("_BlurStep", new Vector4(spread / aspect * baseStep, spread * baseStep, 0.0f, 0.0f));
        Graphics.Blit(to, scratch, blurMaterial, pass);
        blurMaterial.SetVector("_BlurStep", new Vector4(spread / aspect * baseStep, -spread * baseStep, 0.0f, 0.0f));
        Graphics.Blit(scratch, to, blurMaterial, pass);
    }

    // Sprites of the bokeh shape drawn at the bright points, one quad per point texel, then blended
    // over the target.
    void AddBokeh(RenderTexture points, RenderTexture canvas, RenderTexture target)
    {
        if (!bokehMaterial)
            return;
        Mesh[] meshes = QuadMeshHelper.GetCoveringMeshes(canvas.width, canvas.height);
        RenderTexture.active = canvas;
        GL.Clear(false, true, new Color(0.0f, 0.0f, 0.0f, 0.0f));
        GL.PushMatrix();
        GL.LoadIdentity();
        points.filterMode = FilterMode.Point;
        float ratio = (float)points.width / (float)points.height;
        float scale = 2.0f / points.width + bokehSize * blurSpread * kBokehBlurAmplifier * baseStep;
        bokehMaterial.SetTexture("_BokehSource", points);
        bokehMaterial.SetTexture("_EffectSource", bokehShape);
        bokehMaterial.SetVector("_BokehScale", new Vector4(scale, scale * ratio, 0.5f, 0.5f * ratio));
        bokehMaterial.SetFloat("_BlendIntensity", bokehStrength);
        bokehMaterial.SetPass(0);
        foreach (Mesh mesh in meshes)
            if (mesh)
                Graphics.DrawMeshNow(mesh, Matrix4x4.identity);
        GL.PopMatrix();
        Graphics.Blit(canvas, target, focusMaterial, 8);
        points.filterMode = FilterMode.Bilinear;
    }

    void ReleaseTextures()
    {
        foreach (RenderTexture texture in new RenderTexture[] {foregroundImage, mediumImage, defocusImage, lowImage, bokehCanvas, bokehPoints})
            if (texture)
                RenderTexture.ReleaseTemporary(texture);
        foregroundImage = mediumImage = defocusImage = lowImage = bokehCanvas = bokehPoints = null;
    }
}
