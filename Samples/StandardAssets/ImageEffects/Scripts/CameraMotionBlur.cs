using OrlenEngine;

// Blur along the scene's motion relative to the camera: a velocity buffer from depth and the last
// frame's view-projection, reduced to tiles of maximum velocity and their neighbourhood, then one
// of five filters. Filter 0 takes one blur vector from the camera's own turn and movement.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Camera/Camera Motion Blur")]
public class CameraMotionBlur : ImageEffectBase
{
    static float radiusLimit = 10.0f;

    public int filterKind;
    public bool previewMode;
    public Vector3 previewScale;
    public float moveScale;
    public float turnScale;
    public float velocityLimit;
    public float velocityFloor;
    public float velocityGain;
    public float softDepth;
    public int velocityDivisor;
    public LayerMask excludedLayers;
    GameObject auxiliaryCamera;
    public Shader motionShader;
    public Shader computeMotionShader;
    public Shader clearReplacementShader;
    Material motionMaterial;
    Material computeMotionMaterial;
    public Texture2D noiseImage;
    public float jitterAmount;
    public bool displayVelocity;
    public float displayScale;
    Matrix4x4 currentViewProjection;
    Matrix4x4 previousViewProjection;
    int lastFrameCount;
    bool activeLastFrame;
    Vector3 lastForward;
    Vector3 lastUp;
    Vector3 lastPosition;
    Camera cachedCamera;

    public CameraMotionBlur()
    {
        filterKind = 2;
        previewMode = false;
        previewScale = Vector3.one;
        moveScale = 0.0f;
        turnScale = 1.0f;
        velocityLimit = 8.0f;
        velocityFloor = 0.1f;
        velocityGain = 0.375f;
        softDepth = 0.005f;
        velocityDivisor = 1;
        excludedLayers = 0;
        jitterAmount = 0.05f;
        displayVelocity = false;
        displayScale = 1.0f;
        lastFrameCount = 0;
        activeLastFrame = false;
        lastForward = Vector3.forward;
        lastUp = Vector3.up;
        lastPosition = Vector3.zero;
    }

    void ComputeViewProjection()
    {
        Matrix4x4 projection = GL.GetGPUProjectionMatrix(cachedCamera.projectionMatrix, true);
        currentViewProjection = projection * cachedCamera.worldToCameraMatrix;
    }

    new void Start()
    {
        ValidateResources();
        if (cachedCamera == null)
            cachedCamera = GetComponent<Camera>();
        activeLastFrame = gameObject.activeInHierarchy;
        ComputeViewProjection();
        RememberPose();
        activeLastFrame = false;
    }

    void RememberPose()
    {
        previousViewProjection = currentViewProjection;
        lastForward = transform.forward;
        lastUp = transform.up;
        lastPosition = transform.position;
    }

    void OnEnable()
    {
        if (cachedCamera == null)
            cachedCamera = GetComponent<Camera>();
        cachedCamera.depthTextureMode |= DepthTextureMode.Depth;
    }

    void OnDisable()
    {
        if (motionMaterial != null)
        {
            DestroyImmediate(motionMaterial);
            motionMaterial = null;
        }
        if (computeMotionMaterial != null)
        {
            DestroyImmediate(computeMotionMaterial);
            computeMotionMaterial = null;
        }
        if (auxiliaryCamera != null)
        {
            DestroyImmediate(auxiliaryCamera);
            auxiliaryCamera = null;
        }
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true, true);
        motionMaterial = AcquireMaterial(motionShader, motionMaterial);
        if (computeShadersSupported && filterKind == 3)
            computeMotionMaterial = AcquireMaterial(computeMotionShader, computeMotionMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(motionMaterial);
    }

    void SmoothPosition()
    {
        lastPosition = Vector3.Slerp(lastPosition, transform.position, 0.75f);
    }

    static int DivideRoundUp(int x, int d)
    {
        return (x + d - 1) / d;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        if (filterKind == 0)
            SmoothPosition();
        RenderTextureFormat format =
            SystemInfo.SupportsRenderTextureFormat((int)RenderTextureFormat.RGHalf) ? RenderTextureFormat.RGHalf : RenderTextureFormat.ARGBHalf;
        RenderTexture velocity = RenderTexture.GetTemporary(DivideRoundUp(source.width, velocityDivisor),
                                                            DivideRoundUp(source.height, velocityDivisor), 0, format);

        velocityLimit = Mathf.Max(2.0f, velocityLimit);
        bool fallback = filterKind == 3 && computeMotionMaterial == null;
        if (filterKind == 2 || filterKind == 4 || fallback)
            velocityLimit = Mathf.Min(velocityLimit, radiusLimit);
        int tileStep = (int)velocityLimit;
        int tileWidth = DivideRoundUp(velocity.width, tileStep);
        int tileHeight = DivideRoundUp(velocity.height, tileStep);
        int tileSize = velocity.width / tileWidth;
        RenderTexture tileMax = RenderTexture.GetTemporary(tileWidth, tileHeight, 0, format);
        RenderTexture neighbourMax = RenderTexture.GetTemporary(tileWidth, tileHeight, 0, format);

        velocity.filterMode = FilterMode.Point;
        tileMax.filterMode = FilterMode.Point;
        neighbourMax.filterMode = FilterMode.Point;
        if (noiseImage)
            noiseImage.filterMode = FilterMode.Point;
        source.wrapMode = TextureWrapMode.Clamp;
        velocity.wrapMode = TextureWrapMode.Clamp;
        neighbourMax.wrapMode = TextureWrapMode.Clamp;
        tileMax.wrapMode = TextureWrapMode.Clamp;

        ComputeViewProjection();
        if (gameObject.activeInHierarchy && !activeLastFrame)
            RememberPose();
        activeLastFrame = gameObject.activeInHierarchy;

        Matrix4x4 inverse = Matrix4x4.Inverse(currentViewProjection);
        motionMaterial.SetMatrix("_InvViewProjection", inverse);
        motionMaterial.SetMatrix("_PrevViewProjection", previousViewProjection);
        motionMaterial.SetMatrix("_ToPrevViewProjection", previousViewProjection * inverse);
        motionMaterial.SetFloat("_MaxVelocityPixels", tileSize);
        motionMaterial.SetFloat("_MaxRadiusPixels", tileSize);
        motionMaterial.SetFloat("_MinVelocityPixels", velocityFloor);
        motionMaterial.SetFloat("_VelocityScaleFactor", velocityGain);
        motionMaterial.SetFloat("_JitterAmount", jitterAmount);
        motionMaterial.SetTexture("_NoisePattern", noiseImage);
        motionMaterial.SetTexture("_VelocityBuffer", velocity);
        motionMaterial.SetTexture("_NeighbourMaxBuffer", neighbourMax);
        motionMaterial.SetTexture("_TileMaxBuffer", tileMax);

        if (previewMode)
        {
            Matrix4x4 offset = Matrix4x4.TRS(previewScale * 0.3333f, Quaternion.identity, Vector3.one);
            Matrix4x4 projection = GL.GetGPUProjectionMatrix(cachedCamera.projectionMatrix, true);
            previousViewProjection = projection * offset * cachedCamera.worldToCameraMatrix;
            motionMaterial.SetMatrix("_PrevViewProjection", previousViewProjection);
            motionMaterial.SetMatrix("_ToPrevViewProjection", previousViewProjection * inverse);
        }

        if (filterKind != 0)
        {
            Graphics.Blit(source, velocity, motionMaterial, 0);
            if (excludedLayers.value != 0)
            {
                Camera auxiliary = GetAuxiliaryCamera();
                if (auxiliary && excludedLayers.value != 0 && clearReplacementShader && clearReplacementShader.isSupported)
                {
                    auxiliary.targetTexture = velocity;
                    auxiliary.cullingMask = excludedLayers;
                    auxiliary.RenderWithShader(clearReplacementShader, "");
                }
            }
        }

        if (filterKind == 0)
            motionMaterial.SetVector("_CameraBlurVector", CameraBlurVector(source.width));

        if (!previewMode && Time.frameCount != lastFrameCount)
        {
            lastFrameCount = Time.frameCount;
            RememberPose();
        }

        source.filterMode = FilterMode.Bilinear;

        if (displayVelocity)
        {
            motionMaterial.SetFloat("_VelocityDisplayScale", displayScale);
            Graphics.Blit(velocity, destination, motionMaterial, 1);
        }
        else if (filterKind == 3 && !fallback)
        {
            computeMotionMaterial.SetFloat("_MinVelocityPixels", velocityFloor);
            computeMotionMaterial.SetFloat("_VelocityScaleFactor", velocityGain);
            computeMotionMaterial.SetFloat("_JitterAmount", jitterAmount);
            computeMotionMaterial.SetTexture("_NoisePattern", noiseImage);
            computeMotionMaterial.SetTexture("_VelocityBuffer", velocity);
            computeMotionMaterial.SetTexture("_NeighbourMaxBuffer", neighbourMax);
            computeMotionMaterial.SetFloat("_SoftDepthDistance", Mathf.Max(0.00025f, softDepth));
            computeMotionMaterial.SetFloat("_MaxRadiusPixels", tileSize);
            Graphics.Blit(velocity, tileMax, computeMotionMaterial, 0);
            Graphics.Blit(tileMax, neighbourMax, computeMotionMaterial, 1);
            Graphics.Blit(source, destination, computeMotionMaterial, 2);
        }
        else if (filterKind == 2 || filterKind == 4 || fallback)
        {
            motionMaterial.SetFloat("_SoftDepthDistance", Mathf.Max(0.00025f, softDepth));
            Graphics.Blit(velocity, tileMax, motionMaterial, 2);
            Graphics.Blit(tileMax, neighbourMax, motionMaterial, 3);
            Graphics.Blit(source, destination, motionMaterial, filterKind == 4 ? 7 : 4);
        }
        else
        {
            Graphics.Blit(source, destination, motionMaterial, filterKind == 1 ? 5 : 6);
        }

        RenderTexture.ReleaseTemporary(velocity);
        RenderTexture.ReleaseTemporary(tileMax);
        RenderTexture.ReleaseTemporary(neighbourMax);
    }

    // The one blur vector of filter 0: x from the camera's roll, y and z from its turn split by how
    // upright it stands, w from its movement along the view.
    Vector4 CameraBlurVector(int sourceWidth)
    {
        float fieldOfView = cachedCamera.fieldOfView;
        if (previewMode)
            return new Vector4(previewScale.y, previewScale.x, 0.0f, previewScale.z) * 0.5f * fieldOfView;
        Vector3 up = transform.up;
        Vector3 forward = transform.forward;
        Vector3 right = transform.right;
        Vector3 moved = lastPosition - transform.position;
        float upright = Vector3.Dot(up, Vector3.up);
        float turnScreen = sourceWidth * 0.75f;
        float turn = turnScale * Vector3.Angle(forward, lastForward) / fieldOfView * turnScreen;
        Vector4 vector = new Vector4(turnScale * Vector3.Angle(up, lastUp) / fieldOfView * turnScreen, upright * turn,
                                     (1.0f - upright) * turn, 0.0f);
        if (moved.magnitude > Mathf.Epsilon && moveScale > Mathf.Epsilon)
        {
            float moveScreen = sourceWidth * 0.5f;
            vector.w = moveScale * Vector3.Dot(forward, moved) * moveScreen;
            vector.x += moveScale * Vector3.Dot(up, moved) * moveScreen;
            vector.y += moveScale * Vector3.Dot(right, moved) * moveScreen;
        }
        return vector;
    }

    Camera GetAuxiliaryCamera()
    {
        if (auxiliaryCamera == null)
        {
            string name = "_" + cachedCamera.name + "_MotionBlurExcludedLayersCamera";
            GameObject found = GameObject.Find(name);
            auxiliaryCamera = found != null ? found : new GameObject(name, typeof(Camera));
        }
        auxiliaryCamera.hideFlags = HideFlags.DontSave;
        auxiliaryCamera.transform.position = transform.position;
        auxiliaryCamera.transform.rotation = transform.rotation;
        auxiliaryCamera.transform.localScale = transform.localScale;
        Camera auxiliary = auxiliaryCamera.GetComponent<Camera>();
        auxiliary.CopyFrom(cachedCamera);
        auxiliary.enabled = false;
        auxiliary.depthTextureMode = DepthTextureMode.None;
        auxiliary.clearFlags = CameraClearFlags.Nothing;
        return auxiliary;
    }
}
