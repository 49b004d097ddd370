using System;
using System.Collections.Generic;
using System.Reflection;
using OrlenEngine;

namespace OrlenBenchmarks
{
    // The app's image effects, each on a camera of its own, rendering a source of the given size into
    // a destination frame after frame.
    public static class ImageEffectLoops
    {
        sealed class PreparedEffect
        {
            public Component effect;
            public MethodInfo onRenderImage;
            public object[] frame;
        }

        static readonly List<PreparedEffect> prepared = new List<PreparedEffect>();

        // The effect class from the app scripts, its shader fields made from the texts. Answers the
        // effect's number for Render, or a negative number when something is missing.
        public static int Prepare(string effectClass, string[] shaderFields, string[] shaderTexts, int width, int height)
        {
            Type type = Type.GetType(effectClass + ", AppScripts");
            if (type == null)
                return -1;
            GameObject camera = new GameObject("Benchmark Camera", typeof(Camera));
            PreparedEffect made = new PreparedEffect();
            made.effect = camera.AddComponent(type);
            for (int i = 0; i < shaderFields.Length; ++i)
            {
                Shader shader = new Material(shaderTexts[i]).shader;
                if (!shader.isSupported)
                    return -2;
                type.GetField(shaderFields[i]).SetValue(made.effect, shader);
            }
            made.onRenderImage = type.GetMethod("OnRenderImage", BindingFlags.Instance | BindingFlags.NonPublic);
            if (made.onRenderImage == null)
                return -3;
            RenderTexture source = new RenderTexture(width, height, 0, RenderTextureFormat.ARGB32);
            RenderTexture destination = new RenderTexture(width, height, 0, RenderTextureFormat.ARGB32);
            // Both made on the device with contents, as the peers' textures have storage.
            foreach (RenderTexture texture in new RenderTexture[] {source, destination})
            {
                RenderTexture.active = texture;
                GL.Clear(false, true, new Color(0.5f, 0.6f, 0.7f, 1.0f));
            }
            RenderTexture.active = null;
            made.frame = new object[] {source, destination};
            prepared.Add(made);
            return prepared.Count - 1;
        }

        public static void SetIntField(int effect, string field, int value)
        {
            PreparedEffect entry = prepared[effect];
            entry.effect.GetType().GetField(field).SetValue(entry.effect, value);
        }

        public static void Render(int effect, int frames)
        {
            PreparedEffect entry = prepared[effect];
            for (int i = 0; i < frames; ++i)
                entry.onRenderImage.Invoke(entry.effect, entry.frame);
        }
    }
}
