using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // One vertex of UI geometry, 60 bytes: the layout the engine's text generator and canvas
    // renderer copy in and out as they stand.
    [StructLayout(LayoutKind.Sequential)]
    public struct UIVertex
    {
        public Vector3 position;
        public Vector3 normal;
        public Color32 color;
        public Vector2 uv0;
        public Vector2 uv1;
        public Vector4 tangent;

        // Set in this order when the type is initialised.
        public static Color32 defaultColor = new Color32(255, 255, 255, 255);
        public static Vector4 defaultTangent = new Vector4(1.0f, 0.0f, 0.0f, -1.0f);
        // Facing the viewer, white, at the origin.
        public static UIVertex simpleVert = new UIVertex
        {
            position = Vector3.zero,
            normal = Vector3.back,
            tangent = defaultTangent,
            color = defaultColor,
            uv0 = Vector2.zero,
            uv1 = Vector2.zero,
        };
    }

    // Where a laid-out character starts and how wide it is.
    [StructLayout(LayoutKind.Sequential)]
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }

    // The first character of a laid-out line and the line's height.
    [StructLayout(LayoutKind.Sequential)]
    public struct UILineInfo
    {
        public int startCharIdx;
        public int height;
    }
}
