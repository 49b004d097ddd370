using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The bracket the engine puts around every script's GUI callback, and the GUI's process-wide
    // helpers.
    public class GUIUtility
    {
        // The skin mode and the behaviour of the running GUI pass.
        internal static int s_SkinMode;
        internal static int s_BehaviourID;

        // The engine's call before a behaviour's GUI callback: the pass's identity, the default skin,
        // the behaviour's layout trees when it lays out automatically, and GUI.changed cleared.
        static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_BehaviourID = instanceID;
            GUI.skin = null;
            if (useGUILayout != 0)
            {
                GUILayoutUtility.SelectIDList(instanceID, false);
                GUILayoutUtility.Begin(instanceID);
            }
            GUI.changed = false;
        }

        // The engine's call after a callback that returned.
        static void EndGUI(int layoutType)
        {
            try
            {
                if (Event.current.type == EventType.Layout)
                {
                    if (layoutType == 1)
                        GUILayoutUtility.Layout();
                    else if (layoutType == 2)
                        GUILayoutUtility.LayoutFromScreen();
                }
                GUILayoutUtility.SelectIDList(s_BehaviourID, false);
                GUIContent.ClearStaticCache();
            }
            finally
            {
                Internal_ExitGUI();
            }
        }

        // The engine's call after a callback that threw: true when the exception only meant to
        // leave the GUI (an ExitGUIException, or one wrapped directly in another exception).
        static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (exception.GetType() != typeof(ExitGUIException) &&
                (exception.InnerException == null || exception.InnerException.GetType() != typeof(ExitGUIException)))
                return false;
            Internal_ExitGUI();
            return true;
        }

        internal static void CheckOnGUI()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        internal static GUISkin GetDefaultSkin() { return Internal_GetDefaultSkin(s_SkinMode); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern GUISkin Internal_GetDefaultSkin(int skinMode);

        public static float pixelsPerPoint
        {
            get { return Internal_GetPixelsPerPoint(); }
        }

        public static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern float Internal_GetPixelsPerPoint();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal static extern void Internal_ExitGUI();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal static extern int Internal_GetGUIDepth();
    }
}
