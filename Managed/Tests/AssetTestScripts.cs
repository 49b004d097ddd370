// Case tables of the scripting API's resource loads, shaders, materials and asset bundles over
// real assets, run by the script bindings' tests: each table returns its failed cases, one a
// line, so an empty text means every case held.
using System;
using System.Reflection;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Api
{
    public static class AssetCases
    {
        const BindingFlags kFields = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        static Material s_Made;
        static Material s_Copied;

        public static Material Made() { return s_Made; }
        public static Material Copied() { return s_Copied; }

        static void SetField(object target, Type declaring, string name, object value)
        {
            declaring.GetField(name, kFields).SetValue(target, value);
        }

        static bool Same(Object expected, Object actual) { return ReferenceEquals(expected, actual); }

        // "texts/readme" (a text asset with a dependency), "prefabs/hero" (the game object) and
        // "shared" (the text asset, then the material).
        public static string ResourcesLoad(GameObject hero, Material material)
        {
            Checks c = new Checks();
            Object readme = Resources.Load("texts/readme");
            c.True(readme != null && readme.name == "readme", "the stored path");
            c.True(Same(readme, Resources.Load("Texts/README")) && Same(readme, Resources.Load("TEXTS/readme", typeof(Object))),
                   "the path in other letter case finds the same asset");
            c.True(Resources.Load("texts/readme", typeof(Material)) == null, "an asset of another type");
            c.True(Same(hero, Resources.Load("Prefabs/Hero", typeof(GameObject))), "the game object itself");
            Transform transform = Resources.Load<Transform>("PREFABS/hero");
            c.True(transform != null && Same(hero.transform, transform), "a component type gives the game object's component");
            c.True(Same(hero.transform, Resources.Load("prefabs/hero", typeof(Component))), "a base class of its component");
            c.True(Resources.Load("prefabs/hero", typeof(Camera)) == null, "a component it does not carry");
            c.True(Same(material, Resources.Load("Shared", typeof(Material))), "the entry of the type after one of another type");
            c.True(Same(readme, Resources.Load("shared")), "the first entry when any object will do");
            c.True(Resources.Load("texts") == null && Resources.Load("nothing") == null && Resources.Load("") == null, "paths without entries");
            c.Same("NullReferenceException: (null)", Catch.Of(() => Resources.Load("texts/readme", null)), "a null type");

            ResourceRequest request = new ResourceRequest();
            SetField(request, typeof(ResourceRequest), "m_Path", "SHARED");
            SetField(request, typeof(ResourceRequest), "m_Type", typeof(Material));
            c.True(Same(material, request.asset), "a request loads its path and type when read");
            return c.Report();
        }

        public static string ResourcesWithoutManager()
        {
            Checks c = new Checks();
            c.True(Resources.Load("texts/readme") == null, "no resources");
            c.Same("NullReferenceException: (null)", Catch.Of(() => Resources.Load("texts/readme", null)), "the type is checked first");
            return c.Report();
        }

        // "Test/Two Pass" is known to the script mapper; the second texture is destroyed here.
        public static string ShadersAndMaterials(Texture first, Texture second)
        {
            Checks c = new Checks();
            c.Same(-1, Shader.PropertyToID(null), "no name");
            int color = Shader.PropertyToID("_Color");
            c.Same(color, Shader.PropertyToID("_Color"), "the same name twice");
            c.True(color >= 0 && color != Shader.PropertyToID("_Glossiness") && color != Shader.PropertyToID("_color"), "names have IDs of their own");

            Shader shader = Shader.Find("Test/Two Pass");
            c.True(shader != null && shader.name == "Test/Two Pass" && shader.isSupported, "the mapped shader");
            c.True(Shader.Find("Test/Nobody") == null, "an unknown name");

            Material material = new Material(shader);
            s_Made = material;
            c.Same("Test/Two Pass", material.name, "named after its shader");
            c.True(Same(shader, material.shader), "its shader");
            c.Same(2, material.passCount, "the shader's passes");
            material.SetColor("_Color", new Color(0.25f, 0.5f, 0.75f, 1.0f));
            material.SetVector("_Tint", new Vector4(1.0f, 2.0f, 3.0f, 4.0f));
            material.SetFloat(Shader.PropertyToID("_Glossiness"), 0.5f);
            material.SetInt("_Level", 3);
            c.True(material.HasProperty("_Color") && material.HasProperty(color) && material.HasProperty("_MainTex"), "declared properties");
            c.True(!material.HasProperty("_Nothing") && !material.HasProperty(-1), "undeclared ones");

            c.True(material.GetTexture("_Nothing") == null, "no texture under an unknown name");
            material.SetTexture("_MainTex", first);
            c.True(Same(first, material.GetTexture("_MainTex")) && Same(first, material.mainTexture), "the main texture by name");
            material.mainTexture = second;
            c.True(Same(second, material.GetTexture(Shader.PropertyToID("_MainTex"))), "the main texture by ID");
            Object.DestroyImmediate(second);
            c.True(ReferenceEquals(material.mainTexture, null), "a destroyed texture no longer fills the slot");
            material.SetTexture("_MainTex", first);
            c.Same("nothing", Catch.Of(() => material.SetTexture("_MainTex", second)), "a destroyed texture is no error");
            c.True(ReferenceEquals(material.mainTexture, null), "and clears the slot");
            material.SetTexture("_SecondTex", first);

            Material copy = new Material(material);
            s_Copied = copy;
            c.True(copy.GetInstanceID() != material.GetInstanceID(), "a new material");
            c.True(Same(shader, copy.shader) && copy.name == material.name && copy.passCount == 2, "the source's shader and name");
            c.True(Same(first, copy.GetTexture("_SecondTex")) && ReferenceEquals(copy.mainTexture, null), "the source's textures");

            Material fromText = new Material("Shader \"Test/From Text\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } " +
                                             "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }");
            c.True(fromText.shader != null && fromText.shader.name == "Test/From Text" && !Same(shader, fromText.shader), "a shader of its own");
            c.Same(1, fromText.passCount, "its one pass");
            Object.DestroyImmediate(fromText);
            foreach (Action dead in new Action[] {
                () => fromText.SetFloat("_Glossiness", 1.0f), () => fromText.SetColor(color, Color.white), () => fromText.SetTexture("_MainTex", first),
                () => fromText.GetTexture("_MainTex"), () => fromText.HasProperty(color), () => { int n = fromText.passCount; },
                () => fromText.SetPass(0), () => { Shader s = fromText.shader; }, () => fromText.SetBuffer("_Buffer", null),
                () => fromText.SetMatrix("_Matrix", Matrix4x4.identity), () => new Material(fromText) })
                c.Same("NullReferenceException: ", Catch.Of(dead), "a destroyed material");
            c.Same("NullReferenceException: ", Catch.Of(() => new Material((Shader)null)), "no shader");
            c.Same("NullReferenceException: ", Catch.Of(() => new Material((Material)null)), "no source");
            return c.Report();
        }

        public static string SetPasses(Material material)
        {
            string text = "";
            foreach (int pass in new int[] { -1, 2, 0, 1 })
                text += (text.Length > 0 ? " " : "") + pass + ":" + material.SetPass(pass);
            return text;
        }

        // The bundle holds "assets/readme.txt" (a text asset whose slice holds another) and, under
        // "assets/shared", the same text asset and then the shader "Bundled".
        public static string BundleLoads(AssetBundle bundle)
        {
            Checks c = new Checks();
            c.True(Catch.Of(() => bundle.LoadAsset(null, null)).StartsWith("ArgumentNullException") &&
                   Catch.Of(() => bundle.LoadAsset(null, null)).Contains("name"), "a null name comes first");
            c.True(Catch.Of(() => bundle.LoadAsset("", null)).StartsWith("ArgumentException: "), "an empty name before a null type");
            string noType = Catch.Of(() => bundle.LoadAsset("assets/readme.txt", null));
            c.True(noType.StartsWith("ArgumentNullException") && noType.Contains("type"), "a null type: " + noType);

            Object readme = bundle.LoadAsset("assets/readme.txt", typeof(Object));
            c.True(readme != null && readme.name == "readme", "the asset by its path");
            c.True(Same(readme, bundle.LoadAsset("README")) && Same(readme, bundle.LoadAsset("Assets/ReadMe.txt")), "by its bare name and in any case");
            c.True(bundle.LoadAsset("assets/readme.txt", typeof(Shader)) == null, "an asset of another type");
            c.True(bundle.LoadAsset("assets/nothing") == null, "a name without entries");
            Shader shader = bundle.LoadAsset<Shader>("assets/shared");
            c.True(shader != null && shader.name == "Bundled", "the first entry of the type");
            c.True(Same(readme, bundle.LoadAsset("assets/shared")), "the first entry when any object will do");

            Object[] shared = bundle.LoadAssetWithSubAssets("assets/shared", typeof(Object));
            c.True(shared.Length == 2 && Same(readme, shared[0]) && Same(shader, shared[1]), "every match in container order");
            c.Same(1, bundle.LoadAssetWithSubAssets("assets/shared", typeof(Shader)).Length, "the matches of the type");
            Object[] none = bundle.LoadAssetWithSubAssets("assets/shared", typeof(Material));
            c.True(none != null && none.Length == 0, "no match: an empty array");
            Object[] all = bundle.LoadAssetWithSubAssets("", typeof(Object));
            c.True(all.Length == 3 && Same(readme, all[0]) && Same(readme, all[1]) && Same(shader, all[2]), "an empty name: every entry");

            AssetBundleRequest request = new AssetBundleRequest();
            SetField(request, typeof(AssetBundleRequest), "m_AssetBundle", bundle);
            SetField(request, typeof(AssetBundleRequest), "m_Path", "assets/shared");
            SetField(request, typeof(AssetBundleRequest), "m_Type", typeof(Shader));
            c.True(Same(shader, request.asset), "a request's asset");
            Object[] requested = request.allAssets;
            c.True(requested.Length == 1 && Same(shader, requested[0]), "a request's assets");
            SetField(request, typeof(AssetBundleRequest), "m_Path", "");
            SetField(request, typeof(AssetBundleRequest), "m_Type", typeof(Object));
            c.True(Catch.Of(() => { Object o = request.asset; }).StartsWith("ArgumentException: "), "asset checks the name");
            c.Same(3, request.allAssets.Length, "allAssets does not");
            return c.Report();
        }

        // "isDone:progress:bundle name" ("none" without bundle), or "gone" without its operation.
        public static string DescribeCreateRequest(AssetBundleCreateRequest request)
        {
            try
            {
                AssetBundle bundle = request.assetBundle;
                return request.isDone + ":" + request.progress + ":" + (bundle == null ? "none" : bundle.name);
            }
            catch (NullReferenceException e)
            {
                return e.Message == "GetRef" && request.assetBundle == null ? "gone" : e.ToString();
            }
        }

        public static string DisableChecks(AssetBundleCreateRequest request)
        {
            typeof(AssetBundleCreateRequest).GetMethod("DisableCompatibilityChecks", kFields).Invoke(request, null);
            return "";
        }

        // The finaliser drops the wrapper's reference; run again it finds nothing to release.
        public static string FinaliseTwice(AsyncOperation operation)
        {
            MethodInfo finalize = typeof(AsyncOperation).GetMethod("Finalize", kFields);
            string first = Catch.Of(() => finalize.Invoke(operation, null));
            string second = Catch.Of(() => finalize.Invoke(operation, null));
            return first == "nothing" && second == "nothing" ? "" : first + " / " + second;
        }
    }
}
