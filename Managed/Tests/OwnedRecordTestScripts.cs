// Round trips of the value types through native records, and the managed classes that own native
// records (culling groups, gradients, the screen keyboard), for MathScriptingTests.
using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using OrlenEngine;

namespace OrlenTests.MathTypes
{
    public static class Layouts
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepVector2(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepVector3(ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepVector4(ref Vector4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepQuaternion(ref Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepMatrix(ref Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepBounds(ref Bounds value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepRay(ref Ray value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepPlane(ref Plane value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepRect(ref Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepColor32(ref Color32 value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void StepLayerMask(ref LayerMask value);

        // Native code moves field n of each record by 100 n (bytes by n, the mask by 0x100).
        public static string EveryValueTypeMatchesItsNativeRecord()
        {
            Checks c = new Checks();
            Vector2 v2 = new Vector2(1, 2);
            StepVector2(ref v2);
            c.True(v2.Equals(new Vector2(101, 202)), "Vector2 " + v2);
            Vector3 v3 = new Vector3(1, 2, 3);
            StepVector3(ref v3);
            c.True(v3.Equals(new Vector3(101, 202, 303)), "Vector3 " + v3);
            Vector4 v4 = new Vector4(1, 2, 3, 4);
            StepVector4(ref v4);
            c.True(v4.Equals(new Vector4(101, 202, 303, 404)), "Vector4 " + v4);
            Quaternion q = new Quaternion(1, 2, 3, 4);
            StepQuaternion(ref q);
            c.True(q.Equals(new Quaternion(101, 202, 303, 404)), "Quaternion " + q);
            Matrix4x4 m = new Matrix4x4();
            StepMatrix(ref m);
            for (int r = 0; r < 4; r++)
                for (int k = 0; k < 4; k++)
                    c.Same(100f * (1 + r + 4 * k), m[r, k], "Matrix4x4 (" + r + ", " + k + ")");
            c.Same(200f, m.m10, "m10 is the second float");
            Bounds b = new Bounds(new Vector3(1, 2, 3), new Vector3(8, 10, 12));
            StepBounds(ref b);
            c.True(b.center.Equals(new Vector3(101, 202, 303)) && b.extents.Equals(new Vector3(404, 505, 606)), "Bounds " + b.ToString("F0"));
            Ray ray = new Ray(new Vector3(1, 2, 3), new Vector3(0, 0, 1));
            StepRay(ref ray);
            c.True(ray.origin.Equals(new Vector3(101, 202, 303)) && ray.direction.Equals(new Vector3(400, 500, 601)), "Ray " + ray);
            Plane plane = new Plane(new Vector3(0, 1, 0), new Vector3(0, -7, 0));
            StepPlane(ref plane);
            c.True(plane.normal.Equals(new Vector3(100, 201, 300)) && plane.distance == 407, "Plane " + plane.normal + " " + plane.distance);
            Rect rect = new Rect(1, 2, 3, 4);
            StepRect(ref rect);
            c.True(rect.Equals(new Rect(101, 202, 303, 404)), "Rect " + rect);
            Color color = new Color(1, 2, 3, 4);
            StepColor(ref color);
            c.True(color.Equals(new Color(101, 202, 303, 404)), "Color " + color);
            Color32 bytes = new Color32(10, 20, 30, 40);
            StepColor32(ref bytes);
            c.True(bytes.r == 11 && bytes.g == 22 && bytes.b == 33 && bytes.a == 44, "Color32 " + bytes);
            LayerMask mask = 5;
            StepLayerMask(ref mask);
            c.Same(0x105, mask.value, "LayerMask");
            return c.Report();
        }
    }

    public static class CullingCases
    {
        static readonly FieldInfo s_Ptr = typeof(CullingGroup).GetField("m_Ptr", BindingFlags.Instance | BindingFlags.NonPublic);

        public static CullingGroup WithRecord(IntPtr record)
        {
            CullingGroup group = new CullingGroup();
            s_Ptr.SetValue(group, record);
            return group;
        }

        public static IntPtr RecordOf(CullingGroup group) { return (IntPtr)s_Ptr.GetValue(group); }

        public static void Dispose(CullingGroup group) { group.Dispose(); }

        static readonly System.Collections.Generic.List<WeakReference> s_Abandoned = new System.Collections.Generic.List<WeakReference>();

        // Left to the runtime's finaliser thread, each with a record; watched weakly.
        public static void Abandon(IntPtr firstRecord, int count)
        {
            for (int i = 0; i < count; i++)
                s_Abandoned.Add(new WeakReference(WithRecord(new IntPtr(firstRecord.ToInt64() + i * 16))));
        }

        // The conservative collector may keep some alive: those are disposed here, so none is left
        // to report in a later test. How many there were.
        public static int DisposeSurvivors()
        {
            int survivors = 0;
            foreach (WeakReference reference in s_Abandoned)
            {
                CullingGroup group = reference.Target as CullingGroup;
                if (group != null)
                {
                    group.Dispose();
                    survivors++;
                }
            }
            s_Abandoned.Clear();
            return survivors;
        }

        public static void Finalise(CullingGroup group)
        {
            MethodInfo finalize = typeof(CullingGroup).GetMethod("Finalize", BindingFlags.Instance | BindingFlags.NonPublic);
            finalize.Invoke(group, null);
        }

        static string s_Seen = "";

        // Records each event as "index:visible:distance;" and clears the callback after stopAfter
        // events (never when negative).
        public static void Listen(CullingGroup group, int stopAfter)
        {
            s_Seen = "";
            int seen = 0;
            group.onStateChanged = delegate(CullingStateEvent e)
            {
                s_Seen += e.index + ":" + (e.wasVisible ? "v" : "-") + (e.isVisible ? "v" : "-") + ":" +
                          e.previousDistance + ">" + e.currentDistance + ";";
                if (++seen == stopAfter)
                    group.onStateChanged = null;
            };
        }

        public static string Seen() { return s_Seen; }

        // Native code, told of the group's first event, destroys another group and makes new ones.
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void ReplaceOtherGroup();

        public static void ListenAndReplace(CullingGroup group)
        {
            s_Seen = "";
            group.onStateChanged = delegate(CullingStateEvent e)
            {
                s_Seen += "replace " + e.index + ";";
                group.onStateChanged = null;
                ReplaceOtherGroup();
            };
        }
    }

    public static class GradientCases
    {
        public static Gradient Make() { return new Gradient(); }

        public static string Keys()
        {
            Checks c = new Checks();
            GradientColorKey colorKey = new GradientColorKey(new Color(0.25f, 0.5f, 0.75f, 1), 0.4f);
            c.True(colorKey.color.Equals(new Color(0.25f, 0.5f, 0.75f, 1)), "colour key colour");
            c.Same(0.4f, colorKey.time, "colour key time");
            GradientAlphaKey alphaKey = new GradientAlphaKey(0.3f, 0.9f);
            c.Same(0.3f, alphaKey.alpha, "alpha key alpha");
            c.Same(0.9f, alphaKey.time, "alpha key time");
            return c.Report();
        }

        public static void Abandon(int count)
        {
            for (int i = 0; i < count; i++)
                new Gradient();
        }
    }

    public static class KeyboardCases
    {
        public static TouchScreenKeyboard OpenFull(string text, int type, bool autocorrection, bool multiline, bool secure,
                                                   bool alert, string placeholder)
        {
            return TouchScreenKeyboard.Open(text, (TouchScreenKeyboardType)type, autocorrection, multiline, secure, alert, placeholder);
        }

        public static TouchScreenKeyboard OpenFive(string text) { return TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.URL, true, false, true); }
        public static TouchScreenKeyboard OpenFour(string text) { return TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.NumberPad, false, true); }

        public static string Text(TouchScreenKeyboard keyboard) { return keyboard.text; }
        public static void SetText(TouchScreenKeyboard keyboard, string text) { keyboard.text = text; }
        public static bool Active(TouchScreenKeyboard keyboard) { return keyboard.active; }
        public static void SetActive(TouchScreenKeyboard keyboard, bool active) { keyboard.active = active; }
        public static bool Done(TouchScreenKeyboard keyboard) { return keyboard.done; }
        public static bool WasCanceled(TouchScreenKeyboard keyboard) { return keyboard.wasCanceled; }
        public static void HideInput(bool hide) { TouchScreenKeyboard.hideInput = hide; }

        // What a keyboard answers once its record is gone.
        public static string AfterDestroy(TouchScreenKeyboard keyboard)
        {
            MethodInfo destroy = typeof(TouchScreenKeyboard).GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic);
            destroy.Invoke(keyboard, null);
            destroy.Invoke(keyboard, null);
            keyboard.text = "ignored";
            keyboard.active = true;
            return "[" + keyboard.text + "]" + keyboard.active + keyboard.done + keyboard.wasCanceled;
        }
    }
}
