using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // How a style draws in one of its states: a background and a text colour. Owned by this object
    // when made here, else borrowed from the style that holds it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyleState
    {
        internal IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;
        Texture2D m_Background;

        public GUIStyleState()
        {
            Init();
        }

        internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
            m_Background = GetBackgroundInternal();
        }

        ~GUIStyleState()
        {
            if (m_SourceStyle == null)
                Cleanup();
        }

        public Texture2D background { get { return m_Background; } }

        public Color textColor
        {
            set { INTERNAL_set_textColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern Texture2D GetBackgroundInternal();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void INTERNAL_set_textColor(ref Color value);
    }

    // How a control looks: the name, eight states, four edge offsets and the size rules, over a
    // native style record this object owns.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr m_Ptr;
        GUIStyleState m_Normal;
        RectOffset m_Margin;
        RectOffset m_Padding;

        static GUIStyle s_None;

        public GUIStyle()
        {
            Init();
        }

        // The compiler runs the base finaliser after this body, also when the clean-up throws.
        ~GUIStyle()
        {
            Cleanup();
        }

        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        public GUIStyleState normal
        {
            get
            {
                if (m_Normal == null)
                    m_Normal = new GUIStyleState(this, GetStyleStatePtr(0));
                return m_Normal;
            }
        }

        public RectOffset margin
        {
            get
            {
                if (m_Margin == null)
                    m_Margin = new RectOffset(this, GetRectOffsetPtr(1));
                return m_Margin;
            }
        }

        public RectOffset padding
        {
            get
            {
                if (m_Padding == null)
                    m_Padding = new RectOffset(this, GetRectOffsetPtr(2));
                return m_Padding;
            }
        }

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern float fixedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
        }

        public extern float fixedHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
        }

        public extern bool stretchWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern bool stretchHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal static extern void SetDefaultFont(Font font);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern IntPtr GetStyleStatePtr(int index);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern IntPtr GetRectOffsetPtr(int index);

        public override string ToString()
        {
            return StringUtility.Format("GUIStyle '{0}'", name);
        }
    }

    // What a control shows: a text, an image and a tooltip. The native GUI reads the three fields
    // in this order.
    [StructLayout(LayoutKind.Sequential)]
    public class GUIContent
    {
        string m_Text = string.Empty;
        Texture m_Image;
        string m_Tooltip = string.Empty;

        static readonly GUIContent s_Text = new GUIContent();
        static readonly GUIContent s_Image = new GUIContent();
        static readonly GUIContent s_TextImage = new GUIContent();
        public static GUIContent none = new GUIContent(string.Empty);

        public GUIContent()
        {
        }

        public GUIContent(string text)
        {
            m_Text = text;
        }

        public GUIContent(string text, Texture image, string tooltip)
        {
            m_Text = text;
            m_Image = image;
            m_Tooltip = tooltip;
        }

        public string text { get { return m_Text; } set { m_Text = value; } }
        public Texture image { get { return m_Image; } set { m_Image = value; } }
        public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }

        // The shared content for a text: the same object every time.
        internal static GUIContent Temp(string text)
        {
            s_Text.m_Text = text;
            s_Text.m_Tooltip = string.Empty;
            return s_Text;
        }

        // The end of every GUI pass: the shared contents let go of what the pass put in them.
        internal static void ClearStaticCache()
        {
            s_Text.m_Text = null;
            s_Text.m_Tooltip = string.Empty;
            s_Image.m_Image = null;
            s_Image.m_Tooltip = string.Empty;
            s_TextImage.m_Text = null;
            s_TextImage.m_Image = null;
        }
    }
}
