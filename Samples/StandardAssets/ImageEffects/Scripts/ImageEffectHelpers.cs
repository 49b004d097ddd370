using System;
using OrlenEngine;

[ComponentMenu("")]
public class ImageEffectHelpers
{
    // Blits through every pass with the rotation, centre and radius of a twist or a lens; a source
    // stored upside down mirrors the centre and turns the other way.
    public static void DistortBlit(Material material, RenderTexture source, RenderTexture destination, float angle, Vector2 center,
                                   Vector2 radius)
    {
        if (source.texelSize.y < 0.0f)
        {
            center.y = 1.0f - center.y;
            angle = -angle;
        }
        Matrix4x4 rotation = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0.0f, 0.0f, angle), Vector3.one);
        material.SetMatrix("_RotationMatrix", rotation);
        material.SetVector("_CenterRadius", new Vector4(center.x, center.y, radius.x, radius.y));
        material.SetFloat("_AngleRadians", angle * 0.017453292f);
        Graphics.Blit(source, destination, material);
    }

    [Obsolete("Use Graphics.Blit(source,dest) instead")]
    public static void BlitPlain(RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination);
    }

    [Obsolete("Use Graphics.Blit(source, destination, material) instead")]
    public static void BlitThroughMaterial(Material material, RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, material);
    }
}
