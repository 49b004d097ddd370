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
    }

    static class EffectKit
    {
        // A shader of that many passes with programs the recording device takes.
        public static Shader PassShader(string name, int passes)
        {
            string pass = "Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } } ";
            string text = "Shader \"" + name + "\" { SubShader { ";
            for (int i = 0; i < passes; ++i)
                text += pass;
            return new Material(text + "} }").shader;
        }

        public static T Effect<T>() where T : Component
        {
            GameObject camera = new GameObject("Effect Camera", typeof(Camera));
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
            Material made = effect.Acquire(first, null);
            c.True(made != null && made.shader == first, "a material of the shader");
            c.Same((int)HideFlags.DontSave, (int)made.hideFlags, "not saved with the scene");
            c.True(effect.Acquire(first, made) == made, "the same shader keeps its material");
            c.True(effect.Acquire(second, made) != made, "another shader makes a new one");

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
            Material material = new Material(EffectKit.PassShader("Test/Twirl", 1));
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
            Material material = new Material(EffectKit.PassShader("Test/InPlace", 1));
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
}
