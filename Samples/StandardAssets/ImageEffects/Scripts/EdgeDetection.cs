using OrlenEngine;

// Edges through one of five passes; each mode asks the camera for the texture it reads.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Edge Detection/Edge Detection")]
public class EdgeDetection : ImageEffectBase
{
    public int edgeMode;
    public float depthSensitivity;
    public float normalSensitivity;
    public float luminanceThreshold;
    public float edgeExponent;
    public float sampleDistance;
    public float backgroundFade;
    public Color backgroundColor;
    public Shader edgeShader;
    Material edgeMaterial;
    int appliedMode;

    public EdgeDetection()
    {
        edgeMode = 3;
        depthSensitivity = 1.0f;
        normalSensitivity = 1.0f;
        luminanceThreshold = 0.2f;
        edgeExponent = 1.0f;
        sampleDistance = 1.0f;
        backgroundFade = 0.0f;
        backgroundColor = Color.white;
        appliedMode = 3;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true);
        edgeMaterial = AcquireMaterial(edgeShader, edgeMaterial);
        if (edgeMode != appliedMode)
            RequestCameraTextures();
        appliedMode = edgeMode;
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(edgeMaterial);
    }

    new void Start()
    {
        appliedMode = edgeMode;
    }

    void OnEnable()
    {
        RequestCameraTextures();
    }

    // Modes 0 and 1 read depth and normals, 2 and 3 depth; bits are only ever added.
    void RequestCameraTextures()
    {
        Camera camera = GetComponent<Camera>();
        if (edgeMode == 0 || edgeMode == 1)
            camera.depthTextureMode |= DepthTextureMode.DepthNormals;
        else if (edgeMode == 2 || edgeMode == 3)
            camera.depthTextureMode |= DepthTextureMode.Depth;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        edgeMaterial.SetVector("_EdgeSensitivity", new Vector4(depthSensitivity, normalSensitivity, 1.0f, normalSensitivity));
        edgeMaterial.SetFloat("_BackgroundFade", backgroundFade);
        edgeMaterial.SetFloat("_SampleDistance", sampleDistance);
        edgeMaterial.SetVector("_BackgroundColor", backgroundColor);
        edgeMaterial.SetFloat("_EdgeExponent", edgeExponent);
        edgeMaterial.SetFloat("_LuminanceThreshold", luminanceThreshold);
        Graphics.Blit(source, destination, edgeMaterial, edgeMode);
    }
}
