// Script classes whose fields the script-field serialisation tests list, write and read.
using System;
using System.Collections.Generic;
using OrlenTests.ScriptFields.Engine;

#pragma warning disable 0649, 0169, 0414

namespace OrlenTests.ScriptFields
{
    public enum IntEnum { Zero, One, Two }
    public enum ByteEnum : byte { Low = 1, High = 200 }
    public enum LongEnum : long { Big = 1L << 40 }

    // --- The field filter --------------------------------------------------------------------

    public class FilterScript : MonoBehaviour
    {
        public int publicField;
        private int privateField;
        [SerializeField] private int serializedPrivate;
        protected int protectedField;
        public static int staticField;
        public const int constField = 3;
        public readonly int readOnlyField;
        [NonSerialized] public int notSerialized;
        public Action delegateField;
        public FilterScript selfTyped;
        public Dictionary<int, int> dictionary;
        public LongEnum longEnum;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
        public bool flag;
        public char letter;
        public CurveSubclass curveSubclass;
        public Transform reference;
    }

    [SerializePrivateVariables]
    public class PrivateVariablesScript : MonoBehaviour
    {
        private int hiddenButListed;
        private static int stillStatic;
    }

    public class BaseScript : MonoBehaviour
    {
        public int baseValue;
    }

    public class MiddleScript : BaseScript
    {
        public int middleValue;
    }

    public class LeafScript : MiddleScript
    {
        public int leafValue;
    }

    // A struct defined in a script assembly but without the Serializable flag is not nested.
    public struct PlainStruct { public int value; }

    [Serializable]
    public struct NestedStruct { public float x; public short s; }

    [Serializable]
    public class NestedClass
    {
        public int number = 7;
        public string label = "nested";
    }

    [Serializable]
    public abstract class AbstractNested { public int value; }

    public class NestingScript : MonoBehaviour
    {
        public NestedStruct nestedStruct;
        public NestedClass nestedClass;
        public PlainStruct plainStruct;
        public AbstractNested abstractNested;
        public KeyValuePair<int, int> corlibStruct;
        public int[][] jagged;
        public System.Collections.Generic.List<System.Collections.Generic.List<int>> listOfLists;
        public NestedClass[] nestedArray;
        public System.Collections.Generic.List<NestedStruct> nestedList;
    }

    // An engine-object class may hold a reference to its own type.
    public class SelfReferencingObject : OrlenTests.ScriptFields.Engine.Object
    {
        public SelfReferencingObject other;
    }

    // --- The depth limit ---------------------------------------------------------------------

    [Serializable] public class Depth1 { public int v1; public Depth2 next; }
    [Serializable] public class Depth2 { public int v2; public Depth3 next; }
    [Serializable] public class Depth3 { public int v3; public Depth4 next; }
    [Serializable] public class Depth4 { public int v4; public Depth5 next; }
    [Serializable] public class Depth5 { public int v5; public Depth6 next; }
    [Serializable] public class Depth6 { public int v6; public Depth7 next; }
    [Serializable] public class Depth7 { public int v7; public Depth8 next; public int[] numbers7; }
    [Serializable]
    public class Depth8
    {
        public int v8;
        public string text8;
        public Vector3 position8;
        public IntEnum enum8;
        public Depth9 next;
        public int[] numbers8;
        public System.Collections.Generic.List<int> list8;
        private Depth9 privateNext;
        private static Depth9 staticNext;
        public readonly Depth9 readOnlyNext;
    }
    [Serializable] public class Depth9 { public int v9; }

    public class DepthScript : MonoBehaviour
    {
        public Depth1 root;
        public Depth1 second;
    }

    // --- Serialisation callbacks -------------------------------------------------------------

    public class CallbackScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public int value;
        [NonSerialized] public int beforeCalls;
        [NonSerialized] public int afterCalls;
        public void OnBeforeSerialize() { beforeCalls++; }
        public void OnAfterDeserialize() { afterCalls++; }
    }

    // The example of a callback receiver with an int, a list of strings and a nested struct.
    [Serializable] public struct OneFloat { public float x; }

    public class ExampleScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public int a;
        public System.Collections.Generic.List<string> b;
        public OneFloat c;
        public void OnBeforeSerialize() { }
        public void OnAfterDeserialize() { }
    }

    // --- Linear layouts ----------------------------------------------------------------------

    public class BoolThenInt : MonoBehaviour
    {
        public bool flag = true;
        public int number = 0x01020304;
    }

    public class TwoBools : MonoBehaviour
    {
        public bool first = true;
        public bool second = true;
    }

    public class CharScript : MonoBehaviour
    {
        public char letter = 'A';
    }

    public class StringScript : MonoBehaviour
    {
        public string empty = "";
        public string missing;
        public string accented = "h\u00e9llo";
        public string withZero = "ab\0cd";
    }

    public class ArrayScript : MonoBehaviour
    {
        public byte[] bytes = { 1, 2, 3, 4, 5 };
        public int[] ints = { 10, 20, 30, 40, 50 };
        public int[] nullInts;
        public string[] strings = { "x", null };
        public System.Collections.Generic.List<int> list;
        public ArrayScript()
        {
            list = new System.Collections.Generic.List<int>(8);
            list.Add(7); list.Add(8); list.Add(9);
        }
    }

    public class ValueTypesScript : MonoBehaviour
    {
        public sbyte int8 = -2;
        public short int16 = -3;
        public ushort uint16 = 65000;
        public uint uint32 = 0xDEADBEEF;
        public long int64 = -5;
        public ulong uint64 = 0x0102030405060708UL;
        public float single = 1.5f;
        public double real = -2.25;
        public IntEnum intEnum = IntEnum.Two;
        public ByteEnum byteEnum = ByteEnum.High;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Rect rect;
        public Quaternion rotation;
        public Matrix4x4 matrix;
        public Bounds bounds;
        public Color color;
        public Color32 color32;
        public LayerMask mask;

        public ValueTypesScript()
        {
            v2.x = 1; v2.y = 2;
            v3.x = 3; v3.y = 4; v3.z = 5;
            v4.x = 6; v4.y = 7; v4.z = 8; v4.w = 9;
            rect.x = 10; rect.y = 11; rect.width = 12; rect.height = 13;
            rotation.x = 0; rotation.y = 0; rotation.z = 0; rotation.w = 1;
            matrix.m00 = 1; matrix.m11 = 1; matrix.m22 = 1; matrix.m33 = 1;
            matrix.m01 = 5; matrix.m10 = 6;
            bounds.center.x = 1; bounds.extents.z = 2;
            color.r = 0.25f; color.a = 1;
            color32.r = 1; color32.g = 2; color32.b = 3; color32.a = 4;
            mask.m_Mask = 0x20;
        }
    }

    public class ReferenceScript : MonoBehaviour
    {
        public Transform target;
        public Camera wrongType;
        public Transform[] targets;
    }

    // Every field kind together, for the write-then-read round trips in both byte orders.
    public class RoundTripScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public bool flag;
        public char letter;
        public byte b;
        public short s;
        public int i;
        public long l;
        public float f;
        public double d;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
        public string text;
        public Vector3 position;
        public Matrix4x4 matrix;
        public Color color;
        public Color32 color32;
        public LayerMask mask;
        public Bounds bounds;
        public byte[] byteArray;
        public short[] shortArray;
        public double[] doubleArray;
        public Color32[] colors32;
        public Matrix4x4[] matrices;
        public string[] strings;
        public System.Collections.Generic.List<int> list;
        public System.Collections.Generic.List<Vector2> points;
        public NestedStruct nestedStruct;
        public NestedClass nestedClass;
        public NestedClass[] nestedClasses;
        public NestedStruct[] nestedStructs;
        public Transform reference;
        [NonSerialized] public int afterDeserializeCalls;

        public void OnBeforeSerialize() { }
        public void OnAfterDeserialize() { afterDeserializeCalls++; }

        public static RoundTripScript MakeFilled()
        {
            var o = new RoundTripScript();
            o.flag = true; o.letter = '\u00e9'; o.b = 200; o.s = -12345; o.i = 123456789;
            o.l = -1234567890123L; o.f = 3.5f; o.d = 1.0 / 3.0;
            o.byteEnum = ByteEnum.High; o.intEnum = IntEnum.Two;
            o.text = "r\u00f6und tr\u00efp";
            o.position.x = 1; o.position.y = -2; o.position.z = 3;
            o.matrix.m00 = 1; o.matrix.m01 = 2; o.matrix.m02 = 3; o.matrix.m03 = 4;
            o.matrix.m10 = 5; o.matrix.m23 = 6; o.matrix.m32 = 7; o.matrix.m33 = 8;
            o.color.r = 0.1f; o.color.g = 0.2f; o.color.b = 0.3f; o.color.a = 0.4f;
            o.color32.r = 1; o.color32.g = 2; o.color32.b = 3; o.color32.a = 4;
            o.mask.m_Mask = 0x7FFF0001;
            o.bounds.center.y = 9; o.bounds.extents.x = 10;
            o.byteArray = new byte[] { 9, 8, 7 };
            o.shortArray = new short[] { -1, 2, -3 };
            o.doubleArray = new double[] { 0.5, -0.25 };
            o.colors32 = new Color32[2];
            o.colors32[1].r = 10; o.colors32[1].a = 40;
            o.matrices = new Matrix4x4[1];
            o.matrices[0].m01 = 11; o.matrices[0].m10 = 12;
            o.strings = new string[] { "one", "", "thr\u00e9e" };
            o.list = new System.Collections.Generic.List<int>(); o.list.Add(-7); o.list.Add(70);
            o.points = new System.Collections.Generic.List<Vector2>(); var p = new Vector2(); p.x = 1; p.y = 2; o.points.Add(p);
            o.nestedStruct.x = 2.5f; o.nestedStruct.s = -9;
            o.nestedClass = new NestedClass(); o.nestedClass.number = 42; o.nestedClass.label = "inner";
            o.nestedClasses = new NestedClass[2];
            o.nestedClasses[0] = new NestedClass(); o.nestedClasses[0].number = 1; o.nestedClasses[0].label = "a";
            o.nestedClasses[1] = new NestedClass(); o.nestedClasses[1].number = 2; o.nestedClasses[1].label = "b";
            o.nestedStructs = new NestedStruct[1]; o.nestedStructs[0].x = -1; o.nestedStructs[0].s = 3;
            return o;
        }

        // Every serialised value as text, to compare two objects.
        public string Describe()
        {
            var t = new System.Text.StringBuilder();
            t.Append(flag).Append('|').Append((int)letter).Append('|').Append(b).Append('|').Append(s).Append('|')
             .Append(i).Append('|').Append(l).Append('|').Append(f.ToString("R")).Append('|').Append(d.ToString("R")).Append('|')
             .Append(byteEnum).Append('|').Append(intEnum).Append('|').Append(text ?? "<null>").Append('|')
             .Append(position.x).Append(',').Append(position.y).Append(',').Append(position.z).Append('|');
            t.Append(matrix.m00).Append(',').Append(matrix.m01).Append(',').Append(matrix.m02).Append(',').Append(matrix.m03).Append(',')
             .Append(matrix.m10).Append(',').Append(matrix.m23).Append(',').Append(matrix.m32).Append(',').Append(matrix.m33).Append('|');
            t.Append(color.r).Append(',').Append(color.g).Append(',').Append(color.b).Append(',').Append(color.a).Append('|');
            t.Append(color32.r).Append(',').Append(color32.g).Append(',').Append(color32.b).Append(',').Append(color32.a).Append('|');
            t.Append(mask.m_Mask).Append('|').Append(bounds.center.y).Append(',').Append(bounds.extents.x).Append('|');
            t.Append(Join(byteArray)).Append('|').Append(Join(shortArray)).Append('|').Append(Join(doubleArray)).Append('|');
            if (colors32 == null) t.Append("<null>"); else foreach (var c in colors32) t.Append(c.r).Append('.').Append(c.a).Append(';');
            t.Append('|');
            if (matrices == null) t.Append("<null>"); else foreach (var m in matrices) t.Append(m.m01).Append('.').Append(m.m10).Append(';');
            t.Append('|').Append(strings == null ? "<null>" : string.Join(";", strings)).Append('|');
            t.Append(list == null ? "<null>" : string.Join(";", list)).Append('|');
            if (points == null) t.Append("<null>"); else foreach (var q in points) t.Append(q.x).Append('.').Append(q.y).Append(';');
            t.Append('|').Append(nestedStruct.x).Append(',').Append(nestedStruct.s).Append('|');
            t.Append(nestedClass == null ? "<null>" : nestedClass.number + ":" + nestedClass.label).Append('|');
            if (nestedClasses == null) t.Append("<null>"); else foreach (var n in nestedClasses) t.Append(n == null ? "<null>" : n.number + ":" + n.label).Append(';');
            t.Append('|');
            if (nestedStructs == null) t.Append("<null>"); else foreach (var n in nestedStructs) t.Append(n.x).Append(',').Append(n.s).Append(';');
            t.Append('|').Append(reference == null ? "<null>" : reference.GetInstanceID().ToString());
            return t.ToString();
        }

        static string Join<T>(T[] values) { return values == null ? "<null>" : string.Join(";", values); }
    }

    // Array and list reuse on read.
    public class ReuseScript : MonoBehaviour
    {
        public int[] ints;
        public System.Collections.Generic.List<int> list;
        public string text;
        public NestedClass[] nestedClasses;

        // arrayLength -1 leaves the array null, listCapacity -1 the list.
        public static ReuseScript Make(int arrayLength, int listCapacity, int listCount)
        {
            var o = new ReuseScript();
            if (arrayLength >= 0) o.ints = new int[arrayLength];
            if (listCapacity >= 0)
            {
                o.list = new System.Collections.Generic.List<int>(listCapacity);
                for (int n = 0; n < listCount; n++) o.list.Add(100 + n);
            }
            o.text = "before";
            return o;
        }

        public string ListText() { return list == null ? "<null>" : string.Join(";", list); }
        public string IntsText() { return ints == null ? "<null>" : string.Join(";", ints); }
    }
}
