// Script classes read by the type-tolerant (matching) read: their stored data is described by a
// type tree that may come from an older or newer shape of the class.
using System;
using System.Collections.Generic;
using OrlenTests.ScriptFields.Engine;

#pragma warning disable 0649, 0169, 0414

namespace OrlenTests.ScriptFields
{
    // Stored without "added", with a field "removed" the class no longer has.
    public class MatchEvolvedScript : MonoBehaviour
    {
        public int kept = 1;
        public int added = 77;
        public string label = "initial";
    }

    // Fields whose stored type differs from their own.
    public class MatchConversionScript : MonoBehaviour
    {
        public float ratio = -1;
        public long big = -1;
        public bool flag;
        public byte small = 3;
        public int noConversion = 5;
        public string text = "before";
        public int[] numbers;
    }

    public class MatchValueScript : MonoBehaviour
    {
        public Vector3 position;
        public Bounds bounds;
        public LayerMask mask;
        public Color32 tint;
        public MatchValueScript()
        {
            position.x = 1; position.y = 2; position.z = 9;
            bounds.center.x = 5; bounds.extents.z = 6;
            tint.r = 1; tint.g = 2; tint.b = 3; tint.a = 4;
        }
    }

    public class MatchArrayScript : MonoBehaviour
    {
        public int[] ints;
        public System.Collections.Generic.List<Color> colors;
        public Matrix4x4[] matrices;

        // A colour list of the given capacity holding `count` default colours.
        public static MatchArrayScript WithColorList(int capacity, int count)
        {
            var o = new MatchArrayScript();
            o.colors = new System.Collections.Generic.List<Color>(capacity);
            for (int n = 0; n < count; n++) o.colors.Add(new Color());
            return o;
        }

        public string IntsText() { return ints == null ? "<null>" : string.Join(";", ints); }
        public string ColorsText()
        {
            if (colors == null) return "<null>";
            var t = new System.Text.StringBuilder();
            foreach (var c in colors) t.Append(c.r).Append(',').Append(c.g).Append(',').Append(c.b).Append(',').Append(c.a).Append(';');
            return t.ToString();
        }
    }

    public class MatchReferenceScript : MonoBehaviour
    {
        public Transform target;
        public Transform[] targets;
    }

    [Serializable]
    public class MatchInner
    {
        public int number = 7;
        public string label = "inner";
    }

    [Serializable]
    public struct MatchPoint
    {
        public float x;
        public int weight;
    }

    public class MatchNestingScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public MatchInner inner;
        public MatchInner absent;
        public MatchInner[] inners;
        public MatchPoint[] points;
        public int last;
        [NonSerialized] public int afterCalls;
        [NonSerialized] public int lastSeenAfter = -1;
        public void OnBeforeSerialize() { }
        public void OnAfterDeserialize() { afterCalls++; lastSeenAfter = last; }

        public string Describe()
        {
            var t = new System.Text.StringBuilder();
            t.Append(inner == null ? "<null>" : inner.number + ":" + inner.label).Append('|');
            t.Append(absent == null ? "<null>" : absent.number + ":" + absent.label).Append('|');
            if (inners == null) t.Append("<null>"); else foreach (var n in inners) t.Append(n == null ? "<null>" : n.number + ":" + n.label).Append(';');
            t.Append('|');
            if (points == null) t.Append("<null>"); else foreach (var p in points) t.Append(p.x).Append(',').Append(p.weight).Append(';');
            t.Append('|').Append(last);
            return t.ToString();
        }
    }

    // Fields renamed since their data was stored; the current name wins where both are stored.
    public class MatchRenamedScript : MonoBehaviour
    {
        [Engine.Serialization.FormerlySerializedAs("oldCount")] public int count = 1;
        [Engine.Serialization.FormerlySerializedAs("first"), Engine.Serialization.FormerlySerializedAs("second")]
        public string label = "initial";
        [Engine.Serialization.FormerlySerializedAs("oldInner")] public MatchInner inner;
        [Engine.Serialization.FormerlySerializedAs("oldWeights")] public float[] weights;
        [Engine.Serialization.FormerlySerializedAs("unused")] public int kept = 5;

        public string Describe()
        {
            var t = new System.Text.StringBuilder();
            t.Append(count).Append('|').Append(label).Append('|');
            t.Append(inner == null ? "<null>" : inner.number + ":" + inner.label).Append('|');
            if (weights == null) t.Append("<null>"); else foreach (float w in weights) t.Append(w).Append(';');
            t.Append('|').Append(kept);
            return t.ToString();
        }
    }

    // The special managed types, single and in arrays or lists.
    public class MatchSpecialScript : MonoBehaviour
    {
        public AnimationCurve curve;
        public Gradient gradient;
        public RectOffset offset;
        public GUIStyle style;
        public RectOffset[] offsets;
        public GUIStyle[] styles;
        public System.Collections.Generic.List<AnimationCurve> curves;
    }

    // Every basic family, for reading the same data in both byte orders.
    public class MatchEveryKindScript : MonoBehaviour
    {
        public bool flag;
        public char letter;
        public short s;
        public ushort us;
        public int i;
        public uint ui;
        public long l;
        public ulong ul;
        public float f;
        public double d;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
        public string text;
        public Vector3 position;
        public Quaternion rotation;
        public Matrix4x4 matrix;
        public Color color;
        public Color32 color32;
        public LayerMask mask;
        public short[] shorts;
        public double[] doubles;
        public string[] strings;
        public Color32[] colors32;
        public MatchPoint point;
        public Transform reference;

        public string Describe()
        {
            var t = new System.Text.StringBuilder();
            t.Append(flag).Append('|').Append((int)letter).Append('|').Append(s).Append('|').Append(us).Append('|')
             .Append(i).Append('|').Append(ui).Append('|').Append(l).Append('|').Append(ul).Append('|')
             .Append(f.ToString("R")).Append('|').Append(d.ToString("R")).Append('|').Append(byteEnum).Append('|').Append(intEnum).Append('|')
             .Append(text ?? "<null>").Append('|')
             .Append(position.x).Append(',').Append(position.y).Append(',').Append(position.z).Append('|')
             .Append(rotation.x).Append(',').Append(rotation.y).Append(',').Append(rotation.z).Append(',').Append(rotation.w).Append('|')
             .Append(matrix.m01).Append(',').Append(matrix.m10).Append(',').Append(matrix.m23).Append(',').Append(matrix.m33).Append('|')
             .Append(color.r).Append(',').Append(color.a).Append('|')
             .Append(color32.r).Append(',').Append(color32.g).Append(',').Append(color32.b).Append(',').Append(color32.a).Append('|')
             .Append(mask.m_Mask).Append('|');
            t.Append(shorts == null ? "<null>" : string.Join(";", shorts)).Append('|');
            t.Append(doubles == null ? "<null>" : string.Join(";", doubles)).Append('|');
            t.Append(strings == null ? "<null>" : string.Join(";", strings)).Append('|');
            if (colors32 == null) t.Append("<null>"); else foreach (var c in colors32) t.Append(c.r).Append('.').Append(c.a).Append(';');
            t.Append('|').Append(point.x).Append(',').Append(point.weight).Append('|');
            t.Append(reference == null ? "<null>" : reference.GetInstanceID().ToString());
            return t.ToString();
        }
    }
}
