using OrlenEngine;

// The image stretched to its luminance range: the range is measured by halving the image down to
// one texel and adapted over time in two 1 × 1 textures used in turn.
[RunInEditor]
[ComponentMenu("Image Effects/Color Adjustments/Contrast Stretch")]
public class ContrastStretch : MonoBehaviour
{
    [FieldRange(0.0001f, 1.0f)]
    public float adaptSpeed;
    [FieldRange(0.0f, 1.0f)]
    public float lowerLimit;
    [FieldRange(0.0f, 1.0f)]
    public float upperLimit;
    RenderTexture[] adaptTargets;
    int adaptIndex;
    public Shader lumShader;
    Material lumMaterial;
    public Shader reduceShader;
    Material reduceMaterial;
    public Shader adaptShader;
    Material adaptMaterial;
    public Shader applyShader;
    Material applyMaterial;

    public ContrastStretch()
    {
        adaptSpeed = 0.02f;
        lowerLimit = 0.2f;
        upperLimit = 0.6f;
        adaptTargets = new RenderTexture[2];
        adaptIndex = 0;
    }

    protected Material GetLumMaterial { get { return EffectMaterial(ref lumMaterial, lumShader); } }
    protected Material GetReduceMaterial { get { return EffectMaterial(ref reduceMaterial, reduceShader); } }
    protected Material GetAdaptMaterial { get { return EffectMaterial(ref adaptMaterial, adaptShader); } }
    protected Material GetApplyMaterial { get { return EffectMaterial(ref applyMaterial, applyShader); } }

    static Material EffectMaterial(ref Material material, Shader shader)
    {
        if (material == null)
        {
            material = new Material(shader);
            material.hideFlags = HideFlags.HideAndDontSave;
        }
        return material;
    }

    // A shader left unassigned switches the effect off like an unsupported one.
    void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        foreach (Shader shader in new Shader[] {adaptShader, applyShader, lumShader, reduceShader})
        {
            if (!shader || !shader.isSupported)
            {
                enabled = false;
                return;
            }
        }
    }

    void OnEnable()
    {
        for (int i = 0; i < 2; ++i)
        {
            if (!adaptTargets[i])
            {
                adaptTargets[i] = new RenderTexture(1, 1, 0);
                adaptTargets[i].hideFlags = HideFlags.HideAndDontSave;
            }
        }
    }

    void OnDisable()
    {
        for (int i = 0; i < 2; ++i)
        {
            DestroyImmediate(adaptTargets[i]);
            adaptTargets[i] = null;
        }
        foreach (Material material in new Material[] {lumMaterial, reduceMaterial, adaptMaterial, applyMaterial})
            if (material)
                DestroyImmediate(material);
    }

    // A missing shader leaves a step without a material: the image is copied unchanged.
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!lumShader || !reduceShader || !adaptShader || !applyShader)
        {
            Graphics.Blit(source, destination);
            return;
        }
        RenderTexture reduced = RenderTexture.GetTemporary(source.width, source.height);
        Graphics.Blit(source, reduced, GetLumMaterial);
        while (reduced.width > 1 || reduced.height > 1)
        {
            int width = Mathf.Max(1, reduced.width / 2);
            int height = Mathf.Max(1, reduced.height / 2);
            RenderTexture next = RenderTexture.GetTemporary(width, height);
            Graphics.Blit(reduced, next, GetReduceMaterial);
            RenderTexture.ReleaseTemporary(reduced);
            reduced = next;
        }
        UpdateAdaptation(reduced);
        GetApplyMaterial.SetTexture("_AdaptedLuminance", adaptTargets[adaptIndex]);
        Graphics.Blit(source, destination, GetApplyMaterial);
        RenderTexture.ReleaseTemporary(reduced);
    }

    void UpdateAdaptation(RenderTexture current)
    {
        int previous = adaptIndex;
        adaptIndex = (adaptIndex + 1) % 2;
        float k = 1.0f - Mathf.Pow(1.0f - adaptSpeed, 30.0f * Time.deltaTime);
        k = Mathf.Clamp(k, 0.01f, 1.0f);
        GetAdaptMaterial.SetTexture("_CurrentLuminance", current);
        GetAdaptMaterial.SetVector("_AdaptParams", new Vector4(k, lowerLimit, upperLimit, 0.0f));
        Graphics.SetRenderTarget(adaptTargets[adaptIndex]);
        GL.Clear(false, true, Color.black);
        Graphics.Blit(adaptTargets[previous], adaptTargets[adaptIndex], GetAdaptMaterial);
    }
}
