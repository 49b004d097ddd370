using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Settings a skin carries for text fields; nothing in the engine reads them yet.
    [Serializable]
    public sealed class GUISettings
    {
        [SerializeField] bool m_DoubleClickSelectsWord = true;
        [SerializeField] bool m_TripleClickSelectsLine = true;
        [SerializeField] Color m_CursorColor = new Color(1, 1, 1, 1);
        [SerializeField] float m_CursorFlashSpeed = -1;
        [SerializeField] Color m_SelectionColor = new Color(0.5f, 0.5f, 1, 1);

        public bool doubleClickSelectsWord { get { return m_DoubleClickSelectsWord; } }
        public bool tripleClickSelectsLine { get { return m_TripleClickSelectsLine; } }
        public Color cursorColor { get { return m_CursorColor; } }
        public float cursorFlashSpeed { get { return m_CursorFlashSpeed; } }
        public Color selectionColor { get { return m_SelectionColor; } }
    }

    // A font, twenty styles in fixed slots and any number of custom ones, looked up by name
    // (ignoring case; a custom style hides a slot of the same name).
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_box;
        [SerializeField] GUIStyle m_button;
        [SerializeField] GUIStyle m_toggle;
        [SerializeField] GUIStyle m_label;
        [SerializeField] GUIStyle m_textField;
        [SerializeField] GUIStyle m_textArea;
        [SerializeField] GUIStyle m_window;
        [SerializeField] GUIStyle m_horizontalSlider;
        [SerializeField] GUIStyle m_horizontalSliderThumb;
        [SerializeField] GUIStyle m_verticalSlider;
        [SerializeField] GUIStyle m_verticalSliderThumb;
        [SerializeField] GUIStyle m_horizontalScrollbar;
        [SerializeField] GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_verticalScrollbar;
        [SerializeField] GUIStyle m_verticalScrollbarThumb;
        [SerializeField] GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] GUIStyle m_ScrollView;
        [SerializeField] GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        Dictionary<string, GUIStyle> m_Styles;

        static GUIStyle ms_Error;
        internal delegate void SkinChangedDelegate();
        internal static SkinChangedDelegate m_SkinChanged;
        internal static GUISkin current;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        void OnEnable() { Apply(); }

        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFont(m_Font);
                Apply();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }
        public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; Apply(); } }
        public GUIStyle horizontalSliderThumb { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; Apply(); } }
        public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; Apply(); } }
        public GUIStyle verticalSliderThumb { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbar { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; Apply(); } }
        public GUIStyle horizontalScrollbarThumb { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_horizontalScrollbarLeftButton; } set { m_horizontalScrollbarLeftButton = value; Apply(); } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_horizontalScrollbarRightButton; } set { m_horizontalScrollbarRightButton = value; Apply(); } }
        public GUIStyle verticalScrollbar { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; Apply(); } }
        public GUIStyle verticalScrollbarThumb { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; Apply(); } }
        public GUIStyle verticalScrollbarUpButton { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; Apply(); } }
        public GUIStyle verticalScrollbarDownButton { get { return m_verticalScrollbarDownButton; } set { m_verticalScrollbarDownButton = value; Apply(); } }
        public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; Apply(); } }
        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }
        public GUISettings settings { get { return m_Settings; } }

        internal static GUIStyle error
        {
            get
            {
                if (ms_Error == null)
                    ms_Error = new GUIStyle();
                return ms_Error;
            }
        }

        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("SkinApply: m_CustomStyles is null");
            BuildStyleCache();
        }

        // The slots in their registration order with the names lookups find them by.
        GUIStyle[] SlotsInOrder()
        {
            return new GUIStyle[]
            {
                m_box, m_button, m_toggle, m_label, m_window, m_textField, m_textArea, m_horizontalSlider,
                m_horizontalSliderThumb, m_verticalSlider, m_verticalSliderThumb, m_horizontalScrollbar,
                m_horizontalScrollbarThumb, m_horizontalScrollbarLeftButton, m_horizontalScrollbarRightButton,
                m_verticalScrollbar, m_verticalScrollbarThumb, m_verticalScrollbarUpButton, m_verticalScrollbarDownButton, m_ScrollView,
            };
        }

        static readonly string[] s_SlotNames =
        {
            "box", "button", "toggle", "label", "window", "textfield", "textarea", "horizontalslider",
            "horizontalsliderthumb", "verticalslider", "verticalsliderthumb", "horizontalscrollbar",
            "horizontalscrollbarthumb", "horizontalscrollbarleftbutton", "horizontalscrollbarrightbutton",
            "verticalscrollbar", "verticalscrollbarthumb", "verticalscrollbarupbutton", "verticalscrollbardownbutton", "scrollview",
        };

        void FillEmptySlots()
        {
            if (m_box == null) m_box = new GUIStyle();
            if (m_button == null) m_button = new GUIStyle();
            if (m_toggle == null) m_toggle = new GUIStyle();
            if (m_label == null) m_label = new GUIStyle();
            if (m_window == null) m_window = new GUIStyle();
            if (m_textField == null) m_textField = new GUIStyle();
            if (m_textArea == null) m_textArea = new GUIStyle();
            if (m_horizontalSlider == null) m_horizontalSlider = new GUIStyle();
            if (m_horizontalSliderThumb == null) m_horizontalSliderThumb = new GUIStyle();
            if (m_verticalSlider == null) m_verticalSlider = new GUIStyle();
            if (m_verticalSliderThumb == null) m_verticalSliderThumb = new GUIStyle();
            if (m_horizontalScrollbar == null) m_horizontalScrollbar = new GUIStyle();
            if (m_horizontalScrollbarThumb == null) m_horizontalScrollbarThumb = new GUIStyle();
            if (m_horizontalScrollbarLeftButton == null) m_horizontalScrollbarLeftButton = new GUIStyle();
            if (m_horizontalScrollbarRightButton == null) m_horizontalScrollbarRightButton = new GUIStyle();
            if (m_verticalScrollbar == null) m_verticalScrollbar = new GUIStyle();
            if (m_verticalScrollbarThumb == null) m_verticalScrollbarThumb = new GUIStyle();
            if (m_verticalScrollbarUpButton == null) m_verticalScrollbarUpButton = new GUIStyle();
            if (m_verticalScrollbarDownButton == null) m_verticalScrollbarDownButton = new GUIStyle();
            if (m_ScrollView == null) m_ScrollView = new GUIStyle();
        }

        internal void BuildStyleCache()
        {
            FillEmptySlots();
            m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            GUIStyle[] slots = SlotsInOrder();
            for (int i = 0; i < slots.Length; i++)
            {
                m_Styles[s_SlotNames[i]] = slots[i];
                slots[i].name = s_SlotNames[i];
            }
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        m_Styles[style.name] = style;
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = new Color(1, 0, 0, 1);
        }

        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is NULL");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle found;
            return m_Styles.TryGetValue(styleName, out found) ? found : null;
        }

        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle found = FindStyle(styleName);
            if (found != null)
                return found;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " + Event.current.type);
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(m_Font);
            if (m_SkinChanged != null)
                m_SkinChanged();
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleCache();
            return m_Styles.Values.GetEnumerator();
        }
    }
}
