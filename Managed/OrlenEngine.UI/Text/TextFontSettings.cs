using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // A text's font and layout settings, as stored and as handed to the text generator.
    [Serializable]
    public class TextFontSettings : ISerializationCallbackReceiver
    {
        private const int kMaxFontSize = 300;

        [FormerlySerializedAs("font"), SerializeField] private Font m_Font;
        [FormerlySerializedAs("fontSize"), SerializeField] private int m_FontSize;
        [FormerlySerializedAs("fontStyle"), SerializeField] private FontStyle m_FontStyle;
        [SerializeField] private bool m_BestFit;
        [SerializeField] private int m_MinSize;
        [SerializeField] private int m_MaxSize;
        [FormerlySerializedAs("alignment"), SerializeField] private TextAnchor m_Alignment;
        [FormerlySerializedAs("richText"), SerializeField] private bool m_RichText;
        [SerializeField] private int m_HorizontalOverflow;
        [SerializeField] private int m_VerticalOverflow;
        [SerializeField] private float m_LineSpacing;

        public Font font { get { return m_Font; } set { m_Font = value; } }
        public int fontSize { get { return m_FontSize; } set { m_FontSize = value; } }
        public FontStyle fontStyle { get { return m_FontStyle; } set { m_FontStyle = value; } }
        public bool bestFit { get { return m_BestFit; } set { m_BestFit = value; } }
        public int minSize { get { return m_MinSize; } set { m_MinSize = value; } }
        public int maxSize { get { return m_MaxSize; } set { m_MaxSize = value; } }
        public TextAnchor alignment { get { return m_Alignment; } set { m_Alignment = value; } }
        public bool richText { get { return m_RichText; } set { m_RichText = value; } }
        public int horizontalOverflow { get { return m_HorizontalOverflow; } set { m_HorizontalOverflow = value; } }
        public int verticalOverflow { get { return m_VerticalOverflow; } set { m_VerticalOverflow = value; } }
        public float lineSpacing { get { return m_LineSpacing; } set { m_LineSpacing = value; } }

        // What every new text starts from; a plain new record is all zeros.
        public static TextFontSettings DefaultFontSettings
        {
            get
            {
                TextFontSettings settings = new TextFontSettings();
                settings.m_FontSize = 14;
                settings.m_FontStyle = FontStyle.Normal;
                settings.m_BestFit = false;
                settings.m_MinSize = 10;
                settings.m_MaxSize = 40;
                settings.m_Alignment = TextAnchor.UpperLeft;
                settings.m_RichText = true;
                settings.m_HorizontalOverflow = 0;
                settings.m_VerticalOverflow = 0;
                settings.m_LineSpacing = 1f;
                return settings;
            }
        }

        public void OnBeforeSerialize() { }

        public void OnAfterDeserialize()
        {
            m_FontSize = Mathf.Clamp(m_FontSize, 0, kMaxFontSize);
            m_MinSize = Mathf.Clamp(m_MinSize, 0, kMaxFontSize);
            m_MaxSize = Mathf.Clamp(m_MaxSize, 0, kMaxFontSize);
        }
    }
}
