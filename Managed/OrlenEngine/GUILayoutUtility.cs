using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The automatic layout of the immediate-mode GUI; for now the window rectangles it reads and
    // moves through the engine's window manager.
    public class GUILayoutUtility
    {
        internal static Rect GetWindowRect(int windowID) { return Internal_GetWindowRect(windowID); }

        internal static void MoveWindow(int windowID, Rect rect) { INTERNAL_CALL_Internal_MoveWindow(windowID, ref rect); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern Rect Internal_GetWindowRect(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect rect);
    }
}
