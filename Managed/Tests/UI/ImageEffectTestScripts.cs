// The camera image effects of the app scripts, one frame at a time on the recording device: each
// case renders a named source into a named destination and compares the trace of the blits (source
// > destination, shader#pass, the properties it asks for) with what the effect must draw.
using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    public static class EffectTrace
    {
        // Starts a new trace that shows the comma-separated properties of each blit's material.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Begin(string properties);

        // The trace so far, one line per blit, and starts it empty.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Take();

        // Pool textures not yet given back.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int LentTemporaries();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetCaps(bool imageEffects, bool halfFloat, bool compute, bool volumes);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StoreUpsideDown(Texture texture);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int AnisoLevel(Texture texture);

        // The immediate-mode vertices drawn since the last call, one a line.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string TakeImmediateVertices();

        // A material's vector or matrix property as the passes will read it.
        public static Vector4 MaterialVector(Material material, string name)
        {
            Vector4 value;
            GetMaterialVector(material, name, out value);
            return value;
        }

        public static Matrix4x4 MaterialMatrix(Material material, string name)
        {
            Matrix4x4 value;
            GetMaterialMatrix(material, name, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetMaterialVector(Material material, string name, out Vector4 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetMaterialMatrix(Material material, string name, out Matrix4x4 value);
    }

    static class EffectKit
    {
        // What the cases made, destroyed after each test: no camera outlives its test.
        static readonly System.Collections.Generic.List<Object> made = new System.Collections.Generic.List<Object>();

        public static void DestroyMade()
        {
            for (int i = made.Count - 1; i >= 0; --i)
                if (made[i] != null)
                    Object.DestroyImmediate(made[i]);
            made.Clear();
            // The effects' curves hold native memory their finalisers give back.
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // A shader of that many passes with programs the recording device takes.
        public static Shader PassShader(string name, int passes)
        {
            string pass = "Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } } ";
            string text = "Shader \"" + name + "\" { SubShader { ";
            for (int i = 0; i < passes; ++i)
                text += pass;
            Material material = new Material(text + "} }");
            made.Add(material.shader);
            made.Add(material);
            return material.shader;
        }

        public static T Keep<T>(T made) where T : Object
        {
            EffectKit.made.Add(made);
            return made;
        }

        public static T Effect<T>() where T : Component
        {
            GameObject camera = new GameObject("Effect Camera", typeof(Camera));
            made.Add(camera);
            return camera.AddComponent<T>();
        }

        public static RenderTexture Named(string name, int width, int height, RenderTextureFormat format)
        {
            RenderTexture texture = new RenderTexture(width, height, 0, format);
            texture.name = name;
            return texture;
        }

        // One frame of the effect from a named "source" into "destination"; the trace of its blits.
        public static string Render(object effect, string properties, int width, int height, RenderTextureFormat format)
        {
            RenderTexture source = Named("source", width, height, format);
            RenderTexture destination = Named("destination", width, height, format);
            string trace = Render(effect, properties, source, destination);
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
            return trace;
        }

        public static string Render(object effect, string properties, RenderTexture source, RenderTexture destination)
        {
            EffectTrace.Begin(properties);
            Call(effect, "OnRenderImage", source, destination);
            RenderTexture.active = null;
            return EffectTrace.Take();
        }

        public static object Call(object target, string name, params object[] arguments)
        {
            for (Type type = target.GetType(); type != null; type = type.BaseType)
            {
                MethodInfo method = type.GetMethod(name, BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic |
                                                   BindingFlags.DeclaredOnly);
                if (method == null)
                    continue;
                try
                {
                    return method.Invoke(target, arguments);
                }
                catch (TargetInvocationException invocation)
                {
                    throw invocation.InnerException;
                }
            }
            throw new MissingMethodException(target.GetType().Name, name);
        }

        public static object Field(object target, string name)
        {
            for (Type type = target.GetType(); type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField(name, BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
                if (field != null)
                    return field.GetValue(target);
            }
            throw new MissingFieldException(target.GetType().Name, name);
        }

        // A trace's lines, its last line, and how often a part occurs in it.
        public static string[] LinesOf(string trace)
        {
            return trace.TrimEnd('\n').Split('\n');
        }

        public static string LastLine(string trace)
        {
            string[] lines = LinesOf(trace);
            return lines[lines.Length - 1];
        }

        public static int Count(string trace, string part)
        {
            int count = 0;
            for (int at = trace.IndexOf(part); at >= 0; at = trace.IndexOf(part, at + part.Length))
                ++count;
            return count;
        }

        public static string Lines(params string[] lines)
        {
            return lines.Length == 0 ? "" : string.Join("\n", lines) + "\n";
        }
    }

    // Gives the base's protected checks to the cases.
    public class ProbeEffect : ImageEffectBase
    {
        public bool Platform(bool depth) { return CheckPlatform(depth); }
        public bool Platform(bool depth, bool hdr) { return CheckPlatform(depth, hdr); }
        public Material Acquire(Shader shader, Material current) { return AcquireMaterial(shader, current); }
        public Material AcquireOptional(Shader shader, Material current) { return AcquireOptionalMaterial(shader, current); }
        public bool Verify(Shader shader) { return VerifyShader(shader); }
        public bool Supported { get { return effectSupported; } }
        public override bool ValidateResources() { return CheckPlatform(false); }
    }

    public static class ImageEffectBaseCases
    {
        public static string DestroyMadeObjects()
        {
            EffectKit.DestroyMade();
            return "";
        }

        public static string ThePlatformCheckAddsTheDepthBitAndFailsWithoutImageEffects()
        {
            Checks c = new Checks();
            ProbeEffect effect = EffectKit.Effect<ProbeEffect>();
            Camera camera = effect.GetComponent<Camera>();
            camera.depthTextureMode = DepthTextureMode.DepthNormals;
            c.True(effect.Platform(true), "a device with image effects and a depth format");
            c.Same(3, (int)camera.depthTextureMode, "the depth bit joins the camera's other bits");

            EffectTrace.SetCaps(true, false, false, true);
            c.True(!effect.Platform(false, true), "HDR asked of a device without half floats");
            c.True(!effect.enabled && !effect.Supported, "the effect switched itself off");
            effect.enabled = true;
            c.True(effect.Platform(false, false), "without HDR the same device will do");

            EffectTrace.SetCaps(false, true, false, true);
            c.True(!effect.Platform(false), "no image effects on the device");
            c.True(!effect.enabled && !effect.Supported, "off and unsupported");

            EffectTrace.SetCaps(true, true, true, true);
            effect.Platform(false);
            c.True(effect.SupportsComputeShaders(), "shader level 50 and compute shaders");
            return c.Report();
        }

        public static string MaterialsAreReusedWhileTheirShaderStaysAndMissingShadersSwitchOff()
        {
            Checks c = new Checks();
            ProbeEffect effect = EffectKit.Effect<ProbeEffect>();
            Shader first = EffectKit.PassShader("Test/First", 1);
            Shader second = EffectKit.PassShader("Test/Second", 1);
            Material made = EffectKit.Keep(effect.Acquire(first, null));
            c.True(made != null && made.shader == first, "a material of the shader");
            c.Same((int)HideFlags.DontSave, (int)made.hideFlags, "not saved with the scene");
            c.True(effect.Acquire(first, made) == made, "the same shader keeps its material");
            c.True(EffectKit.Keep(effect.Acquire(second, made)) != made, "another shader makes a new one");

            c.True(effect.AcquireOptional(null, made) == null, "an optional shader may be missing");
            c.True(effect.enabled, "and the effect stays on");
            c.True(effect.Acquire(null, made) == null, "a missing shader gives no material");
            c.True(!effect.enabled && effect.Supported, "it switches the component off, the support stays");
            effect.enabled = true;
            c.True(!effect.Verify(first), "verifying always answers false");
            c.True(effect.enabled, "for a supported shader the effect stays on");
            return c.Report();
        }

        public static string CoveringMeshesSplitAtTheirLimitAndAreCachedByPixelCount()
        {
            Checks c = new Checks();
            Mesh[] quads = QuadMeshHelper.GetCoveringMeshes(200, 100);
            c.Same(2, quads.Length, "20000 quads in meshes of 10833");
            c.Same(10833 * 4, quads[0].vertices.Length, "a full mesh");
            c.Same(9167 * 4, quads[1].vertices.Length, "the rest");
            c.Same(9167 * 6, quads[1].triangles.Length, "two triangles a quad");
            // Quad 10833 is pixel 33 of row 54.
            c.Near(new Vector3(2.0f * 0.165f - 1.0f, 2.0f * 0.54f - 1.0f, 1.0f), quads[1].vertices[3], 1e-5f, "every corner at its pixel");
            c.Near(new Vector3(0.165f, 0.54f, 0.0f), (Vector3)quads[1].uv2[2], 1e-6f, "the pixel's place in the grid");
            c.Near(new Vector3(1.0f, 1.0f, 0.0f), (Vector3)quads[1].uv[3], 0.0f, "the last corner spans the quad");
            c.Same(7, quads[1].triangles[11], "the second quad's last index in its mesh");
            c.True(QuadMeshHelper.GetCoveringMeshes(100, 200) == quads, "the same pixel count returns the cache");
            Mesh[] wider = QuadMeshHelper.GetCoveringMeshes(300, 100);
            c.Same(3, wider.Length, "30000 quads");
            c.True(wider[0] != quads[0] && quads[0] != null, "new meshes; the old ones are dropped, not destroyed");
            QuadMeshHelper.ReleaseMeshes();
            c.True(!QuadMeshHelper.HasCachedMeshes() && wider[0] == null, "released and destroyed");
            Object.DestroyImmediate(quads[0]);
            Object.DestroyImmediate(quads[1]);

            Mesh[] triangles = TriangleMeshHelper.GetCoveringMeshes(200, 100);
            c.Same(1, triangles.Length, "20000 triangles fit one mesh");
            c.Same(60000, triangles[0].triangles.Length, "three indices a triangle");
            TriangleMeshHelper.ReleaseMeshes();
            return c.Report();
        }

        public static string DistortBlitMirrorsTheCentreOfAnUpsideDownSource()
        {
            Checks c = new Checks();
            Material material = EffectKit.Keep(new Material(EffectKit.PassShader("Test/Twirl", 1)));
            RenderTexture source = EffectKit.Named("source", 32, 32, RenderTextureFormat.ARGB32);
            RenderTexture destination = EffectKit.Named("destination", 32, 32, RenderTextureFormat.ARGB32);
            EffectTrace.Begin("_CenterRadius,_AngleRadians");
            ImageEffectHelpers.DistortBlit(material, source, destination, 90.0f, new Vector2(0.25f, 0.25f), new Vector2(0.5f, 0.75f));
            c.Same("source>destination Test/Twirl#-1 _CenterRadius=(0.25,0.25,0.5,0.75) _AngleRadians=1.5708\n", EffectTrace.Take(), "upright");
            EffectTrace.StoreUpsideDown(source);
            c.True(source.texelSize.y < 0.0f, "stored upside down");
            ImageEffectHelpers.DistortBlit(material, source, destination, 90.0f, new Vector2(0.25f, 0.25f), new Vector2(0.5f, 0.75f));
            c.Same("source>destination Test/Twirl#-1 _CenterRadius=(0.25,0.75,0.5,0.75) _AngleRadians=-1.5708\n", EffectTrace.Take(),
                   "the centre mirrored and the angle negated");
            RenderTexture.active = null;
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
            return c.Report();
        }

        public static string TheQuadHelpersDrawEveryPassWithTheirCorners()
        {
            Checks c = new Checks();
            Material material = EffectKit.Keep(new Material(EffectKit.PassShader("Test/Quads", 2)));
            RenderTexture target = EffectKit.Named("target", 8, 4, RenderTextureFormat.ARGB32);
            EffectTrace.TakeImmediateVertices();
            ImageEffectBase.DrawRenderTargetEdges(target, material);
            string[] edges = EffectKit.LinesOf(EffectTrace.TakeImmediateVertices());
            c.Same(2 * 4 * 4, edges.Length, "four one-pixel strips for each of the two passes");
            c.Same(EffectKit.Lines(Vertex(0, 0), Vertex(0.125f, 0), Vertex(0.125f, 1), Vertex(0, 1)), EffectKit.Lines(edges[0], edges[1], edges[2], edges[3]),
                   "the left strip is one pixel of eight wide");
            c.Same(EffectKit.Lines(Vertex(0, 0.75f), Vertex(1, 0.75f), Vertex(1, 1), Vertex(0, 1)), EffectKit.Lines(edges[12], edges[13], edges[14], edges[15]),
                   "the top strip is one pixel of four high");
            GLQuadHelper.DrawScreenQuad(target, target, material, 0.25f, 0.5f, 0.0f, 1.0f);
            string[] screen = EffectKit.LinesOf(EffectTrace.TakeImmediateVertices());
            c.Same(8, screen.Length, "one quad a pass");
            c.Same(Vertex(0.5f, 1.0f), screen[2], "its third corner");
            // A quad filling the camera's view two units ahead.
            Camera camera = new GameObject("Quad Camera", typeof(Camera)).GetComponent<Camera>();
            EffectKit.Keep(camera.gameObject);
            GLQuadHelper.DrawViewQuad(target, target, material, camera, 2.0f);
            string[] view = EffectKit.LinesOf(EffectTrace.TakeImmediateVertices());
            float halfAngle = camera.fieldOfView * 0.017453292f * 0.5f;
            float t = Mathf.Cos(halfAngle) / Mathf.Sin(halfAngle);
            c.Same(8, view.Length, "one quad a pass");
            c.Same(VertexText(-camera.aspect * 2.0f / t, -2.0f / t, -2.0f), view[0], "its first corner at the view's edge");
            c.Same(VertexText(camera.aspect * 2.0f / t, 2.0f / t, -2.0f), view[2], "and the opposite one");
            RenderTexture.active = null;
            Object.DestroyImmediate(target);
            return c.Report();
        }

        static string Vertex(float x, float y)
        {
            return VertexText(x, y, 0.1f);
        }

        // As the recording device writes an immediate vertex (six significant digits).
        static string VertexText(float x, float y, float z)
        {
            System.Globalization.CultureInfo invariant = System.Globalization.CultureInfo.InvariantCulture;
            return x.ToString("G6", invariant) + ", " + y.ToString("G6", invariant) + ", " + z.ToString("G6", invariant);
        }

        public static string AMissingShaderCopiesTheImageThrough()
        {
            Checks c = new Checks();
            BlurOptimized blur = EffectKit.Effect<BlurOptimized>();
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGB32),
                   "no shader: the plain copy and nothing drawn through a missing material");
            c.True(!blur.enabled, "the component switched off");
            BloomOptimized bloom = EffectKit.Effect<BloomOptimized>();
            bloom.glowShader = EffectKit.PassShader("Test/Glow", 6);
            EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32);
            bloom.glowShader = null;
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32),
                   "a shader taken away later copies too");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string ABlitIntoItsOwnSourceReadsACopy()
        {
            Checks c = new Checks();
            Material material = EffectKit.Keep(new Material(EffectKit.PassShader("Test/InPlace", 1)));
            RenderTexture target = EffectKit.Named("target", 16, 8, RenderTextureFormat.ARGB32);
            EffectTrace.Begin("");
            Graphics.Blit(target, target, material, 0);
            c.Same(EffectKit.Lines("target>16x8:0 Hidden/BlitCopy#-1", "16x8:0>target Test/InPlace#0"), EffectTrace.Take(),
                   "the pass reads a pool copy of its target");
            c.Same(0, EffectTrace.LentTemporaries(), "and the copy goes back");
            RenderTexture.active = null;
            Object.DestroyImmediate(target);
            return c.Report();
        }
    }

    public static class BlurEffectCases
    {
        public static string BlurOptimizedReducesThenBlursInPassPairs()
        {
            Checks c = new Checks();
            BlurOptimized blur = EffectKit.Effect<BlurOptimized>();
            blur.separableShader = EffectKit.PassShader("Test/Blur", 5);
            c.Same(EffectKit.Lines("source>32x16:0 Test/Blur#0 _PassParams=(1.5,-1.5,0,0)",
                                   "32x16:0>32x16:0 Test/Blur#1 _PassParams=(1.5,-1.5,0,0)",
                                   "32x16:0>32x16:0 Test/Blur#2 _PassParams=(1.5,-1.5,0,0)",
                                   "32x16:0>32x16:0 Test/Blur#1 _PassParams=(2.5,-2.5,0,0)",
                                   "32x16:0>32x16:0 Test/Blur#2 _PassParams=(2.5,-2.5,0,0)",
                                   "32x16:0>destination Hidden/BlitCopy#-1"),
                   EffectKit.Render(blur, "_PassParams", 64, 32, RenderTextureFormat.ARGB32), "half size, two pass pairs");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");

            blur.sizeShift = 0;
            blur.passPairs = 1;
            blur.passVariant = 1;
            c.Same(EffectKit.Lines("source>64x32:2 Test/Blur#0 _PassParams=(3,-3,0,0)",
                                   "64x32:2>64x32:2 Test/Blur#3 _PassParams=(3,-3,0,0)",
                                   "64x32:2>64x32:2 Test/Blur#4 _PassParams=(3,-3,0,0)",
                                   "64x32:2>destination Hidden/BlitCopy#-1"),
                   EffectKit.Render(blur, "_PassParams", 64, 32, RenderTextureFormat.ARGBHalf), "full size in the source's format, the other passes");
            blur.sizeShift = 2;
            string quarter = EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(quarter.StartsWith("source>16x8:0 "), "shift 2: a quarter of each side: " + quarter);
            return c.Report();
        }

        public static string BloomOptimizedCutsBlursAndComposites()
        {
            Checks c = new Checks();
            BloomOptimized bloom = EffectKit.Effect<BloomOptimized>();
            bloom.glowShader = EffectKit.PassShader("Test/Glow", 6);
            c.Same(EffectKit.Lines("source>250x150:0 Test/Glow#1 _PassParams=(0.5,0,0.25,0.75)",
                                   "250x150:0>250x150:0 Test/Glow#2 _PassParams=(0.5,0,0.25,0.75)",
                                   "250x150:0>250x150:0 Test/Glow#3 _PassParams=(0.5,0,0.25,0.75)",
                                   "source>destination Test/Glow#0 _PassParams=(0.5,0,0.25,0.75) _BloomImage=250x150:0"),
                   EffectKit.Render(bloom, "_PassParams,_BloomImage", 1000, 600, RenderTextureFormat.ARGB32), "quarter size at the low level");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            bloom.resolutionLevel = 1;
            bloom.passPairs = 2;
            bloom.passVariant = 1;
            bloom.stepSize = 2.0f;
            c.Same(EffectKit.Lines("source>500x300:0 Test/Glow#1 _PassParams=(2,0,0.25,0.75)",
                                   "500x300:0>500x300:0 Test/Glow#4 _PassParams=(2,0,0.25,0.75)",
                                   "500x300:0>500x300:0 Test/Glow#5 _PassParams=(2,0,0.25,0.75)",
                                   "500x300:0>500x300:0 Test/Glow#4 _PassParams=(3,0,0.25,0.75)",
                                   "500x300:0>500x300:0 Test/Glow#5 _PassParams=(3,0,0.25,0.75)",
                                   "source>destination Test/Glow#0 _PassParams=(3,0,0.25,0.75)"),
                   EffectKit.Render(bloom, "_PassParams", 1000, 600, RenderTextureFormat.ARGB32), "half size at the high level, the other passes");
            return c.Report();
        }

        public static string TheConeBlurDownsamplesAndTapsOutwards()
        {
            Checks c = new Checks();
            Blur blur = EffectKit.Effect<Blur>();
            blur.coneShader = EffectKit.PassShader("Test/Cone", 1);
            blur.passCount = 2;
            c.Same(EffectKit.Lines("source>16x8:0 Test/Cone#-1", "16x8:0>16x8:0 Test/Cone#-1", "16x8:0>16x8:0 Test/Cone#-1",
                                   "16x8:0>destination Hidden/BlitCopy#-1"),
                   EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGB32), "a quarter-size reduction and two cone passes (the default format is the device's 0)");
            blur.passCount = 0;
            c.Same(EffectKit.Lines("source>16x8:0 Test/Cone#-1", "16x8:0>destination Hidden/BlitCopy#-1"),
                   EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGB32), "no passes: the reduction is copied");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }
    }

    public static class AntialiasingCases
    {
        public static string EachModeBlitsItsOwnWay()
        {
            Checks c = new Checks();
            Antialiasing aa = EffectKit.Effect<Antialiasing>();
            aa.shaderForMode5 = EffectKit.PassShader("Test/AA5", 1);
            aa.methodIndex = 1;
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(aa, "", 64, 32, RenderTextureFormat.ARGB32),
                   "only mode 5 assigned: mode 1 copies");
            c.True(aa.enabled, "and the effect stays on");

            aa.shaderForMode1 = EffectKit.PassShader("Test/AA1", 1);
            aa.shaderForMode4 = EffectKit.PassShader("Test/AA4", 2);
            aa.shaderForMode6 = EffectKit.PassShader("Test/AA6", 3);
            aa.shaderForMode2 = EffectKit.PassShader("Test/AA2", 1);
            string tuning = "_TuningA,_TuningB,_TuningC,_TuningD,_TuningE";
            c.Same("source>destination Test/AA1#-1 _TuningA=0.05 _TuningB=0.2 _TuningC=4\n",
                   EffectKit.Render(aa, tuning, 64, 32, RenderTextureFormat.ARGB32), "mode 1 hands its three tunings over");
            aa.methodIndex = 4;
            aa.mode4PassSelect = true;
            c.Same("source>destination Test/AA4#1 _TuningD=0.2 _TuningE=18\n", EffectKit.Render(aa, tuning, 64, 32, RenderTextureFormat.ARGB32),
                   "mode 4 with its selected pass");
            aa.methodIndex = 6;
            aa.mode6SharpPass = true;
            c.Same(EffectKit.Lines("source>64x32:0 Test/AA6#0", "64x32:0>destination Test/AA6#2"),
                   EffectKit.Render(aa, "", 64, 32, RenderTextureFormat.ARGB32), "mode 6 through a full-size temporary");
            c.Same(0, EffectTrace.LentTemporaries(), "given back");

            aa.methodIndex = 2;
            RenderTexture source = EffectKit.Named("source", 64, 32, RenderTextureFormat.ARGB32);
            RenderTexture destination = EffectKit.Named("destination", 64, 32, RenderTextureFormat.ARGB32);
            source.anisoLevel = 9;
            c.Same("source>destination Test/AA2#-1\n", EffectKit.Render(aa, "", source, destination), "mode 2");
            c.Same(0, EffectTrace.AnisoLevel(source), "mode 2 leaves the source's anisotropic level at 0");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);

            foreach (int mode in new int[] {7, -1})
            {
                aa.methodIndex = mode;
                c.True(aa.GetModeMaterial() == null, "no material for mode " + mode);
                c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(aa, "", 64, 32, RenderTextureFormat.ARGB32),
                       "mode " + mode + " copies");
            }

            aa.shaderForMode5 = null;
            aa.methodIndex = 1;
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(aa, "", 64, 32, RenderTextureFormat.ARGB32),
                   "without the mode-5 shader the effect copies");
            c.True(!aa.enabled, "and switches itself off");
            return c.Report();
        }
    }

    // The larger effects: their clamps and written-back settings, the passes that decide their
    // output, and every temporary back in the pool by the end of the frame.
    public static class LargerEffectCases
    {
        static Color Pixel(Texture2D texture, int x, int y)
        {
            return texture.GetPixels(x, y, 1, 1, 0)[0];
        }

        static string LastLine(string trace) { return EffectKit.LastLine(trace); }
        static int Count(string trace, string part) { return EffectKit.Count(trace, part); }

        public static string BloomClampsItsPassesAndSkipsFlaresWithoutStrength()
        {
            Checks c = new Checks();
            Bloom bloom = EffectKit.Effect<Bloom>();
            bloom.compositeShader = EffectKit.PassShader("Test/Composite", 11);
            bloom.flareGhostShader = EffectKit.PassShader("Test/Ghost", 2);
            bloom.blurFlareShader = EffectKit.PassShader("Test/BlurFlare", 5);
            bloom.brightFilterShader = EffectKit.PassShader("Test/Bright", 2);
            bloom.glowBlurPasses = 0;
            string trace = EffectKit.Render(bloom, "_BlendIntensity", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, bloom.glowBlurPasses, "0 blur passes become 1");
            c.Same(2, Count(trace, "Test/BlurFlare#4"), "one blur iteration: a vertical and a horizontal pass");
            c.Same(0, Count(trace, "Test/Ghost"), "no flare strength: no flares");
            c.Same("32x16:0>destination Test/Composite#1 _BlendIntensity=0.5", LastLine(trace), "high quality: composited from half size with blendMode 1");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");

            bloom.glowBlurPasses = 25;
            bloom.qualityLevel = 0;
            bloom.blendMode = 0;
            bloom.flareStrength = 1.0f;
            bloom.flareStyle = 2;
            trace = EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(10, bloom.glowBlurPasses, "25 blur passes become 10");
            c.Same(2 * 10 + 2 * 2, Count(trace, "Test/BlurFlare#4"), "ten blur iterations and two streak blur pairs");
            c.Same(3, Count(trace, "Test/BlurFlare#1"), "three stretch passes");
            c.Same(1, Count(trace, "Test/Ghost#-1"), "style 2 adds ghosts to the streaks");
            c.Same("16x8:0>destination Test/Composite#0", LastLine(trace), "cheap quality composites from quarter size with blendMode 0");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back with flares too");

            bloom.flareStyle = 0;
            trace = EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, Count(trace, "Test/Bright#0"), "ghost flares cut their own brightness");
            c.Same(20, Count(trace, "Test/BlurFlare#4"), "cheap ghost flares skip their two blur passes");

            bloom.hdrChoice = 1;
            trace = EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(LastLine(trace).StartsWith("16x8:2>destination Test/Composite#1"), "HDR asked for: half floats and pass 1: " + LastLine(trace));
            EffectTrace.SetCaps(true, false, false, true);
            trace = EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(LastLine(trace).StartsWith("16x8:0>destination Test/Composite#0"), "without half floats: LDR: " + LastLine(trace));
            return c.Report();
        }

        public static string BloomAndFlaresRaisesItsPassesAndHandsTheCutOn()
        {
            Checks c = new Checks();
            BloomAndFlares bloom = EffectKit.Effect<BloomAndFlares>();
            bloom.compositeShader = EffectKit.PassShader("Test/Composite", 4);
            bloom.flareGhostShader = EffectKit.PassShader("Test/Ghost", 1);
            bloom.vignetteShader = EffectKit.PassShader("Test/Vignette", 1);
            bloom.separableBlurShader = EffectKit.PassShader("Test/Separable", 1);
            bloom.addShader = EffectKit.PassShader("Test/Add", 1);
            bloom.streakShader = EffectKit.PassShader("Test/Streak", 4);
            bloom.brightFilterShader = EffectKit.PassShader("Test/Bright", 1);
            bloom.glowBlurPasses = 0;
            bloom.glowThreshold = 1.0f;
            string trace = EffectKit.Render(bloom, "_BrightCutoff,_BlendIntensity", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, bloom.glowBlurPasses, "0 becomes 1");
            c.True(trace.Contains("Test/Bright#-1 _BrightCutoff=(1,inf,0,0)"), "a threshold of 1 hands 1/0 on: " + trace);
            c.Same(2, Count(trace, "Test/Separable"), "one blur iteration");
            c.Same(0, Count(trace, "Test/Streak") + Count(trace, "Test/Ghost"), "flares off");
            c.Same("16x8:0>destination Test/Composite#1 _BlendIntensity=1", LastLine(trace), "composited with blendMode 1");

            bloom.glowBlurPasses = 14;
            bloom.flaresEnabled = true;
            bloom.flareStyle = 3;
            trace = EffectKit.Render(bloom, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(14, bloom.glowBlurPasses, "no upper limit");
            c.Same(28 + 4, Count(trace, "Test/Separable"), "the glow blur and two streak blur pairs");
            c.Same(3, Count(trace, "Test/Streak#1"), "three stretch passes");
            c.Same(1, Count(trace, "Test/Vignette") + Count(trace, "Test/Ghost") - 1, "streaks with ghosts: the vignette and the ghosts");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string MotionBlurClampsItsVelocityLimitAndPicksItsFilter()
        {
            Checks c = new Checks();
            CameraMotionBlur blur = EffectKit.Effect<CameraMotionBlur>();
            blur.motionShader = EffectKit.PassShader("Test/Motion", 8);
            blur.velocityLimit = 30.0f;
            string trace = EffectKit.Render(blur, "_MaxVelocityPixels,_SoftDepthDistance", 1000, 600, RenderTextureFormat.ARGBHalf);
            c.Same(10.0f, blur.velocityLimit, "the reconstruction clamps the limit to 10");
            c.Same(EffectKit.Lines("source>1000x600:13 Test/Motion#0 _MaxVelocityPixels=10",
                                   "1000x600:13>100x60:13 Test/Motion#2 _MaxVelocityPixels=10 _SoftDepthDistance=0.005",
                                   "100x60:13>100x60:13 Test/Motion#3 _MaxVelocityPixels=10 _SoftDepthDistance=0.005",
                                   "source>destination Test/Motion#4 _MaxVelocityPixels=10 _SoftDepthDistance=0.005"),
                   trace, "velocities, tiles of ten, neighbours and the reconstruction");
            c.Same(1, (int)blur.GetComponent<Camera>().depthTextureMode, "it asks for the depth texture");

            blur.velocityLimit = 1.0f;
            blur.filterKind = 3;
            blur.velocityDivisor = 3;
            trace = EffectKit.Render(blur, "", 1000, 600, RenderTextureFormat.ARGBHalf);
            c.Same(2.0f, blur.velocityLimit, "at least 2");
            c.True(trace.StartsWith("source>334x200:13 Test/Motion#0"), "a divisor of 3 rounds up: " + trace);
            c.True(LastLine(trace) == "source>destination Test/Motion#4", "filter 3 without compute shaders falls back to 2: " + trace);

            foreach (int kind in new int[] {0, 1, 4})
            {
                blur.filterKind = kind;
                blur.displayVelocity = false;
                string last = LastLine(EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGBHalf));
                c.Same("source>destination Test/Motion#" + (kind == 0 ? 6 : kind == 1 ? 5 : 7), last, "filter " + kind);
                blur.displayVelocity = true;
                c.True(LastLine(EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGBHalf)).EndsWith(">destination Test/Motion#1"),
                       "the velocity display for filter " + kind);
            }
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            EffectTrace.SetCaps(true, false, false, true);
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGB32),
                   "without half floats the effect cannot run and copies");
            return c.Report();
        }

        public static string ColourCorrectionBakesRampsAndConvertsLookupStrips()
        {
            Checks c = new Checks();
            ColorCorrectionCurves curves = EffectKit.Effect<ColorCorrectionCurves>();
            curves.simpleShader = EffectKit.PassShader("Test/Curves", 1);
            curves.fullShader = EffectKit.PassShader("Test/CurvesDepth", 1);
            curves.selectiveShader = EffectKit.PassShader("Test/Selective", 1);
            curves.redCurve = new AnimationCurve(new Keyframe(0.0f, 0.5f), new Keyframe(1.0f, 2.0f));
            curves.selectiveEnabled = true;
            string trace = EffectKit.Render(curves, "_SaturationAmount", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(EffectKit.Lines("source>64x32:0 Test/Curves#-1 _SaturationAmount=1", "64x32:0>destination Test/Selective#-1"), trace,
                   "the curves into a temporary, then the selective replacement");
            Texture2D ramp = (Texture2D)EffectKit.Field(curves, "channelRamp");
            c.Near(0.5f, Pixel(ramp, 0, 0).r, 0.01f, "red at 0");
            c.Same(1.0f, Pixel(ramp, 255, 0).r, "red above 1 is clamped");
            c.Near(128.0f / 255.0f, Pixel(ramp, 128, 1).g, 0.01f, "green stays the identity");
            curves.greenCurve = null;
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(curves, "", 64, 32, RenderTextureFormat.ARGB32),
                   "a missing curve copies the image through");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");

            ColorCorrectionLookup lookup = EffectKit.Effect<ColorCorrectionLookup>();
            lookup.lookupShader = EffectKit.PassShader("Test/Lookup", 2);
            c.Same("source>destination Test/Lookup#0 _LutScale=0.9375 _LutOffset=0.03125\n",
                   EffectKit.Render(lookup, "_LutScale,_LutOffset", 64, 32, RenderTextureFormat.ARGB32), "the identity volume of 16");
            foreach (int[] size in new int[][] {new int[] {256, 16, 1}, new int[] {1024, 32, 1}, new int[] {256, 15, 0}, new int[] {16, 16, 0},
                                                 new int[] {17, 4, 0}})
            {
                Texture2D candidate = new Texture2D(size[0], size[1]);
                c.Same(size[2] == 1 ? "yes" : "no", ColorCorrectionLookup.HasLookupLayout(candidate) ? "yes" : "no",
                       size[0] + " x " + size[1] + " as a strip");
                Object.DestroyImmediate(candidate);
            }
            Texture2D strip = new Texture2D(16, 4, TextureFormat.ARGB32, false);
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 4; ++y)
                    strip.SetPixel(x, y, new Color(x / 15.0f, y / 3.0f, 0.0f, 1.0f));
            strip.Apply();
            lookup.ConvertLookup(strip, "Strip");
            c.Same("Strip", lookup.sourceTextureName, "the volume remembers its strip");
            c.Same(4, lookup.LookupVolume.width, "a volume of the strip's height");
            Object.DestroyImmediate(strip);
            return c.Report();
        }

        public static string TheRampMapsThroughItsOwnMaterialAndCopiesWithoutARamp()
        {
            Checks c = new Checks();
            ColorCorrectionRamp ramp = EffectKit.Effect<ColorCorrectionRamp>();
            ramp.shader = EffectKit.PassShader("Test/Ramp", 2);
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(ramp, "", 64, 32, RenderTextureFormat.ARGB32),
                   "no ramp texture: the copy");
            Texture2D image = new Texture2D(16, 1);
            image.name = "ramp";
            ramp.rampImage = image;
            c.Same("source>destination Test/Ramp#-1 _RampTexture=ramp\n", EffectKit.Render(ramp, "_RampTexture", 64, 32, RenderTextureFormat.ARGB32),
                   "every pass of the simple base's material with the ramp");
            Material made = (Material)EffectKit.Call(ramp, "get_GetMaterial");
            c.Same((int)HideFlags.HideAndDontSave, (int)made.hideFlags, "hidden and not saved");
            c.True((Material)EffectKit.Call(ramp, "get_GetMaterial") == made, "made once");
            EffectKit.Call(ramp, "OnDisable");
            c.True(made == null, "switching the effect off destroys it");
            c.True((Material)EffectKit.Call(ramp, "get_GetMaterial") != null, "and the next use makes another");
            EffectKit.Call(ramp, "OnDisable");

            ramp.shader = null;
            ramp.enabled = true;
            EffectKit.Call(ramp, "Start");
            c.True(!ramp.enabled, "a missing shader switches the simple base off at its start");
            Object.DestroyImmediate(image);
            return c.Report();
        }

        public static string ContrastEffectsReduceBlurAndAdapt()
        {
            Checks c = new Checks();
            ContrastEnhance enhance = EffectKit.Effect<ContrastEnhance>();
            enhance.sharpenShader = EffectKit.PassShader("Test/Sharpen", 1);
            enhance.blurPassShader = EffectKit.PassShader("Test/BlurPass", 1);
            c.Same(EffectKit.Lines("source>32x16:0 Hidden/BlitCopy#-1", "32x16:0>16x8:0 Hidden/BlitCopy#-1",
                                   "16x8:0>16x8:0 Test/BlurPass#-1 _BlurStep=(0,0.125,0,0)",
                                   "16x8:0>16x8:0 Test/BlurPass#-1 _BlurStep=(0.0625,0,0,0)",
                                   "source>destination Test/Sharpen#-1 _BlurredImage=16x8:0 _EffectIntensity=0.5"),
                   EffectKit.Render(enhance, "_BlurStep,_BlurredImage,_EffectIntensity", 64, 32, RenderTextureFormat.ARGB32),
                   "half, quarter, a separable blur and the unsharp mask");

            CreaseShading crease = EffectKit.Effect<CreaseShading>();
            crease.creaseBlurShader = EffectKit.PassShader("Test/CreaseBlur", 1);
            crease.depthFetchShader = EffectKit.PassShader("Test/DepthFetch", 1);
            crease.creaseApplyShader = EffectKit.PassShader("Test/CreaseApply", 1);
            crease.softnessPasses = 0;
            c.Same(EffectKit.Lines("source>64x32:0 Test/DepthFetch#-1", "64x32:0>32x16:0 Hidden/BlitCopy#-1",
                                   "source>destination Test/CreaseApply#-1 _BlurredDepthImage=32x16:0"),
                   EffectKit.Render(crease, "_BlurredDepthImage", 64, 32, RenderTextureFormat.ARGB32), "no softness: the unblurred half-size depth");

            ContrastStretch stretch = EffectKit.Effect<ContrastStretch>();
            stretch.lumShader = EffectKit.PassShader("Test/Lum", 1);
            stretch.reduceShader = EffectKit.PassShader("Test/Reduce", 1);
            stretch.adaptShader = EffectKit.PassShader("Test/Adapt", 1);
            stretch.applyShader = EffectKit.PassShader("Test/Apply", 1);
            string trace = EffectKit.Render(stretch, "", 5, 3, RenderTextureFormat.ARGB32);
            c.Same(EffectKit.Lines("source>5x3:0 Test/Lum#-1", "5x3:0>2x1:0 Test/Reduce#-1", "2x1:0>1x1:0 Test/Reduce#-1"),
                   trace.Substring(0, trace.IndexOf("Test/Adapt") < 0 ? trace.Length : trace.LastIndexOf('\n', trace.IndexOf("Test/Adapt")) + 1),
                   "5 x 3 reduces through 2 x 1 to 1 x 1");
            c.True(LastLine(trace).StartsWith("source>destination Test/Apply#-1"), "then applied: " + trace);
            c.True(EffectKit.Render(stretch, "", 1, 1, RenderTextureFormat.ARGB32).StartsWith("source>1x1:0 Test/Lum#-1\n1x1:0>"),
                   "a 1 x 1 source skips the reduction");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string DepthOfFieldKeepsItsSettingsInRangeAndPicksItsDiscPasses()
        {
            Checks c = new Checks();
            DepthOfFieldScatter dof = EffectKit.Effect<DepthOfFieldScatter>();
            dof.focusShader = EffectKit.PassShader("Test/Focus", 22);
            dof.apertureSize = -1.0f;
            dof.focusRange = 3.0f;
            dof.blurLimit = 0.05f;
            dof.sampleCountLevel = 0;
            string trace = EffectKit.Render(dof, "_FocusCurve", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(0.0f, dof.apertureSize, "a negative aperture becomes 0");
            c.Same(2.0f, dof.focusRange, "the range is at most 2");
            c.Same(0.1f, dof.blurLimit, "the blur limit at least 0.1");
            c.True(trace.Contains("Test/Focus#0 _FocusCurve=(1,2,0,"), "the focus curve with no aperture: " + trace);
            c.True(trace.Contains(">32x16:0 Test/Focus#11") && LastLine(trace).StartsWith("source>destination Test/Focus#12"),
                   "level 0: disc pass 11, final pass 12: " + trace);
            foreach (int level in new int[] {1, 2})
            {
                dof.sampleCountLevel = level;
                trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
                c.True(trace.Contains("Test/Focus#17") && LastLine(trace).StartsWith("source>destination Test/Focus#" + (level == 2 ? 18 : 12)),
                       "level " + level + ": " + trace);
            }
            dof.blurMethod = 1;
            trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(trace.Contains("Test/Focus#17"), "the scatter method without compute shaders takes the disc path");
            dof.showFocus = true;
            c.Same("source>destination Test/Focus#16", LastLine(EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32)), "the focus shown");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }
    }

    public static class ScatterEffectCases
    {
        // The scatter method on a compute device: at full size and at half size the passes of the
        // two paths in their order, the sprites drawn by the bokeh shader's passes 2 and 1, and every
        // temporary back.
        public static string DepthOfFieldScattersItsBokehAtFullAndHalfSize()
        {
            Checks c = new Checks();
            EffectTrace.SetCaps(true, true, true, true);
            DepthOfFieldScatter dof = EffectKit.Effect<DepthOfFieldScatter>();
            dof.focusShader = EffectKit.PassShader("Test/Focus", 22);
            dof.bokehShader = EffectKit.PassShader("Test/Bokeh", 3);
            dof.blurMethod = 1;
            dof.fullResolution = true;
            c.Same(EffectKit.Lines("source>64x32:0 Hidden/BlitCopy#-1", "64x32:0>source Test/Focus#0",
                                   "source>32x16:0 Test/Focus#15", "32x16:0>32x16:0 Test/Focus#19 _SampleOffsets=(0,1.5,0,1.5)",
                                   "32x16:0>32x16:0 Test/Focus#19 _SampleOffsets=(1.5,0,0,1.5)",
                                   "source>64x32:0 Test/Bokeh#0 _BokehParams=(1.2,2.5,0.5,2)",
                                   "64x32:0>64x32:0 Test/Focus#20 _SampleOffsets=(1.5,0,0,1.5)",
                                   "64x32:0>source Test/Focus#5 _SampleOffsets=(2,0,0,2)", "source>64x32:0 Test/Focus#21 _SampleOffsets=(0,2,0,2)",
                                   "64x32:0>destination Hidden/BlitCopy#-1"),
                   EffectKit.Render(dof, "_BokehParams,_SampleOffsets", 64, 32, RenderTextureFormat.ARGB32),
                   "full size: the blur amount in place, the reduced bokeh source, the points appended while the source is copied, the composite");
            dof.fullResolution = false;
            c.Same(EffectKit.Lines("source>64x32:0 Hidden/BlitCopy#-1", "64x32:0>source Test/Focus#0 _SampleOffsets=(0,2,0,2)",
                                   "source>32x16:0 Test/Focus#6 _SampleOffsets=(0,2,0,2)", "32x16:0>16x8:0 Test/Focus#15 _SampleOffsets=(0,2,0,2)",
                                   "16x8:0>16x8:0 Test/Focus#19 _SampleOffsets=(0,1.5,0,1.5)", "16x8:0>16x8:0 Test/Focus#19 _SampleOffsets=(1.5,0,0,1.5)",
                                   "32x16:0>32x16:0 Test/Bokeh#0 _BokehParams=(1.2,2.5,0.5,2)", "32x16:0>32x16:0 Test/Focus#5 _SampleOffsets=(2,0,0,2)",
                                   "32x16:0>32x16:0 Test/Focus#5 _SampleOffsets=(0,2,0,2)", "source>destination Test/Focus#9 _SampleOffsets=(4,4,4,4)"),
                   EffectKit.Render(dof, "_BokehParams,_SampleOffsets", 64, 32, RenderTextureFormat.ARGB32),
                   "half size: the same at half and quarter size, composited with the half-size blur");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }
    }

    // The second set of effects: their camera textures, clamps and written-back settings, the passes
    // that decide their output, and every temporary back in the pool by the end of the frame.
    public static class SecondEffectCases
    {
        static string[] LinesOf(string trace) { return EffectKit.LinesOf(trace); }
        static string LastLine(string trace) { return EffectKit.LastLine(trace); }
        static int Count(string trace, string part) { return EffectKit.Count(trace, part); }

        public static string DepthOfFieldWorksAtItsResolutionLevelsAndBlursItsLayers()
        {
            Checks c = new Checks();
            DepthOfFieldDeprecated dof = EffectKit.Effect<DepthOfFieldDeprecated>();
            dof.blurShader = EffectKit.PassShader("Test/DofBlur", 5);
            dof.focusShader = EffectKit.PassShader("Test/DofFocus", 12);
            dof.focusSmoothness = 0.01f;
            string trace = EffectKit.Render(dof, "", 1024, 768, RenderTextureFormat.ARGB32);
            c.Same(0.1f, dof.focusSmoothness, "the smoothness is at least 0.1");
            c.Same(EffectKit.Lines("source>1024x768:0 Hidden/BlitCopy#-1", "1024x768:0>source Test/DofFocus#3", "source>512x384:0 Test/DofFocus#6"),
                   string.Join("\n", LinesOf(trace), 0, 3) + "\n", "level 4: the in-place focus pass reads a copy, then the medium size");
            c.True(trace.Contains("512x384:0>256x192:0 Test/DofFocus#6"), "and the low size: " + trace);
            c.Same(2 + 4, Count(trace, "Test/DofBlur#0") + Count(trace, "Test/DofBlur#4"), "one pass pair of the medium blur, four hex passes of the low");
            c.Same("source>destination Test/DofFocus#0", LastLine(trace), "composited into the destination");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");

            dof.resolutionLevel = 2;
            trace = EffectKit.Render(dof, "", 1024, 768, RenderTextureFormat.ARGB32);
            c.True(trace.Contains("source>1024x768:0 Test/DofFocus#6") && trace.Contains("1024x768:0>512x384:0 Test/DofFocus#6"), "level 2: full and half: " + trace);
            dof.resolutionLevel = 0;
            dof.blurIterations = 3;
            trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(2 + 6, Count(trace, "Test/DofBlur#0") + Count(trace, "Test/DofBlur#4"), "three iterations make six passes");

            dof.useBokeh = true;
            dof.bokehShader = EffectKit.PassShader("Test/DofBokeh", 1);
            trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(0, Count(trace, "Test/DofFocus#11"), "bokehTarget 1: no bokeh steps");
            dof.bokehTarget = 2;
            trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, Count(trace, "Test/DofFocus#11"), "bit 1 of bokehTarget: the bokeh points are extracted");
            c.Same(1, Count(trace, "Test/DofFocus#8"), "and the canvas is blended on");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back with bokeh too");

            dof.bokehShader = null;
            EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(!dof.useBokeh, "without a bokeh shader the bokeh is cleared");
            dof.blurQuality = 2;
            dof.focusDistance = 0.2f;
            trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(0, Count(trace, "Test/DofFocus#5"), "a focus nearer than the near plane makes no foreground layer");
            dof.focusDistance = 5.0f;
            trace = EffectKit.Render(dof, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, Count(trace, "Test/DofFocus#5"), "a foreground layer");
            c.Same("source>destination Test/DofFocus#4", LastLine(trace), "composited with the foreground pass");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string EdgeDetectionAsksForTheTexturesItsModeReads()
        {
            Checks c = new Checks();
            EdgeDetection edges = EffectKit.Effect<EdgeDetection>();
            edges.edgeShader = EffectKit.PassShader("Test/Edges", 5);
            Camera camera = edges.GetComponent<Camera>();
            c.Same("source>destination Test/Edges#3 _EdgeSensitivity=(1,1,1,1) _SampleDistance=1\n",
                   EffectKit.Render(edges, "_EdgeSensitivity,_SampleDistance", 64, 32, RenderTextureFormat.ARGB32), "the default mode's pass");
            c.Same(1, (int)camera.depthTextureMode, "depth for mode 3");
            edges.edgeMode = 0;
            edges.normalSensitivity = 2.0f;
            c.Same("source>destination Test/Edges#0 _EdgeSensitivity=(1,2,1,2)\n",
                   EffectKit.Render(edges, "_EdgeSensitivity", 64, 32, RenderTextureFormat.ARGB32), "mode 0");
            c.Same(3, (int)camera.depthTextureMode, "depth and normals added, depth kept");
            return c.Report();
        }

        public static string TheDisplacementsHandOverTheirStrengthsAndTurns()
        {
            Checks c = new Checks();
            Fisheye fisheye = EffectKit.Effect<Fisheye>();
            fisheye.fisheyeShader = EffectKit.PassShader("Test/Fisheye", 1);
            c.Same("source>destination Test/Fisheye#-1 _EffectIntensity=(0.0138889,0.0078125,0.0138889,0.0078125)\n",
                   EffectKit.Render(fisheye, "_EffectIntensity", 1920, 1080, RenderTextureFormat.ARGB32), "by the aspect");
            Twirl twirl = EffectKit.Effect<Twirl>();
            twirl.shader = EffectKit.PassShader("Test/Twirl", 1);
            c.Same("source>destination Test/Twirl#-1 _CenterRadius=(0.5,0.5,0.3,0.3) _AngleRadians=0.872665\n",
                   EffectKit.Render(twirl, "_CenterRadius,_AngleRadians", 64, 32, RenderTextureFormat.ARGB32), "the twirl's defaults");
            Vortex vortex = EffectKit.Effect<Vortex>();
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(vortex, "", 64, 32, RenderTextureFormat.ARGB32),
                   "without a shader the vortex copies");
            return c.Report();
        }

        public static string TheFogTakesTheCornerRaysHeightAndSceneFog()
        {
            Checks c = new Checks();
            GlobalFog fog = EffectKit.Effect<GlobalFog>();
            fog.fogShader = EffectKit.PassShader("Test/Fog", 3);
            Camera camera = fog.GetComponent<Camera>();
            camera.transform.position = new Vector3(0.0f, 5.0f, 0.0f);
            camera.nearClipPlane = 1.0f;
            camera.farClipPlane = 100.0f;
            EffectTrace.TakeImmediateVertices();
            c.Same("", EffectKit.Render(fog, "", 64, 32, RenderTextureFormat.ARGB32), "the fog quad is drawn, not blitted");
            c.Same(4, LinesOf(EffectTrace.TakeImmediateVertices()).Length, "one quad");
            Material material = (Material)EffectKit.Field(fog, "fogMaterial");
            c.Near(new Vector3(1.0f, 4.0f, 0.0f), ToVector3(EffectTrace.MaterialVector(material, "_HeightFogSettings")), 1e-6f, "5 above a top of 1: below 0");
            c.Same(1.0f, EffectTrace.MaterialVector(material, "_HeightFogSettings").w, "half the height density");

            // The scene's fog as the render settings give it, in the render settings' coefficients.
            float density = RenderSettings.fogDensity;
            bool linear = RenderSettings.fogMode == FogMode.Linear;
            float range = linear ? RenderSettings.fogEndDistance - RenderSettings.fogStartDistance : 0.0f;
            float inverse = Mathf.Abs(range) > 0.0001f ? 1.0f / range : 0.0f;
            Vector4 coefficients = EffectTrace.MaterialVector(material, "_SceneFogCoefficients");
            c.Near(new Vector3(density * 1.2011224f, density * 1.442695f, linear ? -inverse : 0.0f), ToVector3(coefficients), 1e-6f, "the scene's coefficients");
            c.Same((float)RenderSettings.fogMode, EffectTrace.MaterialVector(material, "_SceneFogKind").x, "the scene's fog mode");

            // The top-left ray: forward at the near plane, left and up by the half field of view,
            // scaled so that the far plane lies at its end.
            float t = Mathf.Tan(camera.fieldOfView * 0.5f * 0.017453292f);
            Vector3 topLeft = new Vector3(-t * camera.aspect, t, 1.0f);
            Vector4 row = EffectTrace.MaterialMatrix(material, "_ViewCornerRays").GetRow(0);
            c.Near(topLeft.normalized * topLeft.magnitude * 100.0f, ToVector3(row), 1e-3f, "the top-left corner ray");
            Vector4 bottomRight = EffectTrace.MaterialMatrix(material, "_ViewCornerRays").GetRow(2);
            c.Near(new Vector3(-topLeft.x, -topLeft.y, 1.0f) * 100.0f, ToVector3(bottomRight), 1e-3f, "the bottom-right one");

            camera.transform.position = new Vector3(0.0f, 0.5f, 0.0f);
            EffectKit.Render(fog, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Near(new Vector3(1.0f, -0.5f, 1.0f), ToVector3(EffectTrace.MaterialVector(material, "_HeightFogSettings")), 1e-6f, "half a unit under the top: below 1");
            fog.applyDistanceFog = false;
            fog.applyHeightFog = false;
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(fog, "", 64, 32, RenderTextureFormat.ARGB32), "no fog: a copy");
            return c.Report();
        }

        static Vector3 ToVector3(Vector4 v)
        {
            return new Vector3(v.x, v.y, v.z);
        }

        public static string SunShaftsWorkAtTheirResolutionAndIterations()
        {
            Checks c = new Checks();
            SunShafts shafts = EffectKit.Effect<SunShafts>();
            shafts.shaftsShader = EffectKit.PassShader("Test/Shafts", 5);
            shafts.clearShader = EffectKit.PassShader("Test/Clear", 1);
            shafts.radialIterations = 7;
            string trace = EffectKit.Render(shafts, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(4, shafts.radialIterations, "at most four iterations");
            c.True(trace.StartsWith("source>32x16:0 Test/Shafts#2"), "half size from depth: " + trace);
            c.Same(8, Count(trace, "Test/Shafts#1"), "two radial passes an iteration");
            c.Same("source>destination Test/Shafts#0", LastLine(trace), "the screen blend");
            shafts.radialIterations = 0;
            shafts.shaftResolution = 0;
            shafts.finalBlend = 1;
            trace = EffectKit.Render(shafts, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, shafts.radialIterations, "at least one");
            c.True(trace.StartsWith("source>16x8:0 Test/Shafts#2"), "quarter size: " + trace);
            c.Same("source>destination Test/Shafts#4", LastLine(trace), "the added blend");
            shafts.shaftResolution = 2;
            shafts.useDepth = false;
            trace = EffectKit.Render(shafts, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(trace.StartsWith("source>64x32:0 Test/Shafts#3"), "full size from the sky image: " + trace);
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string TheTintsAndTheOverlayBlitTheirOnePass()
        {
            Checks c = new Checks();
            Grayscale grey = EffectKit.Effect<Grayscale>();
            grey.shader = EffectKit.PassShader("Test/Grey", 1);
            grey.rampShift = 0.25f;
            c.Same("source>destination Test/Grey#-1 _RampShift=0.25 _RampTexture=none\n", EffectKit.Render(grey, "_RampShift,_RampTexture", 64, 32, RenderTextureFormat.ARGB32),
                   "no ramp: the shift still goes and the texture property is none");
            ScreenOverlay overlay = EffectKit.Effect<ScreenOverlay>();
            overlay.overlayShader = EffectKit.PassShader("Test/Overlay", 5);
            c.Same("source>destination Test/Overlay#3 _OverlayUVTransform=(1,0,0,1) _BlendIntensity=1\n",
                   EffectKit.Render(overlay, "_OverlayUVTransform,_BlendIntensity", 64, 32, RenderTextureFormat.ARGB32), "the default blend pass");
            overlay.overlayBlend = 0;
            c.True(EffectKit.Render(overlay, "", 64, 32, RenderTextureFormat.ARGB32).Contains("Test/Overlay#0"), "pass 0 as given");
            return c.Report();
        }

        public static string TheAccumulationIsKeptAndRemadeOnASizeChange()
        {
            Checks c = new Checks();
            AccumulationMotionBlur blur = EffectKit.Effect<AccumulationMotionBlur>();
            blur.shader = EffectKit.PassShader("Test/Accumulate", 1);
            blur.blurAmount = 1.0f;
            string trace = EffectKit.Render(blur, "_AccumOpacity", 64, 32, RenderTextureFormat.ARGB32);
            RenderTexture first = blur.AccumTexture;
            c.Same(0.92f, blur.blurAmount, "at most 0.92");
            c.True(first != null && first.width == 64, "made at the source's size");
            c.Same(3, LinesOf(trace).Length, "the first frame: seeded, blended, shown");
            EffectKit.Render(blur, "", 64, 32, RenderTextureFormat.ARGB32);
            c.True(blur.AccumTexture == first, "kept while the size stays");
            blur.blurAmount = -0.5f;
            blur.extraBlur = true;
            trace = EffectKit.Render(blur, "", 128, 64, RenderTextureFormat.ARGB32);
            c.True(blur.AccumTexture != first && blur.AccumTexture.width == 128 && first == null, "a new size remakes it and destroys the old");
            c.Same(0.0f, blur.blurAmount, "at least 0");
            c.True(trace.Contains(">32x16:0 Hidden/BlitCopy#-1"), "the extra blur through a quarter-size copy: " + trace);
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string FilmNoiseDrawsItsCellGridAndCopiesWithoutItsTextures()
        {
            Checks c = new Checks();
            NoiseAndGrain grain = EffectKit.Effect<NoiseAndGrain>();
            grain.noiseShader = EffectKit.PassShader("Test/Grain", 3);
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(grain, "", 1280, 720, RenderTextureFormat.ARGB32),
                   "no noise texture: a copy (and a warning)");
            grain.noiseTexture = new Texture2D(64, 64);
            EffectTrace.TakeImmediateVertices();
            c.Same("", EffectKit.Render(grain, "", 1280, 720, RenderTextureFormat.ARGB32), "the grid is drawn, not blitted");
            c.Same(20 * 12 * 4, LinesOf(EffectTrace.TakeImmediateVertices()).Length, "20 columns and 12 rows of cells");
            grain.softness = 1.0f;
            string trace = EffectKit.Render(grain, "", 1280, 720, RenderTextureFormat.ARGB32);
            c.Same(0.99f, grain.softness, "at most 0.99");
            c.Same("source>destination Test/Grain#1", LastLine(trace), "the reduced grid blended over the image");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");

            // On a device with compute shaders the compute-capable material draws instead.
            EffectTrace.SetCaps(true, true, true, true);
            grain.computeGrain = true;
            grain.computeNoiseShader = EffectKit.PassShader("Test/GrainCompute", 5);
            grain.monochrome = true;
            trace = EffectKit.Render(grain, "", 1280, 720, RenderTextureFormat.ARGB32);
            c.Same("source>destination Test/GrainCompute#4", LastLine(trace), "the reduced monochrome grid blended by the compute material's pass 4");
            grain.softness = 0.0f;
            EffectTrace.TakeImmediateVertices();
            c.Same("", EffectKit.Render(grain, "", 1280, 720, RenderTextureFormat.ARGB32), "the grid drawn by the compute material");
            c.Same(20 * 12 * 4, LinesOf(EffectTrace.TakeImmediateVertices()).Length, "the same cells");
            EffectTrace.SetCaps(true, true, false, true);
            Object.DestroyImmediate(grain.noiseTexture);

            NoiseAndScratches scratches = EffectKit.Effect<NoiseAndScratches>();
            EffectKit.Call(scratches, "Start");
            c.True(!scratches.enabled, "missing shaders switch it off at its start");
            scratches.rgbShader = EffectKit.PassShader("Test/RGB", 1);
            scratches.yuvShader = EffectKit.PassShader("Test/YUV", 1);
            scratches.grainSize = 0.0f;
            scratches.scratchRate = 0.0f;
            c.Same("source>destination Hidden/BlitCopy#-1\n", EffectKit.Render(scratches, "", 64, 32, RenderTextureFormat.ARGB32),
                   "without the grain and scratch patterns: a copy");
            scratches.grainTexture = new Texture2D(16, 16);
            scratches.scratchTexture = new Texture2D(16, 16);
            c.Same("source>destination Test/RGB#-1\n", EffectKit.Render(scratches, "", 64, 32, RenderTextureFormat.ARGB32), "monochrome: the RGB material");
            c.Same(0.1f, scratches.grainSize, "the grain size is at least 0.1");
            c.Same(1.0f, scratches.scratchRate, "the scratch rate at least 1");
            scratches.monochrome = false;
            c.Same("source>destination Test/YUV#-1\n", EffectKit.Render(scratches, "", 64, 32, RenderTextureFormat.ARGB32), "in colour: the YUV material");
            Object.DestroyImmediate(scratches.grainTexture);
            Object.DestroyImmediate(scratches.scratchTexture);
            return c.Report();
        }

        public static string TheOcclusionEffectsAskForTheirTexturesAndKeepTheirRanges()
        {
            Checks c = new Checks();
            ScreenSpaceAmbientObscurance obscurance = EffectKit.Effect<ScreenSpaceAmbientObscurance>();
            obscurance.obscuranceShader = EffectKit.PassShader("Test/Obscurance", 5);
            obscurance.downsampleShift = 1;
            string trace = EffectKit.Render(obscurance, "", 1024, 768, RenderTextureFormat.ARGB32);
            c.True(trace.StartsWith(EffectKit.Lines("source>512x384:0 Test/Obscurance#0", "512x384:0>1024x768:0 Test/Obscurance#4")), "half size, up-sampled: " + trace);
            c.Same(2, Count(trace, "Test/Obscurance#1"), "one blur iteration, two axes");
            c.Same(1, (int)obscurance.GetComponent<Camera>().depthTextureMode, "it asks for depth");
            obscurance.downsampleShift = 0;
            obscurance.blurIterations = 0;
            c.Same(EffectKit.Lines("source>1024x768:0 Test/Obscurance#0", "source>destination Test/Obscurance#2"),
                   EffectKit.Render(obscurance, "", 1024, 768, RenderTextureFormat.ARGB32), "no blur: the raw obscurance composited");

            ScreenSpaceAmbientOcclusion occlusion = EffectKit.Effect<ScreenSpaceAmbientOcclusion>();
            c.Same(2, (int)occlusion.GetComponent<Camera>().depthTextureMode, "it asks for depth and normals");
            occlusion.occlusionShader = EffectKit.PassShader("Test/OcclusionFour", 4);
            EffectKit.Call(occlusion, "Start");
            c.True(!occlusion.enabled, "a material of four passes switches it off");
            ScreenSpaceAmbientOcclusion five = EffectKit.Effect<ScreenSpaceAmbientOcclusion>();
            five.occlusionShader = EffectKit.PassShader("Test/Occlusion", 5);
            EffectKit.Call(five, "Start");
            c.True(five.enabled, "five passes will do");
            five.downsampling = 0;
            five.blurSize = 9;
            five.occlusionRadius = 0.0f;
            trace = EffectKit.Render(five, "", 64, 32, RenderTextureFormat.ARGB32);
            c.Same(1, five.downsampling, "the divisor is at least 1");
            c.Same(4, five.blurSize, "the blur at most 4");
            c.Same(0.05f, five.occlusionRadius, "the radius at least 0.05");
            c.Same(EffectKit.Lines("none>64x32:0 Test/Occlusion#1", "none>64x32:0 Test/Occlusion#3", "source>64x32:0 Test/Occlusion#3",
                                   "source>destination Test/Occlusion#4"), trace, "with a blur the occlusion pass runs without a source");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string TiltShiftPicksItsPassAndTonemappingItsLevels()
        {
            Checks c = new Checks();
            TiltShift tilt = EffectKit.Effect<TiltShift>();
            tilt.tiltShader = EffectKit.PassShader("Test/Tilt", 7);
            c.Same("source>destination Test/Tilt#2\n", EffectKit.Render(tilt, "", 64, 32, RenderTextureFormat.ARGB32), "the defaults draw pass 2");
            tilt.tiltQuality = 2;
            tilt.tiltMode = 1;
            tilt.maxBlur = -3.0f;
            tilt.downsampleShift = 1;
            c.Same(EffectKit.Lines("source>640x360:0 Test/Tilt#5 _TiltBlurSize=0", "source>destination Test/Tilt#6 _TiltBlurSize=0"),
                   EffectKit.Render(tilt, "_TiltBlurSize", 1280, 720, RenderTextureFormat.ARGB32), "pass 5 at half size, blended with pass 6");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");

            Tonemapping tone = EffectKit.Effect<Tonemapping>();
            tone.tonemapShader = EffectKit.PassShader("Test/Tone", 11);
            tone.exposure = 0.0f;
            c.Same("source>destination Test/Tone#8 _ExposureScale=0.001\n", EffectKit.Render(tone, "_ExposureScale", 64, 32, RenderTextureFormat.ARGBHalf),
                   "type 3: the filmic pass with the raised exposure");
            c.Same(0.001f, tone.exposure, "kept");
            tone.tonemapType = 1;
            tone.remapCurve = new AnimationCurve();
            c.Same("source>destination Test/Tone#4 _CurveRangeScale=0.5\n", EffectKit.Render(tone, "_CurveRangeScale", 64, 32, RenderTextureFormat.ARGBHalf),
                   "an empty curve becomes the curve to 2");
            Texture2D curve = (Texture2D)EffectKit.Field(tone, "curveTexture");
            c.True(curve != null && curve.width == 256 && curve.height == 1, "baked into 256 x 1");
            tone.remapCurve = null;
            EffectKit.Render(tone, "", 64, 32, RenderTextureFormat.ARGBHalf);
            c.True(tone.remapCurve != null, "a missing curve counts as empty");

            tone.tonemapType = 6;
            tone.adaptiveSize = 300;
            string trace = EffectKit.Render(tone, "", 64, 32, RenderTextureFormat.ARGBHalf);
            string[] lines = LinesOf(trace);
            c.Same("source>300x300:13 Hidden/BlitCopy#-1", lines[0], "the scene into the luminance square");
            c.Same("300x300:13>150x150:13 Test/Tone#1", lines[1], "the first level");
            c.Same("2x2:13>1x1:13 Test/Tone#9", lines[8], "reduced by pass 9 down to 1 x 1");
            c.Same("1x1:13>1x1:13 Test/Tone#3", lines[9], "the new adapted luminance starts");
            c.Same("source>destination Test/Tone#10", lines[10], "and maps the image");
            RenderTexture adapted = tone.AdaptedLuminance;
            trace = EffectKit.Render(tone, "", 64, 32, RenderTextureFormat.ARGBHalf);
            c.True(tone.AdaptedLuminance == adapted && trace.Contains("1x1:13>1x1:13 Test/Tone#2"), "kept and adapted from the next frame");
            tone.tonemapType = 5;
            trace = EffectKit.Render(tone, "", 64, 32, RenderTextureFormat.ARGBHalf);
            c.True(trace.Contains("2x2:13>1x1:13 Hidden/BlitCopy#-1") && LastLine(trace) == "source>destination Test/Tone#0", "type 5 reduces by plain blits: " + trace);
            tone.tonemapType = 7;
            c.Same("source>destination Hidden/BlitCopy#-1", LastLine(EffectKit.Render(tone, "", 64, 32, RenderTextureFormat.ARGBHalf)),
                   "type 7 copies (and logs)");
            tone.adaptiveSize = 1;
            tone.tonemapType = 6;
            c.Same("source>destination Test/Tone#10", LastLine(EffectKit.Render(tone, "", 64, 32, RenderTextureFormat.ARGBHalf)),
                   "a size below 2 counts as 2");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }

        public static string TheVignetteRunsItsStagesAsItsStrengthsAsk()
        {
            Checks c = new Checks();
            VignetteAndChromaticAberration vignette = EffectKit.Effect<VignetteAndChromaticAberration>();
            vignette.vignetteShader = EffectKit.PassShader("Test/Vignette", 1);
            vignette.separableBlurShader = EffectKit.PassShader("Test/Separable", 1);
            vignette.aberrationShader = EffectKit.PassShader("Test/Aberration", 3);
            c.Same(EffectKit.Lines("source>64x32:0 Test/Vignette#0 _BlendIntensity=0.0373445 _BlurAmount=0 _BlurredFrame=none", "64x32:0>destination Test/Aberration#1"),
                   EffectKit.Render(vignette, "_BlendIntensity,_BlurAmount,_BlurredFrame", 64, 32, RenderTextureFormat.ARGB32), "the defaults: vignette, then the simple aberration");
            vignette.blurStrength = 0.5f;
            vignette.aberrationMode = 1;
            string trace = EffectKit.Render(vignette, "_BlurAmount", 64, 32, RenderTextureFormat.ARGB32);
            c.True(trace.StartsWith("source>32x16:0 Test/Aberration#0"), "the half-size copy: " + trace);
            c.Same(4, Count(trace, "Test/Separable#-1"), "four separable blits");
            c.True(trace.Contains("Test/Vignette#0 _BlurAmount=1"), "a blur of 0.5 sends 1");
            c.Same("64x32:0>destination Test/Aberration#2", LastLine(trace), "the advanced aberration");
            vignette.blurStrength = 0.0f;
            vignette.vignetteStrength = 0.0f;
            c.Same("source>destination Test/Aberration#2\n", EffectKit.Render(vignette, "", 64, 32, RenderTextureFormat.ARGB32), "no first stage");
            c.Same(0, EffectTrace.LentTemporaries(), "every temporary back");
            return c.Report();
        }
    }
}
