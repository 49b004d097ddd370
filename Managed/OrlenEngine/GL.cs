using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Immediate-mode drawing state: the device's matrices saved and restored around a script's
    // own drawing, the full-target orthographic set-up, and render events for native plug-ins.
    public sealed class GL
    {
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
            INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, ref backgroundColor, depth);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, ref Color backgroundColor, float depth);
    }
}
