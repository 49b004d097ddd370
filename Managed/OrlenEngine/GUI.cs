using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The immediate-mode GUI's controls, drawn and handled natively in the running GUI pass.
    public class GUI
    {
        static GUISkin s_Skin;
        // The skin a pass uses when the build's data has no built-in one: every style plain.
        static GUISkin s_FallbackSkin;

        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                DoSetSkin(value);
            }
        }

        // Null or a destroyed skin selects the default one; the skin is made current.
        internal static void DoSetSkin(GUISkin newSkin)
        {
            if (!newSkin)
                newSkin = GUIUtility.GetDefaultSkin();
            if (!newSkin)
            {
                if (!s_FallbackSkin)
                {
                    s_FallbackSkin = ScriptableObject.CreateInstance<GUISkin>();
                    s_FallbackSkin.hideFlags = HideFlags.HideAndDontSave;
                }
                newSkin = s_FallbackSkin;
            }
            s_Skin = newSkin;
            newSkin.MakeCurrent();
        }

        public static void Label(Rect position, string text)
        {
            Label(position, GUIContent.Temp(text), s_Skin.label);
        }

        public static bool Button(Rect position, string text)
        {
            return Button(position, GUIContent.Temp(text), s_Skin.button);
        }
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

        public delegate void WindowFunction(int id);

        // Registers the window for this pass; the engine runs its function later in the pass.
        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, content, style, skin, true);
        }

        static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin, bool forceRectOnLayout)
        {
            return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout);
        }

        // The engine's call when a window's contents run for the current event: in the window's own
        // layout trees and skin, the pass's skin again afterwards (also when the function throws).
        static void CallWindowDelegate(WindowFunction func, int id, GUISkin _skin, int forceRect, float width, float height, GUIStyle style)
        {
            GUILayoutUtility.SelectIDList(id, true);
            GUISkin previous = s_Skin;
            if (Event.current.type == EventType.Layout)
            {
                GUILayoutOption[] options = forceRect != 0 ? new GUILayoutOption[] { GUILayout.Width(width), GUILayout.Height(height) } : null;
                GUILayoutUtility.BeginWindow(id, style, options);
            }
            DoSetSkin(_skin);
            try
            {
                func(id);
                if (Event.current.type == EventType.Layout)
                    GUILayoutUtility.Layout();
            }
            finally
            {
                DoSetSkin(previous);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                                                  GUISkin skin, bool forceRectOnLayout);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);
    }
}
