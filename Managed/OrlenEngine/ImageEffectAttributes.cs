using System;

namespace OrlenEngine
{
    // An OnRenderImage that turns the camera's HDR image into a low-dynamic-range one.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }

    // An OnRenderImage that runs after the opaque geometry, before the transparent.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
