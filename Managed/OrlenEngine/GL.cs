using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Immediate-mode drawing: vertices between Begin and End with the pass a material's SetPass
    // applied, the device's matrices (saved and restored around a script's own drawing, the
    // full-target orthographic set-up), clearing, and render events for native plug-ins.
    public sealed class GL
    {
        public const int LINES = 1;
        public const int TRIANGLES = 4;
        public const int TRIANGLE_STRIP = 5;
        public const int QUADS = 7;

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Vertex3(float x, float y, float z);

        public static void Vertex(Vector3 v)
        {
            INTERNAL_CALL_Vertex(ref v);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Vertex(ref Vector3 v);

        // Texture coordinates of every unit for the vertices that follow.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void TexCoord2(float x, float y);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void MultiTexCoord2(int unit, float x, float y);

        // LINES, TRIANGLES, TRIANGLE_STRIP or QUADS; any other mode throws.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Begin(int mode);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void End();

        public static void LoadProjectionMatrix(Matrix4x4 mat)
        {
            INTERNAL_CALL_LoadProjectionMatrix(ref mat);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_LoadProjectionMatrix(ref Matrix4x4 mat);

        // The identity view matrix.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void LoadIdentity();

        // The matrix becomes the world matrix.
        public static void MultMatrix(Matrix4x4 mat)
        {
            INTERNAL_CALL_MultMatrix(ref mat);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_MultMatrix(ref Matrix4x4 mat);

        // The projection as the device takes it.
        public static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 proj, bool renderIntoTexture)
        {
            return INTERNAL_CALL_GetGPUProjectionMatrix(ref proj, renderIntoTexture);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern Matrix4x4 INTERNAL_CALL_GetGPUProjectionMatrix(ref Matrix4x4 proj, bool renderIntoTexture);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void SetRevertBackfacing(bool revertBackFaces);

        // The camera's skybox over the active target.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void ClearWithSkybox(bool clearDepth, Camera camera);

        // Saves the view, world and projection matrices; fifteen saves at most.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void PushMatrix();

        // Restores the matrices of the last save.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void PopMatrix();

        // (0, 0) at the target's lower-left corner and (1, 1) at its upper-right, depth -1 to 100.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void LoadOrtho();

        // Sends the render event to every native rendering plug-in.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void IssuePluginEvent(int eventID);

        // Clears the active target's depth and/or colour (the viewport's part of it).
        public static void Clear(bool clearDepth, bool clearColor, Color backgroundColor)
        {
            Clear(clearDepth, clearColor, backgroundColor, 1.0f);
        }

        public static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
        {
            Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
        }

        static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
        {
            INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, ref backgroundColor, depth);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, ref Color backgroundColor, float depth);
    }
}
