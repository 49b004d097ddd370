using OrlenEngine;

// The base of effects with one shader: its material is made on first use and dropped when the
// effect is switched off.
[ComponentMenu("")]
[NeedsComponents(typeof(Camera))]
public class SimpleImageEffectBase : MonoBehaviour
{
    public Shader shader;
    Material cachedMaterial;

    public SimpleImageEffectBase()
    {
    }

    protected virtual void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (!shader || !shader.isSupported)
            enabled = false;
    }

    protected Material GetMaterial
    {
        get
        {
            if (cachedMaterial == null)
            {
                cachedMaterial = new Material(shader);
                cachedMaterial.hideFlags = HideFlags.HideAndDontSave;
            }
            return cachedMaterial;
        }
    }

    // Without a shader there is no material to draw through: the image is copied unchanged.
    protected bool CopiedWithoutShader(RenderTexture source, RenderTexture destination)
    {
        if (shader)
            return false;
        Graphics.Blit(source, destination);
        return true;
    }

    protected virtual void OnDisable()
    {
        if (cachedMaterial)
            DestroyImmediate(cachedMaterial);
    }
}
