using System;
using System.Reflection;
using OrlenEngine;

namespace OrlenBenchmarks
{
    // One of the app's image effects on a camera of its own, rendering a source of the given size
    // into a destination frame after frame.
    public static class ImageEffectLoops
    {
        static Component effect;
        static MethodInfo onRenderImage;
        static object[] frame;

        // The effect class from the app scripts, its shader fields made from the texts; an empty
        // answer when all is ready, else what is missing.
        public static string Prepare(string effectClass, string[] shaderFields, string[] shaderTexts, int width, int height)
        {
            Type type = Type.GetType(effectClass + ", AppScripts");
            if (type == null)
                return "no effect class " + effectClass;
            GameObject camera = new GameObject("Benchmark Camera", typeof(Camera));
            effect = camera.AddComponent(type);
            for (int i = 0; i < shaderFields.Length; ++i)
            {
                Shader shader = new Material(shaderTexts[i]).shader;
                if (!shader.isSupported)
                    return "unsupported shader for " + shaderFields[i];
                type.GetField(shaderFields[i]).SetValue(effect, shader);
            }
            onRenderImage = type.GetMethod("OnRenderImage", BindingFlags.Instance | BindingFlags.NonPublic);
            RenderTexture source = new RenderTexture(width, height, 0, RenderTextureFormat.ARGB32);
            RenderTexture destination = new RenderTexture(width, height, 0, RenderTextureFormat.ARGB32);
            frame = new object[] {source, destination};
            return onRenderImage != null ? "" : "no OnRenderImage";
        }

        public static void Render(int frames)
        {
            for (int i = 0; i < frames; ++i)
                onRenderImage.Invoke(effect, frame);
        }
    }
}
