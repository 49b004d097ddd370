// Case tables of the managed Renderer, run by the script bindings' tests: each returns its failed
// cases, one a line, so an empty text means every case held.
using System;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Renderers
{
    public static class RendererCases
    {
        const string kShaderText = "Shader \"Test/Renderer\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } " +
                                   "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }";

        static Renderer MakeRenderer()
        {
            return GameObject.CreatePrimitive(PrimitiveType.Cube).GetComponent<Renderer>();
        }

        static void DestroyAll(Renderer renderer, params Object[] objects)
        {
            foreach (Material own in renderer.materials)
                if (own != null)
                    Object.DestroyImmediate(own);
            Object.DestroyImmediate(renderer.gameObject);
            foreach (Object o in objects)
                Object.DestroyImmediate(o);
        }

        public static string Materials()
        {
            Checks c = new Checks();
            Renderer renderer = MakeRenderer();
            c.True(renderer != null, "a primitive's renderer");
            Material stone = new Material(kShaderText);
            stone.name = "Stone";
            Material brick = new Material(kShaderText);

            renderer.sharedMaterials = new Material[] { stone, null, brick };
            Material[] own = renderer.materials;
            c.Same(3, own.Length, "one element per slot");
            c.Same("Stone (Instance)", own[0].name, "a copy of the shared material");
            c.True(!ReferenceEquals(own[0], stone), "not the shared one");
            c.True(ReferenceEquals(own[0], renderer.material), "the copy is made once");
            c.True(own[1] != null, "an empty slot takes its own copy of the default material");

            // Setting one material keeps the slot count when there are several.
            renderer.sharedMaterial = brick;
            c.Same(3, renderer.materials.Length, "three slots kept");
            renderer.sharedMaterials = new Material[] { stone };
            renderer.material = brick;
            Material[] single = renderer.materials;
            c.Same(1, single.Length, "one slot");
            c.Same("Test/Renderer (Instance)", single[0].name, "the set material's copy");

            string message = "";
            try { renderer.sharedMaterials = null; }
            catch (NullReferenceException e) { message = e.Message; }
            c.Same("material array is null", message, "a null array");
            c.Same(1, renderer.materials.Length, "left as it was");

            c.Same(0, renderer.sortingLayerID, "default sorting layer");
            c.Same(0, renderer.sortingOrder, "default order");
            DestroyAll(renderer, stone, brick);
            return c.Report();
        }

        public static Renderer Disabled()
        {
            Renderer renderer = MakeRenderer();
            renderer.enabled = false;
            return renderer;
        }
    }
}
