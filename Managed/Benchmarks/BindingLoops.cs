// The script side of ScriptingBindingBenchmark: reading a mesh's vertices and a texture's pixels,
// each of kElementCount elements, once per loop step; asking a text generator again for an
// unchanged label, and invoking an event with one listener against calling it directly.
using System;
using OrlenEngine;

namespace OrlenBenchmarks
{
    public static class BindingLoops
    {
        public const int kElementCount = 65000;
        // 260 x 250 pixels.
        const int kTextureWidth = 260;

        static Mesh s_Mesh;
        static Texture2D s_Texture;
        // The last array read, so no read can be optimised away.
        static object s_Kept;
        public static object Kept { get { return s_Kept; } }

        public static void SetUp()
        {
            Vector3[] positions = new Vector3[kElementCount];
            for (int i = 0; i < kElementCount; i++)
                positions[i] = new Vector3(i, i * 0.5f, -i);
            s_Mesh = new Mesh();
            s_Mesh.vertices = positions;
            s_Texture = new Texture2D(kTextureWidth, kElementCount / kTextureWidth, TextureFormat.RGBA32, false);
        }

        // The element counts the reads give, for the benchmark's check.
        public static int MeshVertexCount() { return s_Mesh.vertices.Length; }
        public static int TexturePixelCount() { return s_Texture.GetPixels32().Length; }

        public static void MeshVertices(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Kept = s_Mesh.vertices;
        }

        public static void TexturePixels32(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Kept = s_Texture.GetPixels32();
        }

        // An unchanged label asks its generator again every frame; an event with one listener
        // against calling that listener's delegate directly.
        const string kLabel = "Score: 1200";
        static TextGenerator s_Generator;
        static TextGenerationSettings s_Settings;
        static OrlenEvent s_Event;
        static OrlenAction s_Direct;
        static int s_Calls;

        static void Count() { s_Calls++; }

        // The managed bytes the three loops allocate over 10,000 steps each (0 expected).
        public static long SetUpTextAndEvents()
        {
            s_Settings = new TextGenerationSettings();
            s_Settings.font = new Font("Benchmark");
            s_Settings.color = Color.white;
            s_Settings.lineSpacing = 1.0f;
            s_Settings.scaleFactor = 1.0f;
            s_Settings.extents = new Vector2(160.0f, 30.0f);
            s_Generator = new TextGenerator();
            s_Generator.Populate(kLabel, s_Settings);
            s_Direct = Count;
            s_Event = new OrlenEvent();
            s_Event.AddListener(s_Direct);
            UnchangedPopulate(1);
            EventInvoke(1);
            DirectDelegate(1);
            long before = GC.GetTotalMemory(false);
            UnchangedPopulate(10000);
            EventInvoke(10000);
            DirectDelegate(10000);
            return GC.GetTotalMemory(false) - before;
        }

        public static void UnchangedPopulate(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Generator.Populate(kLabel, s_Settings);
        }

        public static void EventInvoke(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Event.Invoke();
        }

        public static void DirectDelegate(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Direct();
        }
    }
}
