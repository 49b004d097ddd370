// Case tables of the managed RectTransform, run by the engine's tests (ApiScriptingTests): each
// returns its failed cases, one a line.
using System;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Api
{
    // Notes the objects whose rectangle changed, in the order the engine tells them.
    public class DimensionsLog : MonoBehaviour
    {
        public static readonly System.Collections.Generic.List<string> s_Changed = new System.Collections.Generic.List<string>();

        void OnRectTransformDimensionsChange() { s_Changed.Add(name); }
    }

    public static class RectTransformCases
    {
        static RectTransform MakeRect(string name, Transform parent)
        {
            GameObject gameObject = new GameObject(name, typeof(RectTransform));
            RectTransform rect = (RectTransform)gameObject.transform;
            if (parent != null)
                rect.SetParent(parent, false);
            return rect;
        }

        static void Same(Checks c, Vector2 expected, Vector2 actual, string what)
        {
            c.Near(expected.x, actual.x, 1e-4f, what + " x");
            c.Near(expected.y, actual.y, 1e-4f, what + " y");
        }

        public static string OffsetsInsetsAndAxisSizes()
        {
            Checks c = new Checks();
            RectTransform rect = MakeRect("Offsets", null);
            c.True(rect.GetType() == typeof(RectTransform), "the wrapper is a RectTransform");
            rect.anchorMin = Vector2.zero;
            rect.anchorMax = Vector2.one;
            rect.pivot = new Vector2(0.5f, 0.5f);
            rect.anchoredPosition = Vector2.zero;
            rect.sizeDelta = Vector2.zero;
            rect.offsetMin = new Vector2(10, 20);
            Same(c, new Vector2(-10, -20), rect.sizeDelta, "offsetMin: sizeDelta");
            Same(c, new Vector2(5, 10), rect.anchoredPosition, "offsetMin: anchoredPosition");
            Same(c, new Vector2(10, 20), rect.offsetMin, "offsetMin read back");

            rect.SetInsetAndSizeFromEdge(RectTransform.Edge.Right, 10, 100);
            c.Same(1.0f, rect.anchorMin.x, "right edge: anchorMin.x");
            c.Same(1.0f, rect.anchorMax.x, "right edge: anchorMax.x");
            c.Same(100.0f, rect.sizeDelta.x, "right edge: sizeDelta.x");
            c.Same(-60.0f, rect.anchoredPosition.x, "right edge: -10 - 0.5 * 100");
            rect.SetInsetAndSizeFromEdge((RectTransform.Edge)9, 5, 50);
            c.Same(0.0f, rect.anchorMin.x, "an unknown edge is the left");
            c.Same(30.0f, rect.anchoredPosition.x, "left: 5 + 50 * 0.5");

            RectTransform parent = MakeRect("Wide", null);
            parent.sizeDelta = new Vector2(400, 100);
            RectTransform child = MakeRect("Sized", parent);
            child.anchorMin = new Vector2(0.25f, 0);
            child.anchorMax = new Vector2(0.75f, 1);
            child.SetSizeAlongAxis(RectTransform.Axis.Horizontal, 200);
            c.Same(0.0f, child.sizeDelta.x, "200 - 400 * 0.5");
            c.Same(400.0f, parent.rect.width, "the parent's rect");
            RectTransform loose = MakeRect("Loose", new GameObject("Plain").transform);
            loose.SetSizeAlongAxis(RectTransform.Axis.Horizontal, 200);
            c.Same(200.0f, loose.sizeDelta.x, "under a plain transform");
            try
            {
                loose.SetSizeAlongAxis((RectTransform.Axis)2, 1);
                c.True(false, "axis 2 throws");
            }
            catch (IndexOutOfRangeException)
            {
            }

            Vector3[] corners = new Vector3[5];
            corners[4] = new Vector3(7, 7, 7);
            parent.GetLocalCorners(corners);
            c.Near(new Vector3(-200, -50, 0), corners[0], 1e-4f, "bottom-left");
            c.Near(new Vector3(-200, 50, 0), corners[1], 1e-4f, "top-left");
            c.Near(new Vector3(200, 50, 0), corners[2], 1e-4f, "top-right");
            c.Near(new Vector3(200, -50, 0), corners[3], 1e-4f, "bottom-right");
            c.Near(new Vector3(7, 7, 7), corners[4], 0, "later elements untouched");
            parent.position = new Vector3(1000, 0, 0);
            parent.GetWorldCorners(corners);
            c.Near(new Vector3(800, -50, 0), corners[0], 1e-3f, "world bottom-left");
            foreach (Object made in new Object[] { rect.gameObject, parent.gameObject, loose.gameObject, loose.parent.gameObject })
                Object.DestroyImmediate(made);
            return c.Report();
        }

        public static string SettersIgnoreTinyChangesAndTellTheDeepestFirst()
        {
            Checks c = new Checks();
            RectTransform root = MakeRect("Root", null);
            root.sizeDelta = new Vector2(100, 100);
            RectTransform child = MakeRect("Child", root);
            RectTransform leaf = MakeRect("Leaf", child);
            foreach (RectTransform stretched in new[] { child, leaf })
            {
                stretched.anchorMin = Vector2.zero;
                stretched.anchorMax = Vector2.one;
                stretched.sizeDelta = Vector2.zero;
            }
            foreach (RectTransform listened in new[] { root, child, leaf })
                listened.gameObject.AddComponent<DimensionsLog>();
            DimensionsLog.s_Changed.Clear();

            root.sizeDelta = root.sizeDelta + new Vector2(0.00001f, 0);
            c.Same(100.0f, root.sizeDelta.x, "within the tolerance: not stored");
            c.Same(0, DimensionsLog.s_Changed.Count, "within the tolerance: no message");
            root.sizeDelta = root.sizeDelta + new Vector2(0.001f, 0);
            c.Near(100.001f, root.sizeDelta.x, 1e-5f, "stored");
            c.Same("Leaf,Child,Root", string.Join(",", DimensionsLog.s_Changed.ToArray()), "deepest changed descendants first");
            DimensionsLog.s_Changed.Clear();
            Vector3 before = root.localPosition;
            root.anchoredPosition = new Vector2(30, 0);
            c.True(root.localPosition.x != before.x, "the anchored position moves the transform");
            c.Same(0, DimensionsLog.s_Changed.Count, "but sends no dimensions message");
            Object.DestroyImmediate(root.gameObject);
            return c.Report();
        }

        static readonly System.Collections.Generic.List<string> s_Reapplied = new System.Collections.Generic.List<string>();
        static void First(RectTransform driven) { s_Reapplied.Add("first " + driven.name); }
        static void Second(RectTransform driven) { s_Reapplied.Add("second " + driven.name); }

        public static string CornersNeedFourDrivenPropertiesAreReappliedAndParentWarns()
        {
            Checks c = new Checks();
            RectTransform rect = MakeRect("Driven", null);
            Vector3[] three = { Vector3.one, Vector3.one, Vector3.one };
            rect.GetWorldCorners(three);
            c.Near(Vector3.one, three[0], 0, "a short array is left as it was");

            // The engine calls the static by name when a rect transform is deactivated.
            s_Reapplied.Clear();
            rect.gameObject.SetActive(false);
            c.Same(0, s_Reapplied.Count, "no subscriber: nothing");
            rect.gameObject.SetActive(true);
            RectTransform.reapplyDrivenProperties += First;
            RectTransform.reapplyDrivenProperties += Second;
            rect.gameObject.SetActive(false);
            RectTransform.reapplyDrivenProperties -= First;
            RectTransform.reapplyDrivenProperties -= Second;
            c.Same("first Driven,second Driven", string.Join(",", s_Reapplied.ToArray()), "in subscription order");

            Transform plain = new GameObject("Holder").transform;
            rect.parent = plain;
            c.True(rect.parent == plain, "the parent property still re-parents");
            Object.DestroyImmediate(plain.gameObject);
            try
            {
                Vector2 size = rect.sizeDelta;
                c.True(false, "a destroyed rect transform throws, not " + size);
            }
            catch (NullReferenceException)
            {
            }
            return c.Report();
        }
    }
}
