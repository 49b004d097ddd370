using OrlenEngine;

// Blur by each pixel's distance from the focal plane: the blur amount goes into the source's alpha,
// then a disc blur at half or full size, or on devices with compute shaders bokeh sprites scattered
// from bright pixels through an append buffer and an indirect draw.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Camera/Depth of Field (Lens Blur, Scatter, DX11)")]
public class DepthOfFieldScatter : ImageEffectBase
{
    public bool showFocus;
    public float focusDistance;
    public float focusRange;
    public float apertureSize;
    public Transform focusTarget;
    public float blurLimit;
    public bool fullResolution;
    public int blurMethod;
    public int sampleCountLevel;
    public bool foregroundBlur;
    public float foregroundSpread;
    public Shader focusShader;
    Material focusMaterial;
    public Shader bokehShader;
    Material bokehMaterial;
    public float bokehThreshold;
    public float bokehSpawnRate;
    public Texture2D bokehImage;
    public float bokehScale;
    public float bokehStrength;
    float focusDepth01;
    ComputeBuffer drawArgsBuffer;
    ComputeBuffer pointBuffer;
    float blurWidth;
    Camera cachedCamera;

    public DepthOfFieldScatter()
    {
        showFocus = false;
        focusDistance = 10.0f;
        focusRange = 0.05f;
        apertureSize = 0.5f;
        blurLimit = 2.0f;
        fullResolution = false;
        blurMethod = 0;
        sampleCountLevel = 2;
        foregroundBlur = false;
        foregroundSpread = 1.0f;
        bokehThreshold = 0.5f;
        bokehSpawnRate = 0.0875f;
        bokehScale = 1.2f;
        bokehStrength = 2.5f;
        focusDepth01 = 10.0f;
        blurWidth = 1.0f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true);
        focusMaterial = AcquireMaterial(focusShader, focusMaterial);
        if (computeShadersSupported && blurMethod == 1)
        {
            bokehMaterial = AcquireMaterial(bokehShader, bokehMaterial);
            CreateBuffers();
        }
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(focusMaterial);
    }

    void CreateBuffers()
    {
        if (drawArgsBuffer == null)
        {
            drawArgsBuffer = new ComputeBuffer(1, 16, ComputeBufferType.DrawIndirect);
            drawArgsBuffer.SetData(new int[] {0, 1, 0, 0});
        }
        if (pointBuffer == null)
            pointBuffer = new ComputeBuffer(90000, 28, ComputeBufferType.Append);
    }

    void OnEnable()
    {
        cachedCamera = GetComponent<Camera>();
        cachedCamera.depthTextureMode |= DepthTextureMode.Depth;
    }

    void OnDisable()
    {
        ReleaseBuffers();
        if (focusMaterial)
            DestroyImmediate(focusMaterial);
        focusMaterial = null;
        if (bokehMaterial)
            DestroyImmediate(bokehMaterial);
        bokehMaterial = null;
    }

    void ReleaseBuffers()
    {
        if (drawArgsBuffer != null)
            drawArgsBuffer.Release();
        drawArgsBuffer = null;
        if (pointBuffer != null)
            pointBuffer.Release();
        pointBuffer = null;
    }

    float ToDepth01(float distance)
    {
        Vector3 point = cachedCamera.transform.position + (distance - cachedCamera.nearClipPlane) * cachedCamera.transform.forward;
        return cachedCamera.WorldToViewportPoint(point).z / (cachedCamera.farClipPlane - cachedCamera.nearClipPlane);
    }

    // The blur amount into the target's alpha, in place; with dilation the foreground's amount is
    // spread over its neighbours first.
    void WriteBlurAmount(RenderTexture target, bool dilate)
    {
        focusMaterial.SetTexture("_ForegroundImage", null);
        if (!foregroundBlur || !dilate)
        {
            target.MarkRestoreExpected();
            Graphics.Blit(target, target, focusMaterial, 0);
            return;
        }
        RenderTexture first = RenderTexture.GetTemporary(target.width >> 1, target.height >> 1, 0, target.format);
        Graphics.Blit(target, first, focusMaterial, 4);
        float spread = blurWidth * foregroundSpread;
        focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, spread, 0.0f, spread));
        RenderTexture second = RenderTexture.GetTemporary(target.width >> 1, target.height >> 1, 0, target.format);
        Graphics.Blit(first, second, focusMaterial, 2);
        RenderTexture.ReleaseTemporary(first);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(spread, 0.0f, 0.0f, spread));
        first = RenderTexture.GetTemporary(target.width >> 1, target.height >> 1, 0, target.format);
        Graphics.Blit(second, first, focusMaterial, 2);
        RenderTexture.ReleaseTemporary(second);
        focusMaterial.SetTexture("_ForegroundImage", first);
        target.MarkRestoreExpected();
        Graphics.Blit(target, target, focusMaterial, 13);
        RenderTexture.ReleaseTemporary(first);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        if (apertureSize < 0.0f)
            apertureSize = 0.0f;
        if (blurLimit < 0.1f)
            blurLimit = 0.1f;
        focusRange = Mathf.Clamp(focusRange, 0.0f, 2.0f);
        blurWidth = Mathf.Max(blurLimit, 0.0f);
        focusDepth01 = focusTarget ? cachedCamera.WorldToViewportPoint(focusTarget.position).z / cachedCamera.farClipPlane
                                   : ToDepth01(focusDistance);
        focusMaterial.SetVector("_FocusCurve", new Vector4(1.0f, focusRange, 1.0f / (1.0f - apertureSize) - 1.0f, focusDepth01));

        if (showFocus)
        {
            WriteBlurAmount(source, true);
            Graphics.Blit(source, destination, focusMaterial, 16);
        }
        else if (blurMethod == 1 && bokehMaterial)
        {
            if (fullResolution)
                ScatterFullSize(source, destination);
            else
                ScatterHalfSize(source, destination);
        }
        else
        {
            DiscBlur(source, destination);
        }
    }

    void DiscBlur(RenderTexture source, RenderTexture destination)
    {
        source.filterMode = FilterMode.Bilinear;
        if (fullResolution)
            blurWidth *= 2.0f;
        WriteBlurAmount(source, true);
        RenderTexture low = Half(source);
        RenderTexture blurred = Half(source);
        int discPass = sampleCountLevel == 1 || sampleCountLevel == 2 ? 17 : 11;
        if (fullResolution)
        {
            focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, blurWidth, 0.025f, blurWidth));
            Graphics.Blit(source, destination, focusMaterial, discPass);
        }
        else
        {
            focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, blurWidth, 0.1f, blurWidth));
            Graphics.Blit(source, low, focusMaterial, 6);
            Graphics.Blit(low, blurred, focusMaterial, discPass);
            focusMaterial.SetTexture("_BlurredImageLow", blurred);
            focusMaterial.SetTexture("_ForegroundImage", null);
            focusMaterial.SetVector("_SampleOffsets", Vector4.one * ((1.0f * source.width) / (1.0f * blurred.width)) * blurWidth);
            Graphics.Blit(source, destination, focusMaterial, sampleCountLevel == 2 ? 18 : 12);
        }
        RenderTexture.ReleaseTemporary(low);
        RenderTexture.ReleaseTemporary(blurred);
    }

    void ScatterFullSize(RenderTexture source, RenderTexture destination)
    {
        if (blurWidth < 0.1f)
            blurWidth = 0.1f;
        float spread = blurWidth * foregroundSpread;
        RenderTexture scattered = RenderTexture.GetTemporary(source.width, source.height, 0, source.format);
        RenderTexture composite = RenderTexture.GetTemporary(source.width, source.height, 0, source.format);
        WriteBlurAmount(source, false);
        RenderTexture low = Half(source);
        RenderTexture lowBlur = Half(source);
        Graphics.Blit(source, low, focusMaterial, 15);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, 1.5f, 0.0f, 1.5f));
        Graphics.Blit(low, lowBlur, focusMaterial, 19);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(1.5f, 0.0f, 0.0f, 1.5f));
        Graphics.Blit(lowBlur, low, focusMaterial, 19);
        if (foregroundBlur)
            Graphics.Blit(source, lowBlur, focusMaterial, 4);

        SetBokehInputs(low, foregroundBlur ? lowBlur : null);
        Graphics.SetRandomWriteTarget(1, pointBuffer);
        Graphics.Blit(source, scattered, bokehMaterial, 0);
        Graphics.ClearRandomWriteTargets();

        if (foregroundBlur)
        {
            focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, spread, 0.0f, spread));
            Graphics.Blit(lowBlur, low, focusMaterial, 2);
            focusMaterial.SetVector("_SampleOffsets", new Vector4(spread, 0.0f, 0.0f, spread));
            Graphics.Blit(low, lowBlur, focusMaterial, 2);
            Graphics.Blit(lowBlur, scattered, focusMaterial, 3);
        }

        Graphics.Blit(scattered, composite, focusMaterial, 20);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(blurWidth, 0.0f, 0.0f, blurWidth));
        Graphics.Blit(scattered, source, focusMaterial, 5);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, blurWidth, 0.0f, blurWidth));
        Graphics.Blit(source, composite, focusMaterial, 21);

        DrawBokeh(composite, 1.0f / source.width, 1.0f / source.height, 2);
        Graphics.Blit(composite, destination);
        RenderTexture.ReleaseTemporary(composite);
        RenderTexture.ReleaseTemporary(low);
        RenderTexture.ReleaseTemporary(lowBlur);
        RenderTexture.ReleaseTemporary(scattered);
    }

    void ScatterHalfSize(RenderTexture source, RenderTexture destination)
    {
        RenderTexture a = Half(source);
        RenderTexture b = Half(source);
        WriteBlurAmount(source, false);
        source.filterMode = FilterMode.Bilinear;
        Graphics.Blit(source, a, focusMaterial, 6);
        RenderTexture c = RenderTexture.GetTemporary(a.width >> 1, a.height >> 1, 0, a.format);
        RenderTexture d = RenderTexture.GetTemporary(a.width >> 1, a.height >> 1, 0, a.format);
        Graphics.Blit(a, c, focusMaterial, 15);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, 1.5f, 0.0f, 1.5f));
        Graphics.Blit(c, d, focusMaterial, 19);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(1.5f, 0.0f, 0.0f, 1.5f));
        Graphics.Blit(d, c, focusMaterial, 19);
        RenderTexture foreground = null;
        if (foregroundBlur)
        {
            foreground = Half(source);
            Graphics.Blit(source, foreground, focusMaterial, 4);
        }

        SetBokehInputs(c, foreground);
        Graphics.SetRandomWriteTarget(1, pointBuffer);
        Graphics.Blit(a, b, bokehMaterial, 0);
        Graphics.ClearRandomWriteTargets();
        RenderTexture.ReleaseTemporary(c);
        RenderTexture.ReleaseTemporary(d);

        if (foregroundBlur)
        {
            float spread = blurWidth * foregroundSpread;
            focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, spread, 0.0f, spread));
            Graphics.Blit(foreground, a, focusMaterial, 2);
            focusMaterial.SetVector("_SampleOffsets", new Vector4(spread, 0.0f, 0.0f, spread));
            Graphics.Blit(a, foreground, focusMaterial, 2);
            Graphics.Blit(foreground, b, focusMaterial, 3);
        }
        focusMaterial.SetVector("_SampleOffsets", new Vector4(blurWidth, 0.0f, 0.0f, blurWidth));
        Graphics.Blit(b, a, focusMaterial, 5);
        focusMaterial.SetVector("_SampleOffsets", new Vector4(0.0f, blurWidth, 0.0f, blurWidth));
        Graphics.Blit(a, b, focusMaterial, 5);

        DrawBokeh(b, 1.0f / b.width, 1.0f / b.height, 1);
        focusMaterial.SetTexture("_BlurredImageLow", b);
        focusMaterial.SetTexture("_ForegroundImage", foreground);
        focusMaterial.SetVector("_SampleOffsets", Vector4.one * blurWidth * ((1.0f * source.width) / (1.0f * b.width)));
        Graphics.Blit(source, destination, focusMaterial, 9);
        if (foreground != null)
            RenderTexture.ReleaseTemporary(foreground);
        RenderTexture.ReleaseTemporary(a);
        RenderTexture.ReleaseTemporary(b);
    }

    void SetBokehInputs(RenderTexture bokehSource, RenderTexture foreground)
    {
        bokehMaterial.SetTexture("_BokehSourceImage", bokehSource);
        bokehMaterial.SetFloat("_SpawnRate", bokehSpawnRate);
        bokehMaterial.SetVector("_BokehParams", new Vector4(bokehScale, bokehStrength, Mathf.Clamp(bokehThreshold, 0.005f, 4.0f), blurWidth));
        bokehMaterial.SetTexture("_ForegroundBlurImage", foreground);
    }

    // The sprites the scatter pass appended, drawn over the target from the buffer's own count.
    void DrawBokeh(RenderTexture target, float stepX, float stepY, int pass)
    {
        Graphics.SetRenderTarget(target);
        ComputeBuffer.CopyCount(pointBuffer, drawArgsBuffer, 0);
        bokehMaterial.SetBuffer("_BokehPoints", pointBuffer);
        bokehMaterial.SetTexture("_EffectSource", bokehImage);
        bokehMaterial.SetVector("_ScreenStep", new Vector4(stepX, stepY, blurWidth, 0.0f));
        bokehMaterial.SetPass(pass);
        Graphics.DrawProceduralIndirect(MeshTopology.Points, drawArgsBuffer, 0);
    }

    static RenderTexture Half(RenderTexture source)
    {
        return RenderTexture.GetTemporary(source.width >> 1, source.height >> 1, 0, source.format);
    }
}
