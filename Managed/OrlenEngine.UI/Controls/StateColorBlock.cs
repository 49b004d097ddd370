using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The tints a selectable control gives its target graphic per state, the factor on them and
    // the cross-fade time between states. A value record: copied on assignment.
    [Serializable]
    public struct StateColorBlock : IEquatable<StateColorBlock>
    {
        [FormerlySerializedAs("normalColor"), SerializeField] private Color m_NormalColor;
        [FormerlySerializedAs("highlightedColor"), FormerlySerializedAs("m_SelectedColor"), SerializeField] private Color m_HighlightedColor;
        [FormerlySerializedAs("pressedColor"), SerializeField] private Color m_PressedColor;
        [FormerlySerializedAs("disabledColor"), SerializeField] private Color m_DisabledColor;
        [FieldRange(1, 5), SerializeField] private float m_ColorMultiplier;
        [FormerlySerializedAs("fadeDuration"), SerializeField] private float m_FadeDuration;

        public Color normalColor { get { return m_NormalColor; } set { m_NormalColor = value; } }
        public Color highlightedColor { get { return m_HighlightedColor; } set { m_HighlightedColor = value; } }
        public Color pressedColor { get { return m_PressedColor; } set { m_PressedColor = value; } }
        public Color disabledColor { get { return m_DisabledColor; } set { m_DisabledColor = value; } }
        public float colorMultiplier { get { return m_ColorMultiplier; } set { m_ColorMultiplier = value; } }
        public float fadeDuration { get { return m_FadeDuration; } set { m_FadeDuration = value; } }

        // White idle, lighter grey highlighted, grey pressed, half-transparent grey disabled; built
        // as 8-bit colours.
        public static StateColorBlock DefaultStateColors
        {
            get
            {
                StateColorBlock block = new StateColorBlock();
                block.m_NormalColor = new Color32(255, 255, 255, 255);
                block.m_HighlightedColor = new Color32(245, 245, 245, 255);
                block.m_PressedColor = new Color32(200, 200, 200, 255);
                block.m_DisabledColor = new Color32(200, 200, 200, 128);
                block.m_ColorMultiplier = 1.0f;
                block.m_FadeDuration = 0.1f;
                return block;
            }
        }

        public bool Equals(StateColorBlock other)
        {
            return m_NormalColor.Equals(other.m_NormalColor) && m_HighlightedColor.Equals(other.m_HighlightedColor) &&
                   m_PressedColor.Equals(other.m_PressedColor) && m_DisabledColor.Equals(other.m_DisabledColor) &&
                   m_ColorMultiplier.Equals(other.m_ColorMultiplier) && m_FadeDuration.Equals(other.m_FadeDuration);
        }

        public override bool Equals(object obj) { return obj is StateColorBlock && Equals((StateColorBlock)obj); }

        public override int GetHashCode() { return m_NormalColor.GetHashCode() ^ (m_FadeDuration.GetHashCode() << 2); }
    }
}
