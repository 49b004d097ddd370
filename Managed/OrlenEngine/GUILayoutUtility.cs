using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The layout trees of one behaviour or window: the root, the stack of open groups and the
    // holder of its free groups.
    internal sealed class LayoutCache
    {
        internal GUILayoutGroup topLevel = new GUILayoutGroup();
        internal Stack<GUILayoutGroup> layoutGroups = new Stack<GUILayoutGroup>();
        internal GUILayoutGroup windows = new GUILayoutGroup();

        internal LayoutCache()
        {
            layoutGroups.Push(topLevel);
        }
    }

    // The automatic layout of the immediate-mode GUI: one set of trees per behaviour and per window,
    // made anew on every layout event and measured and placed at its end; the other events of the
    // frame find the rectangles of the last layout event.
    public class GUILayoutUtility
    {
        static readonly Dictionary<int, LayoutCache> s_StoredLayouts = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> s_StoredWindows = new Dictionary<int, LayoutCache>();
        internal static LayoutCache current = new LayoutCache();
        static GUIStyle s_SpaceStyle;

        public static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
        {
            Dictionary<int, LayoutCache> store = isWindow ? s_StoredWindows : s_StoredLayouts;
            LayoutCache cache;
            if (!store.TryGetValue(instanceID, out cache))
            {
                cache = new LayoutCache();
                store[instanceID] = cache;
            }
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
            return cache;
        }

        // The engine's call for a behaviour that is gone: its trees go with it.
        static void Internal_ForgetLayoutCache(int instanceID)
        {
            s_StoredLayouts.Remove(instanceID);
        }

        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectIDList(instanceID, false);
            if (Event.current.type == EventType.Layout)
            {
                current.topLevel = cache.topLevel = new GUILayoutGroup();
                current.layoutGroups.Clear();
                current.layoutGroups.Push(current.topLevel);
                current.windows = cache.windows = new GUILayoutGroup();
            }
            else
            {
                current.topLevel = cache.topLevel;
                current.layoutGroups = cache.layoutGroups;
                current.windows = cache.windows;
            }
        }

        internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
        {
            LayoutCache cache = SelectIDList(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                current.topLevel = cache.topLevel = new GUILayoutGroup();
                current.topLevel.style = style;
                current.topLevel.windowID = windowID;
                if (options != null)
                    current.topLevel.ApplyOptions(options);
                current.layoutGroups.Clear();
                current.layoutGroups.Push(current.topLevel);
                current.windows = cache.windows = new GUILayoutGroup();
            }
            else
            {
                current.topLevel = cache.topLevel;
                current.layoutGroups = cache.layoutGroups;
                current.windows = cache.windows;
            }
        }

        static float ScreenWidthInPoints() { return Screen.width / GUIUtility.pixelsPerPoint; }
        static float ScreenHeightInPoints() { return Screen.height / GUIUtility.pixelsPerPoint; }

        internal static void Layout()
        {
            if (current.topLevel.windowID == -1)
            {
                current.topLevel.CalcWidth();
                current.topLevel.SetHorizontal(0, Mathf.Min(ScreenWidthInPoints(), current.topLevel.maxWidth));
                current.topLevel.CalcHeight();
                current.topLevel.SetVertical(0, Mathf.Min(ScreenHeightInPoints(), current.topLevel.maxHeight));
                LayoutFreeGroup(current.windows);
            }
            else
            {
                LayoutSingleGroup(current.topLevel);
                LayoutFreeGroup(current.windows);
            }
        }

        internal static void LayoutFromScreen()
        {
            current.topLevel.CalcWidth();
            current.topLevel.SetHorizontal(0, ScreenWidthInPoints());
            current.topLevel.CalcHeight();
            current.topLevel.SetVertical(0, ScreenHeightInPoints());
            LayoutFreeGroup(current.windows);
        }

        internal static void LayoutFreeGroup(GUILayoutGroup toplevel)
        {
            foreach (GUILayoutEntry entry in toplevel.entries)
                LayoutSingleGroup((GUILayoutGroup)entry);
            toplevel.ResetCursor();
        }

        internal static void LayoutSingleGroup(GUILayoutGroup group)
        {
            if (!group.isWindow)
            {
                float minWidth = group.minWidth;
                float maxWidth = group.maxWidth;
                group.CalcWidth();
                group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
                float minHeight = group.minHeight;
                float maxHeight = group.maxHeight;
                group.CalcHeight();
                group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
                return;
            }
            group.CalcWidth();
            Rect windowRect = Internal_GetWindowRect(group.windowID);
            group.SetHorizontal(windowRect.x, Mathf.Clamp(windowRect.width, group.minWidth, group.maxWidth));
            group.CalcHeight();
            group.SetVertical(windowRect.y, Mathf.Clamp(windowRect.height, group.minHeight, group.maxHeight));
            Internal_MoveWindow(group.windowID, group.rect);
        }

        internal static Rect GetWindowRect(int windowID) { return Internal_GetWindowRect(windowID); }

        internal static void Internal_MoveWindow(int windowID, Rect rect) { INTERNAL_CALL_Internal_MoveWindow(windowID, ref rect); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern Rect Internal_GetWindowRect(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect rect);
    }

    // A text editor's state; of it only what a new one starts with exists so far.
    public class TextEditor
    {
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        public Vector2 scrollOffset = Vector2.zero;
        internal int m_SelectionIndex = -1;
    }
}
