// Case tables of the canvas components' internal calls and the vertex-stream conversions, run by
// the engine's tests (CanvasBindingsTests): each returns its failed cases, one a line.
using System;
using System.Collections.Generic;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    public static class CanvasBindingCases
    {
        static string Thrown(Action action)
        {
            try { action(); }
            catch (Exception e) { return e.GetType().Name; }
            return "nothing";
        }

        static UIVertex Vertex(int i)
        {
            UIVertex v = new UIVertex();
            v.position = new Vector3(i, i * 2, i * 3);
            v.normal = new Vector3(0, 0, -i);
            v.color = new Color32((byte)(10 * i), (byte)(20 * i), 3, 255);
            v.uv0 = new Vector2(i * 0.25f, 1);
            v.uv1 = new Vector2(2, i * 0.5f);
            v.tangent = new Vector4(1, i, 0, -1);
            return v;
        }

        static bool Same(UIVertex a, UIVertex b)
        {
            return a.position == b.position && a.normal == b.normal && a.color.r == b.color.r && a.color.g == b.color.g &&
                   a.uv0 == b.uv0 && a.uv1 == b.uv1 && a.tangent == b.tangent;
        }

        public static string StreamsSplitAndMergeBackEqual()
        {
            Checks c = new Checks();
            System.Collections.Generic.List<UIVertex> verts = new System.Collections.Generic.List<UIVertex>();
            for (int i = 0; i < 4; i++)
                verts.Add(Vertex(i + 1));
            System.Collections.Generic.List<Vector3> positions = new System.Collections.Generic.List<Vector3>(), normals = new System.Collections.Generic.List<Vector3>();
            System.Collections.Generic.List<Color32> colors = new System.Collections.Generic.List<Color32>();
            System.Collections.Generic.List<Vector2> uv0s = new System.Collections.Generic.List<Vector2>(), uv1s = new System.Collections.Generic.List<Vector2>();
            System.Collections.Generic.List<Vector4> tangents = new System.Collections.Generic.List<Vector4>();
            System.Collections.Generic.List<int> indices = new System.Collections.Generic.List<int> { 9, 9, 9, 9, 9, 9, 9, 9 };
            CanvasRenderer.SplitUIVertexStreams(verts, positions, colors, uv0s, uv1s, normals, tangents, indices);
            c.True(positions.Count == 4 && normals.Count == 4 && colors.Count == 4 && uv0s.Count == 4 && uv1s.Count == 4 && tangents.Count == 4,
                   "one element a vertex in every channel");
            c.True(positions[2] == verts[2].position && colors[3].r == verts[3].color.r && tangents[1] == verts[1].tangent &&
                   uv1s[0] == verts[0].uv1 && normals[3] == verts[3].normal, "each channel of each vertex");
            c.True(indices.Count == 4 && indices[0] == 0 && indices[3] == 3, "the indices count the vertices, the longer list cut");

            System.Collections.Generic.List<int> quad = new System.Collections.Generic.List<int> { 0, 1, 2, 2, 3, 0 };
            System.Collections.Generic.List<UIVertex> merged = new System.Collections.Generic.List<UIVertex>();
            CanvasRenderer.CreateUIVertexStream(merged, positions, colors, uv0s, uv1s, normals, tangents, quad);
            c.Same(6, merged.Count, "one vertex an index");
            bool equal = merged.Count == 6;
            for (int i = 0; i < merged.Count && equal; i++)
                equal = Same(merged[i], verts[quad[i]]);
            c.True(equal, "merged back, every vertex equals the one its index names");

            System.Collections.Generic.List<UIVertex> kept = new System.Collections.Generic.List<UIVertex> { Vertex(7) };
            foreach (int bad in new int[] { 4, -1 })
            {
                System.Collections.Generic.List<int> wrong = new System.Collections.Generic.List<int> { 0, bad };
                c.Same("ArgumentException", Thrown(() => CanvasRenderer.CreateUIVertexStream(kept, positions, colors, uv0s, uv1s, normals,
                                                                                            tangents, wrong)), "index " + bad);
            }
            c.True(kept.Count == 1 && Same(kept[0], Vertex(7)), "a refused index leaves the list as it was");
            System.Collections.Generic.List<Vector3> shortPositions = new System.Collections.Generic.List<Vector3> { Vector3.zero };
            c.Same("ArgumentException", Thrown(() => CanvasRenderer.CreateUIVertexStream(kept, shortPositions, colors, uv0s, uv1s, normals,
                                                                                        tangents, quad)), "a channel shorter than an index");

            System.Collections.Generic.List<Vector3> added = new System.Collections.Generic.List<Vector3>();
            CanvasRenderer.AddUIVertexStream(verts, added, colors, uv0s, uv1s, normals, tangents);
            c.Same(4, added.Count, "AddUIVertexStream splits the channels");
            return c.Report();
        }

        public static string CanvasGroupAndRendererForwardToTheEngine()
        {
            Checks c = new Checks();
            GameObject root = new GameObject("Canvas", typeof(RectTransform));
            Canvas canvas = root.AddComponent<Canvas>();
            c.True(canvas.isRootCanvas, "a canvas without a parent canvas is a root");
            c.Same((int)RenderMode.WorldSpace, (int)canvas.renderMode, "a canvas made by a script is in the world");
            canvas.scaleFactor = 2.0f;
            c.Same(2.0f, canvas.scaleFactor, "the scale factor");
            canvas.referencePixelsPerUnit = 50.0f;
            c.Same(50.0f, canvas.referencePixelsPerUnit, "the reference pixels per unit");
            canvas.overrideSorting = true;
            c.True(!canvas.overrideSorting, "a root has no parent's sorting to override");
            canvas.sortingOrder = 40000;
            c.Same(-25536, canvas.sortingOrder, "the order is kept in 16 bits");
            canvas.sortingOrder = -7;
            c.Same(-7, canvas.sortingOrder, "a negative order");
            canvas.sortingLayerID = 0;
            c.Same(0, canvas.sortingLayerID, "the default layer");
            c.True(Canvas.GetDefaultCanvasMaterial() != null, "the default UI material");
            c.True(canvas.worldCamera == null, "no camera");

            GameObject child = new GameObject("Image", typeof(RectTransform));
            child.transform.SetParent(root.transform, false);
            CanvasGroup group = child.AddComponent<CanvasGroup>();
            group.alpha = 2.0f;
            c.Same(1.0f, group.alpha, "alpha is kept within 0 and 1");
            c.True(group.interactable && group.blocksRaycasts && !group.ignoreParentGroups, "a group's defaults");
            c.True(group.AcceptsRaycast(Vector2.zero, null), "a blocking group accepts raycasts");

            CanvasRenderer renderer = child.AddComponent<CanvasRenderer>();
            renderer.SetColor(new Color(0.5f, 0.25f, 1.0f, 0.75f));
            Color colour = renderer.GetColor();
            c.True(colour.r == 0.5f && colour.g == 0.25f && colour.b == 1.0f && colour.a == 0.75f, "the colour");
            Material material = Canvas.GetDefaultCanvasMaterial();
            renderer.SetMaterial(material, (Texture)null);
            c.Same(1, renderer.materialCount, "a material with its texture makes room for one");
            renderer.materialCount = 3;
            c.Same(3, renderer.materialCount, "three material slots");
            renderer.SetMaterial(material, 5);
            renderer.cull = true;
            c.True(renderer.cull, "culled");
            renderer.EnableRectClipping(new Rect(0, 0, 10, 10));
            renderer.DisableRectClipping();
            renderer.Clear();
            renderer.SetMesh(null);

            Object.DestroyImmediate(root);
            c.Same("NullReferenceException", Thrown(() => renderer.Clear()), "a destroyed renderer");
            c.Same("NullReferenceException", Thrown(() => { float ignored = group.alpha; }), "a destroyed group");
            c.Same("NullReferenceException", Thrown(() => { bool ignored = canvas.isRootCanvas; }), "a destroyed canvas");
            return c.Report();
        }

        static RectTransform MakeRect(string name, Transform parent)
        {
            RectTransform rect = new GameObject(name, typeof(RectTransform)).GetComponent<RectTransform>();
            if (parent != null)
                rect.SetParent(parent, false);
            rect.pivot = new Vector2(0.2f, 0.3f);
            rect.anchorMin = new Vector2(0.1f, 0.2f);
            rect.anchorMax = new Vector2(0.4f, 0.9f);
            rect.anchoredPosition = new Vector2(10.0f, 20.0f);
            rect.sizeDelta = new Vector2(30.0f, 40.0f);
            return rect;
        }

        public static string LayoutsFlipAndScreenPointsMeetRectangles()
        {
            Checks c = new Checks();
            RectTransform parent = MakeRect("Parent", null);
            RectTransform child = MakeRect("Child", parent);
            RectTransformUtility.FlipLayoutOnAxis(parent, 0, true, true);
            c.Near(0.8f, parent.pivot.x, 1e-6f, "the parent's pivot flips");
            c.Near(10.0f, parent.anchoredPosition.x, 1e-6f, "keeping its positioning");
            c.Near(-10.0f, child.anchoredPosition.x, 1e-6f, "a child always moves");
            c.Near(0.6f, child.anchorMin.x, 1e-6f, "the child's anchors mirror: min");
            c.Near(0.9f, child.anchorMax.x, 1e-6f, "the child's anchors mirror: max");
            c.Near(0.3f, child.pivot.y, 1e-6f, "the other axis is left alone");
            c.Same("IndexOutOfRangeException", Thrown(() => RectTransformUtility.FlipLayoutOnAxis(parent, 2, false, false)), "axis 2");
            RectTransformUtility.FlipLayoutAxes(parent, false, false);
            c.True(parent.sizeDelta == new Vector2(40.0f, 30.0f) && parent.anchoredPosition == new Vector2(20.0f, 10.0f), "x and y swap");
            c.True(child.sizeDelta == new Vector2(30.0f, 40.0f), "not recursive: the child keeps its axes");
            RectTransformUtility.FlipLayoutOnAxis(null, 0, false, true);

            Ray ray = RectTransformUtility.ScreenPointToRay(null, new Vector2(3.0f, 4.0f));
            c.Near(new Vector3(3.0f, 4.0f, -100.0f), ray.origin, 1e-5f, "without a camera the ray starts in front of the point");
            c.Near(Vector3.forward, ray.direction, 1e-6f, "and looks along z");
            RectTransform target = new GameObject("Target", typeof(RectTransform)).GetComponent<RectTransform>();
            target.position = new Vector3(100.0f, 50.0f, 0.0f);
            Vector2 local;
            c.True(RectTransformUtility.ScreenPointToLocalPointInRectangle(target, new Vector2(110.0f, 60.0f), null, out local), "the plane is met");
            c.True(local == new Vector2(10.0f, 10.0f), "the point in the rectangle's space: " + local);
            target.position = new Vector3(100.0f, 50.0f, -200.0f);
            c.True(!RectTransformUtility.ScreenPointToLocalPointInRectangle(target, new Vector2(110.0f, 60.0f), null, out local) &&
                   local == Vector2.zero, "a rectangle behind the ray's start is not met");
            c.True(!RectTransformUtility.RectangleContainsScreenPoint(null, Vector2.zero, null), "no rectangle contains nothing");
            Object.DestroyImmediate(parent.gameObject);
            Object.DestroyImmediate(target.gameObject);
            return c.Report();
        }
    }
}
