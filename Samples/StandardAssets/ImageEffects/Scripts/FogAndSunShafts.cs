using OrlenEngine;

// Distance and height fog from the depth texture, with the scene's fog mode and coefficients, drawn
// over the image with the camera's four corner rays.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Rendering/Global Fog")]
public class GlobalFog : ImageEffectBase
{
    [FieldTooltip("Apply distance-based fog?")]
    public bool applyDistanceFog;
    [FieldTooltip("Exclude far plane pixels from distance-based fog? (Skybox or clear color)")]
    public bool skipFarPixels;
    [FieldTooltip("Distance fog is based on radial distance from camera when checked")]
    public bool radialDistance;
    [FieldTooltip("Apply height-based fog?")]
    public bool applyHeightFog;
    [FieldTooltip("Fog top Y coordinate")]
    public float fogTopY;
    [FieldRange(0.001f, 10.0f)]
    public float heightFogDensity;
    [FieldTooltip("Push fog away from the camera by this amount")]
    public float fogStartOffset;
    public Shader fogShader;
    Material fogMaterial;

    public GlobalFog()
    {
        applyDistanceFog = true;
        skipFarPixels = true;
        radialDistance = false;
        applyHeightFog = true;
        fogTopY = 1.0f;
        heightFogDensity = 2.0f;
        fogStartOffset = 0.0f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true);
        fogMaterial = AcquireMaterial(fogShader, fogMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(fogMaterial);
    }

    static Vector3 ScaledRay(Vector3 ray, float scale)
    {
        return ray.magnitude > 0.00001f ? ray / ray.magnitude * scale : Vector3.zero;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!ValidateResources() || (!applyDistanceFog && !applyHeightFog))
        {
            Graphics.Blit(source, destination);
            return;
        }
        Camera camera = GetComponent<Camera>();
        Transform view = camera.transform;
        float near = camera.nearClipPlane;
        float far = camera.farClipPlane;
        float t = Mathf.Tan(camera.fieldOfView * 0.5f * 0.017453292f);
        Vector3 toRight = view.right * near * t * camera.aspect;
        Vector3 toTop = view.up * near * t;
        Vector3 ahead = view.forward * near;
        Vector3 topLeft = ahead - toRight + toTop;
        float scale = topLeft.magnitude * far / near;
        Matrix4x4 corners = Matrix4x4.identity;
        corners.SetRow(0, ScaledRay(topLeft, scale));
        corners.SetRow(1, ScaledRay(ahead + toRight + toTop, scale));
        corners.SetRow(2, ScaledRay(ahead + toRight - toTop, scale));
        corners.SetRow(3, ScaledRay(ahead - toRight - toTop, scale));
        fogMaterial.SetMatrix("_ViewCornerRays", corners);
        fogMaterial.SetVector("_CameraWorldPos", view.position);

        float height = view.position.y - fogTopY;
        fogMaterial.SetVector("_HeightFogSettings", new Vector4(fogTopY, height, height > 0.0f ? 0.0f : 1.0f, heightFogDensity * 0.5f));
        fogMaterial.SetVector("_DistanceFogSettings", new Vector4(-Mathf.Max(fogStartOffset, 0.0f), skipFarPixels ? 1.0f : 2.0f, 0.0f, 0.0f));

        FogMode mode = RenderSettings.fogMode;
        float density = RenderSettings.fogDensity;
        float start = RenderSettings.fogStartDistance;
        float end = RenderSettings.fogEndDistance;
        bool linear = mode == FogMode.Linear;
        float range = linear ? end - start : 0.0f;
        float inverse = Mathf.Abs(range) > 0.0001f ? 1.0f / range : 0.0f;
        fogMaterial.SetVector("_SceneFogCoefficients", new Vector4(density * 1.2011224f, density * 1.442695f, linear ? -inverse : 0.0f, linear ? end * inverse : 0.0f));
        fogMaterial.SetVector("_SceneFogKind", new Vector4((float)mode, radialDistance ? 1.0f : 0.0f, 0.0f, 0.0f));

        int pass = applyDistanceFog && applyHeightFog ? 0 : applyDistanceFog ? 1 : 2;
        DrawFogQuad(source, destination, fogMaterial, pass);
    }

    // A quad over the screen whose vertex z is the row of _ViewCornerRays for its corner.
    public static void DrawFogQuad(RenderTexture source, RenderTexture destination, Material material, int pass)
    {
        RenderTexture.active = destination;
        material.SetTexture("_EffectSource", source);
        GL.PushMatrix();
        GL.LoadOrtho();
        material.SetPass(pass);
        GL.Begin(GL.QUADS);
        GL.MultiTexCoord2(0, 0.0f, 0.0f);
        GL.Vertex3(0.0f, 0.0f, 3.0f);
        GL.MultiTexCoord2(0, 1.0f, 0.0f);
        GL.Vertex3(1.0f, 0.0f, 2.0f);
        GL.MultiTexCoord2(0, 1.0f, 1.0f);
        GL.Vertex3(1.0f, 1.0f, 1.0f);
        GL.MultiTexCoord2(0, 0.0f, 1.0f);
        GL.Vertex3(0.0f, 1.0f, 0.0f);
        GL.End();
        GL.PopMatrix();
    }
}

// Light shafts from the sun: the sky or the pixels around the sun extracted, blurred radially from
// the sun's screen position and blended over the image.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Rendering/Sun Shafts")]
public class SunShafts : ImageEffectBase
{
    public int shaftResolution;
    public int finalBlend;
    public Transform sunSource;
    public int radialIterations;
    public Color sunColor;
    public Color sunCutoff;
    public float blurRadius;
    public float shaftIntensity;
    public float maxSunRadius;
    public bool useDepth;
    public Shader shaftsShader;
    Material shaftsMaterial;
    public Shader clearShader;
    Material clearMaterial;

    public SunShafts()
    {
        shaftResolution = 1;
        finalBlend = 0;
        radialIterations = 2;
        sunColor = Color.white;
        sunCutoff = new Color(0.87f, 0.74f, 0.65f, 1.0f);
        blurRadius = 2.5f;
        shaftIntensity = 1.15f;
        maxSunRadius = 0.75f;
        useDepth = true;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(useDepth);
        shaftsMaterial = AcquireMaterial(shaftsShader, shaftsMaterial);
        clearMaterial = AcquireMaterial(clearShader, clearMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(shaftsMaterial, clearMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        Camera camera = GetComponent<Camera>();
        if (useDepth)
            camera.depthTextureMode |= DepthTextureMode.Depth;
        int divisor = shaftResolution == 1 ? 2 : shaftResolution == 2 ? 1 : 4;
        int width = source.width / divisor;
        int height = source.height / divisor;
        Vector3 sun = sunSource ? camera.WorldToViewportPoint(sunSource.position) : new Vector3(0.5f, 0.5f, 0.0f);
        Vector4 sunCenter = new Vector4(sun.x, sun.y, sun.z, maxSunRadius);

        RenderTexture shafts = RenderTexture.GetTemporary(width, height, 0);
        shaftsMaterial.SetVector("_RadialStep", new Vector4(blurRadius, blurRadius, 0.0f, 0.0f));
        shaftsMaterial.SetVector("_SunCenter", sunCenter);
        shaftsMaterial.SetVector("_SunCutoff", sunCutoff);
        if (useDepth)
        {
            Graphics.Blit(source, shafts, shaftsMaterial, 2);
        }
        else
        {
            RenderTextureFormat format = camera.hdr ? RenderTextureFormat.DefaultHDR : RenderTextureFormat.Default;
            RenderTexture sky = RenderTexture.GetTemporary(source.width, source.height, 0, format);
            RenderTexture.active = sky;
            GL.ClearWithSkybox(false, camera);
            shaftsMaterial.SetTexture("_SkyImage", sky);
            Graphics.Blit(source, shafts, shaftsMaterial, 3);
            RenderTexture.ReleaseTemporary(sky);
        }
        DrawRenderTargetEdges(shafts, clearMaterial);

        radialIterations = Mathf.Clamp(radialIterations, 1, 4);
        float offset = blurRadius * 0.0013020834f;
        shaftsMaterial.SetVector("_RadialStep", new Vector4(offset, offset, 0.0f, 0.0f));
        shaftsMaterial.SetVector("_SunCenter", sunCenter);
        for (int i = 0; i < radialIterations; ++i)
        {
            RenderTexture blurred = RenderTexture.GetTemporary(width, height, 0);
            Graphics.Blit(shafts, blurred, shaftsMaterial, 1);
            RenderTexture.ReleaseTemporary(shafts);
            offset = (2 * i + 1) * 6.0f * blurRadius / 768.0f;
            shaftsMaterial.SetVector("_RadialStep", new Vector4(offset, offset, 0.0f, 0.0f));
            shafts = RenderTexture.GetTemporary(width, height, 0);
            Graphics.Blit(blurred, shafts, shaftsMaterial, 1);
            RenderTexture.ReleaseTemporary(blurred);
            offset = (2 * i + 2) * 6.0f * blurRadius / 768.0f;
            shaftsMaterial.SetVector("_RadialStep", new Vector4(offset, offset, 0.0f, 0.0f));
        }
        shaftsMaterial.SetVector("_SunTint", sun.z >= 0.0f ? (Vector4)(sunColor * shaftIntensity) : Vector4.zero);
        shaftsMaterial.SetTexture("_BaseImage", shafts);
        Graphics.Blit(source, destination, shaftsMaterial, finalBlend == 0 ? 0 : 4);
        RenderTexture.ReleaseTemporary(shafts);
    }
}
