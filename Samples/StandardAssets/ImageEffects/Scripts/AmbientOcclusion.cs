using OrlenEngine;

// Ambient obscurance from depth: view positions rebuilt from the projection, the obscurance at
// full or half size, a separable blur, and the result multiplied into the image.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Rendering/Screen Space Ambient Obscurance")]
public class ScreenSpaceAmbientObscurance : ImageEffectBase
{
    [FieldRange(0.0f, 3.0f)]
    public float strength;
    [FieldRange(0.1f, 3.0f)]
    public float sampleRadius;
    [FieldRange(0, 3)]
    public int blurIterations;
    [FieldRange(0.0f, 5.0f)]
    public float blurSpreadDistance;
    [FieldRange(0, 1)]
    public int downsampleShift;
    public Texture2D randomTexture;
    public Shader obscuranceShader;
    Material obscuranceMaterial;

    public ScreenSpaceAmbientObscurance()
    {
        strength = 0.5f;
        sampleRadius = 0.2f;
        blurIterations = 1;
        blurSpreadDistance = 1.25f;
        downsampleShift = 0;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true);
        obscuranceMaterial = AcquireMaterial(obscuranceShader, obscuranceMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(obscuranceMaterial);
    }

    void OnDisable()
    {
        if (obscuranceMaterial)
            DestroyImmediate(obscuranceMaterial);
        obscuranceMaterial = null;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        Matrix4x4 projection = GetComponent<Camera>().projectionMatrix;
        Matrix4x4 inverse = projection.inverse;
        obscuranceMaterial.SetVector("_ViewReconstruct",
                                     new Vector4(-2.0f / (Screen.width * projection[0]), -2.0f / (Screen.height * projection[5]),
                                                 (1.0f - projection[2]) / projection[0], (1.0f + projection[6]) / projection[5]));
        obscuranceMaterial.SetMatrix("_InvProjection", inverse);
        obscuranceMaterial.SetTexture("_RandomPattern", randomTexture);
        obscuranceMaterial.SetFloat("_SampleRadius", sampleRadius);
        obscuranceMaterial.SetFloat("_SampleRadiusSq", sampleRadius * sampleRadius);
        obscuranceMaterial.SetFloat("_BlendIntensity", strength);
        obscuranceMaterial.SetFloat("_BlurSpread", blurSpreadDistance);

        int width = source.width;
        int height = source.height;
        RenderTexture obscurance = RenderTexture.GetTemporary(width >> downsampleShift, height >> downsampleShift);
        Graphics.Blit(source, obscurance, obscuranceMaterial, 0);
        if (downsampleShift > 0)
        {
            RenderTexture full = RenderTexture.GetTemporary(width, height);
            Graphics.Blit(obscurance, full, obscuranceMaterial, 4);
            RenderTexture.ReleaseTemporary(obscurance);
            obscurance = full;
        }
        for (int i = 0; i < blurIterations; ++i)
        {
            obscuranceMaterial.SetVector("_BlurAxis", new Vector4(1.0f, 0.0f, 0.0f, 0.0f));
            RenderTexture across = RenderTexture.GetTemporary(width, height);
            Graphics.Blit(obscurance, across, obscuranceMaterial, 1);
            RenderTexture.ReleaseTemporary(obscurance);
            obscuranceMaterial.SetVector("_BlurAxis", new Vector4(0.0f, 1.0f, 0.0f, 0.0f));
            obscurance = RenderTexture.GetTemporary(width, height);
            Graphics.Blit(across, obscurance, obscuranceMaterial, 1);
            RenderTexture.ReleaseTemporary(across);
        }
        obscuranceMaterial.SetTexture("_OcclusionImage", obscurance);
        Graphics.Blit(source, destination, obscuranceMaterial, 2);
        RenderTexture.ReleaseTemporary(obscurance);
    }
}

// Ambient occlusion from depth and normals at a reduced size, with a tiled random-normal texture,
// blurred in two directions and composited.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Rendering/Screen Space Ambient Occlusion")]
public class ScreenSpaceAmbientOcclusion : MonoBehaviour
{
    [FieldRange(0.05f, 1.0f)]
    public float occlusionRadius;
    public int sampleSet;
    [FieldRange(0.5f, 4.0f)]
    public float occlusionStrength;
    [FieldRange(0, 4)]
    public int blurSize;
    [FieldRange(1, 6)]
    public int downsampling;
    [FieldRange(0.2f, 2.0f)]
    public float attenuation;
    [FieldRange(0.00001f, 0.5f)]
    public float minDepth;
    public Shader occlusionShader;
    Material occlusionMaterial;
    public Texture2D randomNormals;
    bool supported;

    public ScreenSpaceAmbientOcclusion()
    {
        occlusionRadius = 0.4f;
        sampleSet = 1;
        occlusionStrength = 1.5f;
        blurSize = 2;
        downsampling = 2;
        attenuation = 1.0f;
        minDepth = 0.01f;
        supported = false;
    }

    // The effect runs only with a material of exactly five passes.
    void Start()
    {
        if (SystemInfo.supportsImageEffects && SystemInfo.SupportsRenderTextureFormat((int)RenderTextureFormat.Depth))
        {
            CreateMaterials();
            if (occlusionMaterial && occlusionMaterial.passCount == 5)
            {
                supported = true;
                return;
            }
        }
        supported = false;
        enabled = false;
    }

    void OnEnable()
    {
        GetComponent<Camera>().depthTextureMode |= DepthTextureMode.DepthNormals;
    }

    void OnDisable()
    {
        if (occlusionMaterial)
            DestroyImmediate(occlusionMaterial);
    }

    // Without a shader the material stays unset, so the start-up check switches the effect off.
    void CreateMaterials()
    {
        if (occlusionMaterial || !occlusionShader || !occlusionShader.isSupported)
            return;
        occlusionMaterial = new Material(occlusionShader);
        occlusionMaterial.hideFlags = HideFlags.HideAndDontSave;
        occlusionMaterial.SetTexture("_RandomNormals", randomNormals);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!supported || !occlusionShader || !occlusionShader.isSupported)
        {
            enabled = false;
            return;
        }
        CreateMaterials();
        downsampling = Mathf.Clamp(downsampling, 1, 6);
        occlusionRadius = Mathf.Clamp(occlusionRadius, 0.05f, 1.0f);
        minDepth = Mathf.Clamp(minDepth, 0.00001f, 0.5f);
        occlusionStrength = Mathf.Clamp(occlusionStrength, 0.5f, 4.0f);
        attenuation = Mathf.Clamp(attenuation, 0.2f, 2.0f);
        blurSize = Mathf.Clamp(blurSize, 0, 4);

        int width = source.width;
        int height = source.height;
        RenderTexture occlusion = RenderTexture.GetTemporary(width / downsampling, height / downsampling);
        Camera camera = GetComponent<Camera>();
        float y = Mathf.Tan(camera.fieldOfView * 0.017453292f * 0.5f) * camera.farClipPlane;
        float x = y * camera.aspect;
        occlusionMaterial.SetVector("_FarPlaneCorner", new Vector4(x, y, camera.farClipPlane, 0.0f));
        int normalsWidth = randomNormals ? randomNormals.width : 1;
        int normalsHeight = randomNormals ? randomNormals.height : 1;
        occlusionMaterial.SetVector("_RandomScale", new Vector4((float)occlusion.width / normalsWidth, (float)occlusion.height / normalsHeight, 0.0f, 0.0f));
        occlusionMaterial.SetVector("_OcclusionParams", new Vector4(occlusionRadius, minDepth, 1.0f / attenuation, occlusionStrength));
        Graphics.Blit(blurSize == 0 ? source : null, occlusion, occlusionMaterial, sampleSet);
        if (blurSize > 0)
        {
            RenderTexture across = RenderTexture.GetTemporary(width, height);
            occlusionMaterial.SetVector("_TexelStep", new Vector4((float)blurSize / width, 0.0f, 0.0f, 0.0f));
            occlusionMaterial.SetTexture("_OcclusionBuffer", occlusion);
            Graphics.Blit(null, across, occlusionMaterial, 3);
            RenderTexture.ReleaseTemporary(occlusion);
            occlusion = RenderTexture.GetTemporary(width, height);
            occlusionMaterial.SetVector("_TexelStep", new Vector4(0.0f, (float)blurSize / height, 0.0f, 0.0f));
            occlusionMaterial.SetTexture("_OcclusionBuffer", across);
            Graphics.Blit(source, occlusion, occlusionMaterial, 3);
            RenderTexture.ReleaseTemporary(across);
        }
        occlusionMaterial.SetTexture("_OcclusionBuffer", occlusion);
        Graphics.Blit(source, destination, occlusionMaterial, 4);
        RenderTexture.ReleaseTemporary(occlusion);
    }
}
