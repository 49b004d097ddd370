using OrlenEngine;

// Edge smoothing by one of seven shader methods, chosen by methodIndex.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Other/Antialiasing")]
public class Antialiasing : ImageEffectBase
{
    public int methodIndex;
    public bool mode4PassSelect;
    public float mode4TuningD;
    public float mode4TuningE;
    public float mode1TuningA;
    public float mode1TuningB;
    public float mode1TuningC;
    public bool mode6SharpPass;
    public Shader shaderForMode5;
    Material materialForMode5;
    public Shader shaderForMode6;
    Material materialForMode6;
    public Shader shaderForMode4;
    Material materialForMode4;
    public Shader shaderForMode2;
    Material materialForMode2;
    public Shader shaderForMode3;
    Material materialForMode3;
    public Shader shaderForMode0;
    Material materialForMode0;
    public Shader shaderForMode1;
    Material materialForMode1;

    public Antialiasing()
    {
        methodIndex = 1;
        mode4PassSelect = false;
        mode4TuningD = 0.2f;
        mode4TuningE = 18.0f;
        mode1TuningA = 0.05f;
        mode1TuningB = 0.2f;
        mode1TuningC = 4.0f;
        mode6SharpPass = false;
    }

    public Material GetModeMaterial()
    {
        switch (methodIndex)
        {
            case 0: return materialForMode0;
            case 1: return materialForMode1;
            case 2: return materialForMode2;
            case 3: return materialForMode3;
            case 4: return materialForMode4;
            case 5: return materialForMode5;
            case 6: return materialForMode6;
            default: return null;
        }
    }

    // Every mode's material is optional; only the mode-5 shader decides whether the effect runs.
    // Without one it cannot, so a missing mode-5 shader counts as unsupported.
    public override bool ValidateResources()
    {
        CheckPlatform(false);
        materialForMode2 = AcquireOptionalMaterial(shaderForMode2, materialForMode2);
        materialForMode3 = AcquireOptionalMaterial(shaderForMode3, materialForMode3);
        materialForMode0 = AcquireOptionalMaterial(shaderForMode0, materialForMode0);
        materialForMode1 = AcquireOptionalMaterial(shaderForMode1, materialForMode1);
        materialForMode4 = AcquireOptionalMaterial(shaderForMode4, materialForMode4);
        materialForMode5 = AcquireOptionalMaterial(shaderForMode5, materialForMode5);
        materialForMode6 = AcquireOptionalMaterial(shaderForMode6, materialForMode6);
        if (!shaderForMode5 || !shaderForMode5.isSupported)
        {
            enabled = false;
            effectSupported = false;
            ReportDisabled();
        }
        return effectSupported;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Material material = ValidateResources() ? GetModeMaterial() : null;
        if (material == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        switch (methodIndex)
        {
            case 1:
                material.SetFloat("_TuningA", mode1TuningA);
                material.SetFloat("_TuningB", mode1TuningB);
                material.SetFloat("_TuningC", mode1TuningC);
                Graphics.Blit(source, destination, material);
                break;
            case 2:
                source.anisoLevel = 4;
                Graphics.Blit(source, destination, material);
                source.anisoLevel = 0;
                break;
            case 4:
                source.anisoLevel = 0;
                material.SetFloat("_TuningD", mode4TuningD);
                material.SetFloat("_TuningE", mode4TuningE);
                Graphics.Blit(source, destination, material, mode4PassSelect ? 1 : 0);
                break;
            case 6:
            {
                source.anisoLevel = 0;
                RenderTexture full = RenderTexture.GetTemporary(source.width, source.height, 0, RenderTextureFormat.Default);
                Graphics.Blit(source, full, material, 0);
                Graphics.Blit(full, destination, material, mode6SharpPass ? 2 : 1);
                RenderTexture.ReleaseTemporary(full);
                break;
            }
            default:
                Graphics.Blit(source, destination, material);
                break;
        }
    }
}
