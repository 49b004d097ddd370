// Script classes for the type-tree, reference-remap and special-type tests.
using System;
using OrlenTests.ScriptFields.Engine;

#pragma warning disable 0649, 0169, 0414

namespace OrlenTests.ScriptFields
{
    [Serializable]
    public class TreeElement
    {
        public int id;
        public bool on;
        public string name = "element";
    }

    [Serializable]
    public struct TreeElementStruct
    {
        public short small;
        public Vector2 position;
    }

    // One field of every family, with values, so that the tree can be walked over real bytes.
    public class TreeFamiliesScript : MonoBehaviour
    {
        public bool flag = true;
        public char letter = 'Z';
        public sbyte int8 = -7;
        public byte uint8 = 200;
        public short int16 = -300;
        public ushort uint16 = 60000;
        public int int32 = -123456;
        public uint uint32 = 0xCAFEF00D;
        public long int64 = -1234567890123L;
        public ulong uint64 = 0x1122334455667788UL;
        public float single = 0.75f;
        public double real = -1.0 / 3.0;
        public IntEnum intEnum = IntEnum.Two;
        public ByteEnum byteEnum = ByteEnum.High;
        public string text = "tr\u00e9e";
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
        public Transform reference;
        public bool[] flags = { true, false, true };
        public byte[] bytes = { 1, 2, 3, 4, 5 };
        public sbyte[] sbytes = { -1, -2 };
        public short[] shorts = { 1, -1, 2 };
        public char[] chars = { 'a' };
        public ByteEnum[] byteEnums = { ByteEnum.Low, ByteEnum.High, ByteEnum.Low };
        public int[] ints = { 10, 20 };
        public string[] strings = { "one", null, "three" };
        public System.Collections.Generic.List<Vector3> vectors = new System.Collections.Generic.List<Vector3>();
        public Color32[] colors32 = new Color32[2];
        public Transform[] references = new Transform[2];
        public System.Collections.Generic.List<Camera> cameras;
        public NestedStruct nestedStruct;
        public NestedClass nestedClass;
        public TreeElement[] elements = { new TreeElement(), null };
        public System.Collections.Generic.List<TreeElementStruct> elementStructs = new System.Collections.Generic.List<TreeElementStruct>();
        public AnimationCurve curve = new AnimationCurve();
        public Gradient gradient = new Gradient();
        public RectOffset offset = new RectOffset();
        public GUIStyle style;
        public AnimationCurve[] curves = { new AnimationCurve(), null };
        public Gradient[] gradients = { null };
        public RectOffset[] offsets = { new RectOffset(), new RectOffset() };
        public System.Collections.Generic.List<GUIStyle> styles = new System.Collections.Generic.List<GUIStyle>();

        public TreeFamiliesScript()
        {
            v2.x = 1; v2.y = 2;
            v3.x = 3; v3.y = 4; v3.z = 5;
            rect.width = 8;
            rotation.w = 1;
            matrix.m00 = 1; matrix.m01 = 5;
            bounds.extents.y = 2;
            color.g = 0.5f;
            color32.r = 9; color32.a = 255;
            mask.m_Mask = 0x30;
            vectors.Add(v3); vectors.Add(new Vector3());
            elementStructs.Add(new TreeElementStruct());
            styles.Add(new GUIStyle()); styles.Add(null);
        }
    }

    public class NoInstanceNested : MonoBehaviour
    {
        public NestedClass nested;
        public TreeElement[] elements;
    }

    public class ReferenceTargetWithAnExceedinglyLongNamePart00Part01Part02Part03Part04Part05Part06Part07Part08Part09Part10Part11Part12Part13Part14Part15Part16Part17Part18Part19Part20Part21Part22Part23Part24Part25Part26Part27Part28Part29Part30Part31Part32Part33Part34Part35Part36Part37Part38Part39Part40Part41Part42Part43Part44Part45Part46Part47Part48Part49Part50Part51Part52Part53Part54Part55Part56Part57Part58Part59A : OrlenTests.ScriptFields.Engine.Object { }
    public class ReferenceTargetWithAnExceedinglyLongNamePart00Part01Part02Part03Part04Part05Part06Part07Part08Part09Part10Part11Part12Part13Part14Part15Part16Part17Part18Part19Part20Part21Part22Part23Part24Part25Part26Part27Part28Part29Part30Part31Part32Part33Part34Part35Part36Part37Part38Part39Part40Part41Part42Part43Part44Part45Part46Part47Part48Part49Part50Part51Part52Part53Part54Part55Part56Part57Part58Part59B : OrlenTests.ScriptFields.Engine.Object { }

    public class LongNamedReferenceScript : MonoBehaviour
    {
        public ReferenceTargetWithAnExceedinglyLongNamePart00Part01Part02Part03Part04Part05Part06Part07Part08Part09Part10Part11Part12Part13Part14Part15Part16Part17Part18Part19Part20Part21Part22Part23Part24Part25Part26Part27Part28Part29Part30Part31Part32Part33Part34Part35Part36Part37Part38Part39Part40Part41Part42Part43Part44Part45Part46Part47Part48Part49Part50Part51Part52Part53Part54Part55Part56Part57Part58Part59A first;
        public ReferenceTargetWithAnExceedinglyLongNamePart00Part01Part02Part03Part04Part05Part06Part07Part08Part09Part10Part11Part12Part13Part14Part15Part16Part17Part18Part19Part20Part21Part22Part23Part24Part25Part26Part27Part28Part29Part30Part31Part32Part33Part34Part35Part36Part37Part38Part39Part40Part41Part42Part43Part44Part45Part46Part47Part48Part49Part50Part51Part52Part53Part54Part55Part56Part57Part58Part59B second;
        public ReferenceTargetWithAnExceedinglyLongNamePart00Part01Part02Part03Part04Part05Part06Part07Part08Part09Part10Part11Part12Part13Part14Part15Part16Part17Part18Part19Part20Part21Part22Part23Part24Part25Part26Part27Part28Part29Part30Part31Part32Part33Part34Part35Part36Part37Part38Part39Part40Part41Part42Part43Part44Part45Part46Part47Part48Part49Part50Part51Part52Part53Part54Part55Part56Part57Part58Part59A[] many;
    }

    // --- Reference remapping -----------------------------------------------------------------

    [Serializable]
    public class RemapHolder
    {
        public Transform inner;
        public int notAReference = 3;
    }

    [Serializable]
    public struct RemapHolderStruct
    {
        public Transform inner;
    }

    [Serializable]
    public class PlainHolder
    {
        public int value;
    }

    public class RemapScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public int number = 5;
        public Transform target;
        public Camera camera;
        public Transform[] targets;
        public System.Collections.Generic.List<Transform> targetList = new System.Collections.Generic.List<Transform>(4);
        public RemapHolder holder;
        public RemapHolderStruct holderStruct;
        public RemapHolder[] holders;
        public PlainHolder plain;
        public GUIStyle style;
        public GUIStyle[] styles;
        [NonSerialized] public int beforeCalls;
        [NonSerialized] public int afterCalls;
        public void OnBeforeSerialize() { beforeCalls++; }
        public void OnAfterDeserialize() { afterCalls++; }
    }

    public class NoReferencesScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public int number;
        public string text;
        public PlainHolder plain;
        public PlainHolder[] plains;
        public AnimationCurve curve;
        public void OnBeforeSerialize() { }
        public void OnAfterDeserialize() { }
    }

    // --- Special types -----------------------------------------------------------------------

    public class SpecialTypesScript : MonoBehaviour
    {
        public AnimationCurve curve = new AnimationCurve();
        public Gradient gradient = new Gradient();
        public RectOffset offset = new RectOffset();
        public GUIStyle style = new GUIStyle();
        public AnimationCurve missingCurve;
        public RectOffset[] offsets = { new RectOffset(), null };
        public System.Collections.Generic.List<GUIStyle> styles = new System.Collections.Generic.List<GUIStyle>();
        public Gradient[] gradients;

        public SpecialTypesScript()
        {
            styles.Add(new GUIStyle());
        }
    }
}
