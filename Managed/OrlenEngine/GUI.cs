using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The immediate-mode GUI's controls, drawn and handled natively in the running GUI pass.
    public class GUI
    {
        public static extern bool changed
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public static void Label(Rect position, string text, GUIStyle style)
        {
            Label(position, GUIContent.Temp(text), style);
        }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            INTERNAL_CALL_DoLabel(ref position, content, StylePointer(style));
        }

        // True on the event that completes a click.
        public static bool Button(Rect position, string text, GUIStyle style)
        {
            return Button(position, GUIContent.Temp(text), style);
        }

        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            return INTERNAL_CALL_DoButton(ref position, content, StylePointer(style));
        }

        static IntPtr StylePointer(GUIStyle style)
        {
            if (style == null)
                throw new ArgumentNullException("style");
            return style.m_Ptr;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);
    }
}
