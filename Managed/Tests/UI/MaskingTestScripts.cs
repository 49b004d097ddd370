// Case tables of stencil masks, their shared material variants and rectangular clipping, run by
// UIEventSystemTests over canvases the fixture lays out: each returns its failed cases, one a line.
using System;
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // Notes the rectangles and cull tests a rect mask gives it.
    public class ClippableStub : IRectClippable
    {
        public readonly RectTransform rect;
        public readonly List<string> seen = new List<string>();

        // Comparisons of stubs, counted: a mask holding n of them compares them a number of times
        // linear in n.
        public static long comparisons;

        public ClippableStub(RectTransform rect) { this.rect = rect; }

        public override bool Equals(object other)
        {
            comparisons++;
            return ReferenceEquals(this, other);
        }

        public override int GetHashCode() { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(this); }

        public void RefreshClipParent() { seen.Add("refresh"); }
        public RectTransform GetRectTransform() { return rect; }
        public void CullAgainst(Rect clipRect, bool validRect) { seen.Add("cull " + clipRect + " " + validRect); }
        public virtual void ApplyClipRect(Rect clipRect, bool validRect) { seen.Add("clip " + clipRect + " " + validRect); }
    }

    public static class MaskingCases
    {
        const string kMaskKey = "Stencil Id:1, Op:Replace, Comp:Always, WriteMask:255, ReadMask:255, ColorMask:15 AlphaClip:True (Base)";
        const string kMaskedKey = "Stencil Id:1, Op:Keep, Comp:Equal, WriteMask:0, ReadMask:1, ColorMask:15 AlphaClip:False (Base)";

        static PlainMaskable Masked(TestScene scene, string name, Transform parent, Material material)
        {
            PlainMaskable graphic = UIScene.Graphic<PlainMaskable>(scene, name, parent, new Vector2(10, 10));
            graphic.material = material;
            return graphic;
        }

        static Mask MaskOn(TestScene scene, string name, Transform parent, Material material)
        {
            Mask mask = Masked(scene, name, parent, material).gameObject.AddComponent<Mask>();
            return mask;
        }

        // Whether the cache already holds this key: acquiring it then shares, so the count rises
        // above one; the acquisition is given back at once.
        static bool Held(Material baseMaterial, int id, StencilOperation op, CompareFunction comp, int colour, int read, int write)
        {
            Material variant = StencilMaterialCache.AcquireStencilMaterial(baseMaterial, id, op, comp, colour, read, write);
            bool held = StencilMaterialCache.ReferenceCountOf(variant) > 1;
            StencilMaterialCache.ReleaseStencilMaterial(variant);
            return held;
        }

        public static string MasksAndMaskedGraphicsShareTheirStencilVariants()
        {
            Checks c = new Checks();
            Material baseMaterial = UIScene.StencilMaterial();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                Mask mask = MaskOn(scene, "Mask", canvas.transform, baseMaterial);
                PlainMaskable left = Masked(scene, "Left", mask.transform, baseMaterial);
                PlainMaskable right = Masked(scene, "Right", mask.transform, baseMaterial);
                UIScene.Settle();
                c.Same(kMaskKey, mask.graphic.GetRenderMaterial().name, "the mask writes bit 1 everywhere it draws");
                c.True(Held(baseMaterial, 1, StencilOperation.Zero, CompareFunction.Always, 0, 255, 255), "its unmask pass clears it again");
                Material shared = left.GetRenderMaterial();
                c.Same(kMaskedKey, shared.name, "the children test bit 1 and write nothing");
                c.True(right.GetRenderMaterial() == shared, "both children draw with one variant");
                c.Same(2, StencilMaterialCache.ReferenceCountOf(shared), "held twice");
                c.True(shared.hideFlags == HideFlags.HideAndDontSave, "variants are hidden and never saved");

                mask.showMaskGraphic = false;
                UIScene.Settle();
                c.True(mask.graphic.GetRenderMaterial().name.Contains("ColorMask:0"), "a hidden mask graphic still writes the stencil, no colour");
                left.maskable = false;
                UIScene.Settle();
                c.True(left.GetRenderMaterial() == baseMaterial, "a graphic that is not maskable draws unmasked");
                c.Same(1, StencilMaterialCache.ReferenceCountOf(shared), "and gave its variant back");

                right.transform.SetParent(canvas.transform, false);
                UIScene.Settle();
                c.True(right.GetRenderMaterial() == baseMaterial, "a graphic moved out from every mask draws unmasked");
                c.Same(0, StencilMaterialCache.ReferenceCountOf(shared), "and its variant is gone with the last holder");

                right.transform.SetParent(mask.transform, false);
                UIScene.Settle();
                mask.enabled = false;
                UIScene.Settle();
                c.True(right.GetRenderMaterial() == baseMaterial, "disabling the mask makes the graphics below recount");
                mask.enabled = true;
                UIScene.Settle();
                c.Same(kMaskedKey, right.GetRenderMaterial().name, "and enabling it again");
            }
            c.Same(0, StencilMaterialCache.liveVariantCount, "once every holder is gone no variant is left");
            Object.DestroyImmediate(baseMaterial);
            return c.Report();
        }

        // Logs the depth error for the ninth mask.
        public static string NestedMasksTakeOneBitEachUpToEight()
        {
            Checks c = new Checks();
            Material baseMaterial = UIScene.StencilMaterial();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                Mask outer = MaskOn(scene, "Outer", canvas.transform, baseMaterial);
                Mask inner = MaskOn(scene, "Inner", outer.transform, baseMaterial);
                PlainMaskable child = Masked(scene, "Child", inner.transform, baseMaterial);
                UIScene.Settle();
                c.Same("Stencil Id:3, Op:Replace, Comp:Equal, WriteMask:3, ReadMask:1, ColorMask:15 AlphaClip:True (Base)",
                       inner.graphic.GetRenderMaterial().name, "the inner mask adds bit 2 where bit 1 is set");
                c.True(Held(baseMaterial, 1, StencilOperation.Replace, CompareFunction.Equal, 0, 1, 3), "its unmask pass takes bit 2 back");
                c.Same("Stencil Id:3, Op:Keep, Comp:Equal, WriteMask:0, ReadMask:3, ColorMask:15 AlphaClip:False (Base)",
                       child.GetRenderMaterial().name, "its children need both bits");
                c.Same(2, child.stencilDepth, "two masks above");

                Canvas sorted = scene.MakeRect("Sorted", inner.transform, new Vector2(10, 10)).gameObject.AddComponent<Canvas>();
                sorted.overrideSorting = true;
                PlainMaskable apart = Masked(scene, "Apart", sorted.transform, baseMaterial);
                UIScene.Settle();
                c.Same(0, apart.stencilDepth, "a canvas that sorts on its own starts the count again");

                Transform parent = inner.transform;
                for (int depth = 2; depth <= 8; depth++)
                    parent = MaskOn(scene, "Mask" + depth, parent, baseMaterial).transform;
                Mask ninth = parent.GetComponent<Mask>();
                UIScene.Settle();
                c.True(ninth.graphic.GetRenderMaterial() == baseMaterial, "the ninth mask does not mask");
                c.True(StencilMaterialCache.AcquireStencilMaterial(baseMaterial, 0, StencilOperation.Keep, CompareFunction.Always, 15) == baseMaterial,
                       "reference 0 with every colour: the base itself");
                StencilMaterialCache.ReleaseStencilMaterial(baseMaterial);
                int live = StencilMaterialCache.liveVariantCount;
                Material variant = child.GetRenderMaterial();
                StencilMaterialCache.ReleaseStencilMaterial(variant);
                StencilMaterialCache.ReleaseStencilMaterial(variant);
                StencilMaterialCache.ReleaseStencilMaterial(variant);
                c.Same(live - 1, StencilMaterialCache.liveVariantCount, "released past its holders: gone once, the rest does nothing");
            }
            Object.DestroyImmediate(baseMaterial);
            return c.Report();
        }

        // Logs one warning, for the material without stencil properties.
        public static string AMaterialWithoutStencilPropertiesDrawsUnmasked()
        {
            Checks c = new Checks();
            Material plain = new Material(Graphic.defaultGraphicMaterial);
            plain.name = "Plain";
            c.True(StencilMaterialCache.AcquireStencilMaterial(plain, 1, StencilOperation.Keep, CompareFunction.Equal, 15) == plain, "the base comes back");
            c.True(StencilMaterialCache.AcquireStencilMaterial(null, 1, StencilOperation.Keep, CompareFunction.Equal, 15) == null, "no base: none");
            Object.DestroyImmediate(plain);
            return c.Report();
        }

        public static string RectanglesIntersectTouchOrMiss()
        {
            Checks c = new Checks();
            foreach (var row in new[] {
                Tuple.Create(new Rect(0, 0, 10, 10), new Rect(5, 5, 10, 10), new Rect(5, 5, 5, 5)),
                Tuple.Create(new Rect(0, 0, 10, 10), new Rect(10, 0, 10, 10), new Rect(10, 0, 0, 10)),
                Tuple.Create(new Rect(0, 0, 10, 10), new Rect(20, 0, 10, 10), new Rect(0, 0, 0, 0)) })
                c.True(ClipRectMath.IntersectRects(row.Item1, row.Item2) == row.Item3, row.Item1 + " and " + row.Item2);
            bool valid;
            ClipRectMath.IntersectMaskRects(new List<RectMask2D>(), out valid);
            c.True(!valid, "no masks: no rectangle");
            return c.Report();
        }

        public static string RectMasksClipToTheirChainAndCullWhatLiesOutside()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(200, 200));
                RectMask2D outer = scene.MakeRect("Outer", canvas.transform, new Vector2(100, 100)).gameObject.AddComponent<RectMask2D>();
                RectTransform innerRect = scene.MakeRect("Inner", outer.transform, new Vector2(40, 40));
                innerRect.anchoredPosition = new Vector2(40, 0);
                RectMask2D inner = innerRect.gameObject.AddComponent<RectMask2D>();
                PlainMaskable deep = UIScene.Graphic<PlainMaskable>(scene, "Deep", inner.transform, new Vector2(10, 10));
                PlainMaskable between = UIScene.Graphic<PlainMaskable>(scene, "Between", outer.transform, new Vector2(10, 10));
                RectTransform unmaskedRect = scene.MakeRect("Unmasked", outer.transform, new Vector2(10, 10));
                unmaskedRect.gameObject.SetActive(false);
                PlainMaskable unmasked = unmaskedRect.gameObject.AddComponent<PlainMaskable>();
                unmasked.maskable = false;
                unmaskedRect.gameObject.SetActive(true);
                RectTransform touchingRect = scene.MakeRect("Touching", outer.transform, new Vector2(50, 10));
                PlainMaskable touching = touchingRect.gameObject.AddComponent<PlainMaskable>();
                UIScene.Settle();
                c.True(!touching.canvasRenderer.cull, "an element inside is drawn");
                // Only renderers that moved are culled again.
                touchingRect.anchoredPosition = new Vector2(75, 0);
                UIScene.Settle();

                c.True(deep.clipParent == inner && between.clipParent == outer, "each element is clipped by its nearest rect mask");
                c.True(unmasked.clipParent == null, "one that is not maskable by none");
                c.True(outer.lastClipRect == new Rect(-50, -50, 100, 100) && outer.lastClipRectValid, "the outer rectangle in canvas space");
                c.True(inner.lastClipRect == new Rect(20, -20, 30, 40) && inner.lastClipRectValid, "the inner one cut by the outer: " + inner.lastClipRect);
                c.True(!deep.canvasRenderer.cull && !between.canvasRenderer.cull, "elements inside are drawn");
                c.True(touching.canvasRenderer.cull, "an element only touching the edge is culled");

                ClippableStub stub = new ClippableStub(deep.rectTransform);
                inner.AddClippable(stub);
                c.Same("clip " + inner.lastClipRect + " True|cull " + inner.lastClipRect + " True", string.Join("|", stub.seen.ToArray()),
                       "a new clippable gets the last rectangle at once");
                inner.RemoveClippable(stub);

                innerRect.anchoredPosition = new Vector2(200, 0);
                UIScene.Settle();
                c.True(!inner.lastClipRectValid && inner.lastClipRect == new Rect(0, 0, 0, 0), "disjoint masks: no rectangle");
                c.True(deep.canvasRenderer.cull, "and the moved element below is culled");

                RectTransform nested = scene.MakeRect("Nested", outer.transform, new Vector2(10, 10));
                nested.gameObject.AddComponent<Canvas>();
                PlainMaskable underCanvas = UIScene.Graphic<PlainMaskable>(scene, "UnderCanvas", nested, new Vector2(5, 5));
                c.True(underCanvas.clipParent == null, "a rect mask above a canvas does not clip below it");

                outer.enabled = false;
                c.True(between.clipParent == null, "a disabled mask lets its elements go");
                outer.enabled = true;
                c.True(between.clipParent == outer, "and takes them back when enabled");
            }
            return c.Report();
        }
    }

    public static class NestedRectMaskCases
    {
        static readonly FieldInfo s_RectCounter = typeof(RectMask2D).GetField("s_CanvasRectComputations", BindingFlags.Static | BindingFlags.NonPublic);

        static long RectsWorkedOut() { return s_RectCounter != null ? (long)s_RectCounter.GetValue(null) : -1; }

        static bool Near(float a, float b) { return Mathf.Abs(a - b) < 1e-3f; }

        // Masks from level `from` down, each step further right than the one above it: each clips
        // to its own left edge and the right edge of the first of them.
        static int WrongClips(RectMask2D[] masks, int from, float step, float shift)
        {
            int wrong = 0;
            for (int level = from; level < masks.Length; level++)
            {
                Rect r = masks[level].lastClipRect;
                float left = -5 + (level - from) * step + shift;
                if (!masks[level].lastClipRectValid || !Near(r.x, left) || !Near(r.width, 5 + shift - left) || !Near(r.y, -5) || !Near(r.height, 10))
                    wrong++;
            }
            return wrong;
        }

        // A rect mask on every level of a chain below a canvas; then its top moved, then a canvas
        // nested halfway down: each mask clips to the rectangles above it up to its nearest canvas,
        // in that canvas's space. Returns the rectangles taken into a canvas, or -1 uncounted.
        static long NestedMasks(Checks c, int levels)
        {
            float step = 4f / levels;
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                RectMask2D[] masks = new RectMask2D[levels];
                Transform parent = canvas.transform;
                for (int level = 0; level < levels; level++)
                {
                    RectTransform rect = scene.MakeRect("Level" + level, parent, new Vector2(10, 10));
                    if (level > 0)
                        rect.anchoredPosition = new Vector2(step, 0);
                    masks[level] = rect.gameObject.AddComponent<RectMask2D>();
                    parent = rect;
                }
                // A graphic, so the canvas update runs its rebuilds and the clipping with them.
                UIScene.Graphic<PlainMaskable>(scene, "Leaf", parent, new Vector2(5, 5));
                long before = RectsWorkedOut();
                UIScene.Settle();
                c.Same(0, WrongClips(masks, 0, step, 0), levels + " levels: masks not clipped to the chain above them");
                masks[0].rectTransform.anchoredPosition = new Vector2(1, 0);
                UIScene.Settle();
                c.Same(0, WrongClips(masks, 0, step, 1), levels + " levels, top moved: masks not clipped to the chain above them");
                long counted = RectsWorkedOut() - before;

                masks[levels / 2].gameObject.AddComponent<Canvas>();
                UIScene.Settle();
                RectMask2D[] below = new RectMask2D[levels - levels / 2];
                Array.Copy(masks, levels / 2, below, 0, below.Length);
                c.Same(0, WrongClips(below, 0, step, 0), levels + " levels, canvas nested: masks below it not clipped in its space");
                return before < 0 ? -1 : counted;
            }
        }

        public static string NestedRectMasksOf100ClipToTheirChains()
        {
            Checks c = new Checks();
            NestedMasks(c, 100);
            return c.Report();
        }

        public static string NestedRectMasksOf200ClipToTheirChains()
        {
            Checks c = new Checks();
            NestedMasks(c, 200);
            return c.Report();
        }

        public static string NestedRectMasksTakeEachRectangleIntoTheCanvasOnceAPass()
        {
            Checks c = new Checks();
            long small = NestedMasks(c, 100);
            long large = NestedMasks(c, 200);
            c.GrowsLinearly(small, large, "rectangles");
            return c.Report();
        }

        // Adds n stubs to a mask, twice each, and takes every other one away, one of them twice:
        // the rest get each later rectangle once. Returns the comparisons of stubs this cost.
        static long ClippablesComeAndGo(Checks c, int count)
        {
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                RectMask2D mask = scene.MakeRect("Mask", canvas.transform, new Vector2(10, 10)).gameObject.AddComponent<RectMask2D>();
                RectTransform rect = UIScene.Graphic<PlainMaskable>(scene, "Rect", mask.transform, new Vector2(5, 5)).rectTransform;
                List<ClippableStub> stubs = new List<ClippableStub>();
                int held = mask.clippableCount;
                long before = ClippableStub.comparisons;
                for (int i = 0; i < count; i++)
                {
                    stubs.Add(new ClippableStub(rect));
                    mask.AddClippable(stubs[i]);
                    mask.AddClippable(stubs[i]);
                }
                c.Same(held + count, mask.clippableCount, count + ": each added once");
                for (int i = 0; i < count; i += 2)
                    mask.RemoveClippable(stubs[i]);
                mask.RemoveClippable(stubs[0]);
                c.Same(held + count / 2, mask.clippableCount, count + ": every other one removed, once");
                mask.AddClippable(stubs[0]);
                long compared = ClippableStub.comparisons - before;
                for (int i = 0; i < count; i++)
                    stubs[i].seen.Clear();
                mask.rectTransform.anchoredPosition = new Vector2(1, 0);
                UIScene.Settle();
                int wrong = 0;
                for (int i = 0; i < count; i++)
                {
                    bool kept = i % 2 == 1 || i == 0;
                    int clips = 0, culls = 0;
                    foreach (string note in stubs[i].seen)
                    {
                        if (note.StartsWith("clip "))
                            clips++;
                        else if (note.StartsWith("cull "))
                            culls++;
                    }
                    if (kept ? (clips != 1 || culls != 1) : stubs[i].seen.Count != 0)
                        wrong++;
                }
                c.Same(0, wrong, count + ": the kept ones clipped and culled once a pass, the removed ones not at all");
                return compared;
            }
        }

        public static string ManyClippablesComeAndGoInStepsLinearInThem()
        {
            Checks c = new Checks();
            long small = ClippablesComeAndGo(c, 1000);
            long large = ClippablesComeAndGo(c, 2000);
            c.GrowsLinearly(small, large, "comparisons");
            return c.Report();
        }

        // Clippables taken away and added again are clipped in the order they were last added.
        public static string ClippablesAreClippedInTheOrderTheyCame()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                RectMask2D mask = scene.MakeRect("Mask", canvas.transform, new Vector2(10, 10)).gameObject.AddComponent<RectMask2D>();
                RectTransform rect = UIScene.Graphic<PlainMaskable>(scene, "Rect", mask.transform, new Vector2(5, 5)).rectTransform;
                int held = mask.clippableCount;
                ProbeClippable[] probes = new ProbeClippable[6];
                for (int i = 0; i < probes.Length; i++)
                {
                    probes[i] = new ProbeClippable(rect, i);
                    mask.AddClippable(probes[i]);
                }
                mask.RemoveClippable(probes[1]);
                mask.RemoveClippable(probes[4]);
                mask.RemoveClippable(probes[2]);
                mask.AddClippable(probes[1]);
                mask.AddClippable(probes[4]);
                ProbeClippable.order.Clear();
                mask.rectTransform.anchoredPosition = new Vector2(2, 0);
                UIScene.Settle();
                c.Same("0 3 5 1 4", string.Join(" ", ProbeClippable.order.ToArray()), "clipped in the order they came, returning ones last");
                c.Same(held + 5, mask.clippableCount, "five more held");
            }
            return c.Report();
        }
    }

    // Masks over long lists and on every level of long chains: what each element is clipped by and
    // how many stencil bits it needs, as the masks and graphics come, go and move. The callers count
    // the component searches each case costs.
    public static class MaskShapeCases
    {
        static readonly FieldInfo s_Intersections = typeof(ClipRectMath).GetField("s_Intersections", BindingFlags.Static | BindingFlags.NonPublic);

        static long Intersections() { return s_Intersections != null ? (long)s_Intersections.GetValue(null) : -1; }

        // n elements under one mask enabled after them, a scroll view's list; the mask is a
        // RectMask2D or a Mask with its own graphic.
        static string MaskedList(int count, bool stencil)
        {
            Checks c = new Checks();
            Material baseMaterial = UIScene.StencilMaterial();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                PlainMaskable list = Masked(scene, "List", canvas.transform, baseMaterial);
                PlainMaskable[] items = new PlainMaskable[count];
                for (int i = 0; i < count; i++)
                    items[i] = Masked(scene, "Item" + i, list.transform, baseMaterial);
                UIScene.Settle();
                RectMask2D rectMask = stencil ? null : list.gameObject.AddComponent<RectMask2D>();
                if (stencil)
                    list.gameObject.AddComponent<Mask>();
                UIScene.Settle();
                int wrong = 0;
                for (int i = 0; i < count; i++)
                {
                    if (stencil ? items[i].stencilDepth != 1 || items[i].GetRenderMaterial().name != kMaskedKey : items[i].clipParent != rectMask)
                        wrong++;
                }
                c.Same(0, wrong, count + " items: not masked by the list's mask");
                list.rectTransform.anchoredPosition = new Vector2(1, 0);
                UIScene.Settle();
                c.True(stencil || rectMask.lastClipRect == new Rect(-4, -5, 10, 10), count + " items: the moved list's rectangle: " + (stencil ? "" : rectMask.lastClipRect.ToString()));
            }
            c.Same(0, StencilMaterialCache.liveVariantCount, count + " items: variants left");
            Object.DestroyImmediate(baseMaterial);
            return c.Report();
        }

        public static string ARectMaskedListOf500() { return MaskedList(500, false); }
        public static string ARectMaskedListOf1000() { return MaskedList(1000, false); }
        public static string AStencilMaskedListOf500() { return MaskedList(500, true); }
        public static string AStencilMaskedListOf1000() { return MaskedList(1000, true); }

        // A search with a pooled list that once held many costs what it finds.
        public static string ScratchListsSearchedOftenAfterOneLargeSearch()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform parent = scene.MakeRect("Parent", null, new Vector2(10, 10));
                const int count = 2000;
                for (int i = 0; i < count; i++)
                    scene.MakeRect("Child" + i, parent, new Vector2(1, 1));
                List<Component> found = ScratchListPool<Component>.Get();
                parent.GetComponentsInChildren(found);
                c.Same(count + 1, found.Count, "every rect below and the parent's own");
                ScratchListPool<Component>.Release(found);
                int wrong = 0;
                foreach (Transform child in parent)
                {
                    found = ScratchListPool<Component>.Get();
                    child.GetComponents(found);
                    if (found.Count != 1 || found[0] != child)
                        wrong++;
                    ScratchListPool<Component>.Release(found);
                }
                c.Same(0, wrong, "each child's search finds its rect alone");
            }
            return c.Report();
        }

        static PlainMaskable Masked(TestScene scene, string name, Transform parent, Material material)
        {
            PlainMaskable graphic = UIScene.Graphic<PlainMaskable>(scene, name, parent, new Vector2(10, 10));
            graphic.material = material;
            return graphic;
        }

        const string kMaskedKey = "Stencil Id:1, Op:Keep, Comp:Equal, WriteMask:0, ReadMask:1, ColorMask:15 AlphaClip:False (Base)";

        public enum Chain { Images, RectMasks, Masks }

        // A chain of levels below a canvas, built while its top is inactive and then switched on as
        // a stored scene is: a graphic on every level, and a RectMask2D or a Mask on every level;
        // for plain graphics a RectMask2D and a Mask on the top level only and a canvas that sorts
        // on its own halfway down. Then the top moved and a mask halfway switched off and on again.
        // Returns the rectangles intersected by the one pass after the move, or -1 uncounted.
        static long MaskChain(Checks c, Chain kind, int levels)
        {
            Material baseMaterial = UIScene.StencilMaterial();
            long frame = -1;
            string at = kind + " " + levels + " levels";
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                RectTransform top = scene.MakeRect("Top", canvas.transform, new Vector2(100, 100));
                top.gameObject.SetActive(false);
                PlainMaskable[] graphics = new PlainMaskable[levels];
                RectMask2D[] rectMasks = new RectMask2D[levels];
                Mask[] masks = new Mask[levels];
                Canvas nested = null;
                Transform parent = top;
                int half = levels / 2;
                for (int level = 0; level < levels; level++)
                {
                    RectTransform rect = scene.MakeRect("Level" + level, parent, new Vector2(10, 10));
                    if (level > 0)
                        rect.anchoredPosition = new Vector2(0.01f, 0);
                    graphics[level] = rect.gameObject.AddComponent<PlainMaskable>();
                    graphics[level].material = baseMaterial;
                    if (kind == Chain.RectMasks || (kind == Chain.Images && level == 0))
                        rectMasks[level] = rect.gameObject.AddComponent<RectMask2D>();
                    if (kind == Chain.Masks || (kind == Chain.Images && level == 0))
                        masks[level] = rect.gameObject.AddComponent<Mask>();
                    if (kind == Chain.Images && level == half)
                        nested = rect.gameObject.AddComponent<Canvas>();
                    parent = rect;
                }
                top.gameObject.SetActive(true);
                // Only a canvas below another sorts on its own: set once it is.
                if (nested != null)
                    nested.overrideSorting = true;
                UIScene.Settle();
                c.Same(0, WrongMasking(kind, graphics, rectMasks, -1), at + ": elements not masked as their chain says: " + s_FirstWrong);

                top.anchoredPosition = new Vector2(1, 0);
                long before = Intersections();
                UIScene.Settle();
                frame = before < 0 ? -1 : Intersections() - before;
                c.Same(0, WrongMasking(kind, graphics, rectMasks, -1), at + ", moved: elements not masked as their chain says");
                if (kind == Chain.RectMasks)
                {
                    Rect first = rectMasks[0].lastClipRect;
                    Rect last = rectMasks[levels - 1].lastClipRect;
                    c.True(rectMasks[levels - 1].lastClipRectValid && Mathf.Abs(last.x - first.x - 0.01f * (levels - 1)) < 1e-2f && Mathf.Abs(last.xMax - first.xMax) < 1e-3f,
                           at + ": the deepest mask cut by all above it: " + first + " then " + last);
                }

                // Switched off halfway: below it the next mask up takes over; then back.
                int off = kind == Chain.Images ? 0 : half;
                Behaviour[] switched = kind == Chain.Images ? new Behaviour[] { rectMasks[0], masks[0] }
                                                            : new Behaviour[] { kind == Chain.RectMasks ? (Behaviour)rectMasks[half] : masks[half] };
                foreach (Behaviour mask in switched)
                    mask.enabled = false;
                UIScene.Settle();
                c.Same(0, WrongMasking(kind, graphics, rectMasks, off), at + ", a mask off: elements not masked as their chain says");
                foreach (Behaviour mask in switched)
                    mask.enabled = true;
                UIScene.Settle();
                c.Same(0, WrongMasking(kind, graphics, rectMasks, -1), at + ", on again: elements not masked as their chain says");
            }
            c.Same(0, StencilMaterialCache.liveVariantCount, at + ": variants left");
            Object.DestroyImmediate(baseMaterial);
            return frame;
        }

        static string s_FirstWrong = "";

        // Each level's clip parent and stencil depth as the chain gives them, the mask at level
        // `off` (or none, -1) switched off.
        static int WrongMasking(Chain kind, PlainMaskable[] graphics, RectMask2D[] rectMasks, int off)
        {
            int wrong = 0;
            int levels = graphics.Length;
            int half = levels / 2;
            for (int level = 0; level < levels; level++)
            {
                RectMask2D clip;
                int depth;
                if (kind == Chain.RectMasks)
                {
                    int above = level - 1 == off ? level - 2 : level - 1;
                    clip = above >= 0 ? rectMasks[above] : null;
                    depth = 0;
                }
                else if (kind == Chain.Masks)
                {
                    clip = null;
                    depth = off >= 0 && off < level ? level - 1 : level;
                }
                else
                {
                    clip = level > 0 && level <= half && off != 0 ? rectMasks[0] : null;
                    depth = level > 0 && level < half && off != 0 ? 1 : 0;
                }
                if (graphics[level].clipParent != clip || graphics[level].stencilDepth != depth)
                {
                    if (wrong == 0)
                        s_FirstWrong = "level " + level + ": clipped by " + (graphics[level].clipParent == null ? "none" : graphics[level].clipParent.name) +
                                       ", depth " + graphics[level].stencilDepth + "; ";
                    wrong++;
                }
            }
            return wrong;
        }

        public static string AChainOf200Images() { return Report(Chain.Images, 200); }
        public static string AChainOf400Images() { return Report(Chain.Images, 400); }
        public static string AChainOf200RectMasks() { return Report(Chain.RectMasks, 200); }
        public static string AChainOf400RectMasks() { return Report(Chain.RectMasks, 400); }
        public static string AChainOf200Masks() { return Report(Chain.Masks, 200); }
        public static string AChainOf400Masks() { return Report(Chain.Masks, 400); }

        static string Report(Chain kind, int levels)
        {
            Checks c = new Checks();
            MaskChain(c, kind, levels);
            return c.Report();
        }

        // A pass over a chain of rect masks intersects each mask's rectangle once, with the one
        // above it, not once for every mask below it.
        public static string AChainOfRectMasksClipsInRectanglesLinearInIt()
        {
            Checks c = new Checks();
            long small = MaskChain(c, Chain.RectMasks, 200);
            long large = MaskChain(c, Chain.RectMasks, 400);
            c.GrowsLinearly(small, large, "rectangles intersected");
            return c.Report();
        }
    }

    // Clip parents and stencil depths read straight after a change, before the canvas update.
    public static class MaskChangeCases
    {
        public static string ClipParentsAndDepthsFollowEveryChangeAtOnce()
        {
            Checks c = new Checks();
            Material baseMaterial = UIScene.StencilMaterial();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(100, 100));
                RectMask2D outer = scene.MakeRect("Outer", canvas.transform, new Vector2(50, 50)).gameObject.AddComponent<RectMask2D>();
                RectTransform innerRect = scene.MakeRect("Inner", outer.transform, new Vector2(20, 20));
                RectMask2D inner = innerRect.gameObject.AddComponent<RectMask2D>();
                PlainMaskable leaf = UIScene.Graphic<PlainMaskable>(scene, "Leaf", innerRect, new Vector2(5, 5));
                c.True(leaf.clipParent == inner, "a new graphic is clipped by the mask above it at once");
                UIScene.Settle();
                Object.DestroyImmediate(inner);
                c.True(leaf.clipParent == outer, "its mask destroyed, the next one up");
                c.Same(1, outer.clippableCount, "which holds it");
                RectMask2D again = innerRect.gameObject.AddComponent<RectMask2D>();
                c.True(leaf.clipParent == again, "a mask added between takes it");
                again.enabled = false;
                UIScene.Settle();
                c.True(leaf.clipParent == outer && again.clippableCount == 0, "and gives it back when switched off");
                leaf.transform.SetParent(canvas.transform, false);
                c.True(leaf.clipParent == null && outer.clippableCount == 0, "moved out from under every mask: none");
                leaf.transform.SetParent(innerRect, false);
                innerRect.gameObject.SetActive(false);
                again.enabled = true;
                innerRect.gameObject.SetActive(true);
                c.True(leaf.clipParent == again, "a subtree switched off and on with its mask");

                PlainMaskable maskGraphic = UIScene.Graphic<PlainMaskable>(scene, "Stencil", canvas.transform, new Vector2(30, 30));
                maskGraphic.material = baseMaterial;
                Mask mask = maskGraphic.gameObject.AddComponent<Mask>();
                PlainMaskable masked = UIScene.Graphic<PlainMaskable>(scene, "Masked", maskGraphic.transform, new Vector2(5, 5));
                masked.material = baseMaterial;
                c.True(masked.GetRenderMaterial() != baseMaterial && masked.stencilDepth == 1, "below a mask: one bit, before the update");
                Object.DestroyImmediate(mask);
                c.True(masked.GetRenderMaterial() == baseMaterial && masked.stencilDepth == 0, "the mask destroyed: none, before the update");
                UIScene.Settle();
            }
            c.Same(0, StencilMaterialCache.liveVariantCount, "variants left");
            Object.DestroyImmediate(baseMaterial);
            return c.Report();
        }
    }

    // Notes its number when clipped, in one list shared by all.
    public class ProbeClippable : ClippableStub
    {
        public static readonly List<string> order = new List<string>();
        private readonly int m_Number;

        public ProbeClippable(RectTransform rect, int number) : base(rect) { m_Number = number; }

        public override void ApplyClipRect(Rect clipRect, bool validRect) { order.Add(m_Number.ToString()); }
    }

    public static class GraphicRaycasterCases
    {
        static List<UIRaycastResult> Cast(GraphicRaycaster raycaster, Vector2 at)
        {
            UIPointerEventData pointer = new UIPointerEventData(null) { position = at };
            List<UIRaycastResult> hits = new List<UIRaycastResult>();
            raycaster.Raycast(pointer, hits);
            return hits;
        }

        static string Names(List<UIRaycastResult> hits)
        {
            return string.Join(" ", hits.ConvertAll(h => h.gameObject.name + "@" + h.index + ":" + h.distance).ToArray());
        }

        public static string OverlayHitsAreDrawnSwitchedOnAndFacing()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.ScreenSpaceOverlay, new Vector2(200, 100));
                canvas.sortingOrder = 5;
                GraphicRaycaster raycaster = canvas.gameObject.AddComponent<GraphicRaycaster>();
                UIScene.Graphic<PlainGraphic>(scene, "Below", canvas.transform, new Vector2(40, 40));
                UIScene.Graphic<PlainGraphic>(scene, "Above", canvas.transform, new Vector2(40, 40));
                PlainGraphic deaf = UIScene.Graphic<PlainGraphic>(scene, "Deaf", canvas.transform, new Vector2(40, 40));
                deaf.raycastTarget = false;
                PlainGraphic reversed = UIScene.Graphic<PlainGraphic>(scene, "Reversed", canvas.transform, new Vector2(40, 40));
                reversed.transform.localRotation = Quaternion.Euler(0, 180, 0);
                UIScene.Settle();
                UIScene.Graphic<PlainGraphic>(scene, "Undrawn", canvas.transform, new Vector2(40, 40));

                c.True(raycaster.eventCamera == null, "an overlay has no event camera");
                c.Same(5, raycaster.sortOrderPriority, "an overlay sorts by its canvas's order");
                c.Same(canvas.renderOrder, raycaster.renderOrderPriority, "and renders by its canvas's");
                c.Same("Above@0:0 Below@1:0", Names(Cast(raycaster, new Vector2(100, 50))),
                       "deepest first, at distance 0, numbered from the list's count; the deaf, reversed and undrawn are not hit");
                List<UIRaycastResult> hits = Cast(raycaster, new Vector2(100, 50));
                UIRaycastResult first = hits.Count > 0 ? hits[0] : new UIRaycastResult();
                c.True(first.module == raycaster && first.sortingOrder == 5 && first.depth > 0 && first.screenPosition == new Vector2(100, 50), "the hit's fields");
                raycaster.ignoreReversedGraphics = false;
                c.True(Names(Cast(raycaster, new Vector2(100, 50))).StartsWith("Reversed@0"), "a reversed graphic is hit when asked for");
                c.Same("", Names(Cast(raycaster, new Vector2(200.5f, 50))), "outside the screen nothing is tested");
                c.Same("", Names(Cast(raycaster, new Vector2(10, 50))), "outside every rectangle nothing is hit");
            }
            return c.Report();
        }

        public static string WorldHitsLieInFrontOfTheCameraAndOfBlockingColliders()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Camera camera = scene.Make("Eye").AddComponent<Camera>();
                camera.transform.position = new Vector3(0, 0, -10);
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(20, 20));
                canvas.worldCamera = camera;
                GraphicRaycaster raycaster = canvas.gameObject.AddComponent<GraphicRaycaster>();
                UIScene.Graphic<PlainGraphic>(scene, "Panel", canvas.transform, new Vector2(10, 10));
                UIScene.Settle();
                Vector2 centre = new Vector2(100, 50);
                c.True(raycaster.eventCamera == camera, "the canvas's camera");
                c.Same(int.MinValue, raycaster.sortOrderPriority, "a world canvas gives no sort priority");
                c.Same("Panel@0:9.7", Names(Cast(raycaster, centre)), "hit at the plane's distance along the ray from the near plane");

                Collider wall = scene.Make("Wall").AddComponent<MeshCollider>();
                TestInput.SetWorldHit(-1, wall);
                c.Same("Panel@0:9.7", Names(Cast(raycaster, centre)), "colliders do not block by default");
                raycaster.blockingObjects = GraphicRaycaster.BlockingObjectsKind.ThreeD;
                c.Same("", Names(Cast(raycaster, centre)), "a collider nearer than the graphic blocks it");
                raycaster.blockingObjects = GraphicRaycaster.BlockingObjectsKind.None;

                canvas.transform.position = new Vector3(0, 0, -20);
                c.Same("", Names(Cast(raycaster, centre)), "a canvas behind the camera is not hit");
            }
            return c.Report();
        }
    }
}
