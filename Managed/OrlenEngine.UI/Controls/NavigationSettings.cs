using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // How a move reaches the next control; the values are tested as bits (1 across, 2 along up and
    // down).
    public enum NavigationMode
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Automatic = 3,
        Explicit = 4,
    }

    // A selectable control's navigation: the mode and, for Explicit, the four neighbours. A value
    // record: copied on get and set, equal when every field is.
    [Serializable]
    public struct NavigationSettings : IEquatable<NavigationSettings>
    {
        [FormerlySerializedAs("mode"), SerializeField] private NavigationMode m_Mode;
        [FormerlySerializedAs("selectOnUp"), SerializeField] private Selectable m_SelectOnUp;
        [FormerlySerializedAs("selectOnDown"), SerializeField] private Selectable m_SelectOnDown;
        [FormerlySerializedAs("selectOnLeft"), SerializeField] private Selectable m_SelectOnLeft;
        [FormerlySerializedAs("selectOnRight"), SerializeField] private Selectable m_SelectOnRight;

        public NavigationMode mode { get { return m_Mode; } set { m_Mode = value; } }
        public Selectable selectOnUp { get { return m_SelectOnUp; } set { m_SelectOnUp = value; } }
        public Selectable selectOnDown { get { return m_SelectOnDown; } set { m_SelectOnDown = value; } }
        public Selectable selectOnLeft { get { return m_SelectOnLeft; } set { m_SelectOnLeft = value; } }
        public Selectable selectOnRight { get { return m_SelectOnRight; } set { m_SelectOnRight = value; } }

        // Automatic, no neighbours.
        public static NavigationSettings DefaultNavigation
        {
            get
            {
                NavigationSettings settings = new NavigationSettings();
                settings.m_Mode = NavigationMode.Automatic;
                return settings;
            }
        }

        public bool Equals(NavigationSettings other)
        {
            return m_Mode == other.m_Mode && m_SelectOnUp == other.m_SelectOnUp && m_SelectOnDown == other.m_SelectOnDown &&
                   m_SelectOnLeft == other.m_SelectOnLeft && m_SelectOnRight == other.m_SelectOnRight;
        }

        public override bool Equals(object obj) { return obj is NavigationSettings && Equals((NavigationSettings)obj); }

        public override int GetHashCode() { return (int)m_Mode; }
    }

    // The sprites a sprite-swap transition shows; the normal look is the image's own sprite.
    [Serializable]
    public struct TransitionSprites : IEquatable<TransitionSprites>
    {
        [FormerlySerializedAs("highlightedSprite"), FormerlySerializedAs("m_SelectedSprite"), SerializeField] private Sprite m_HighlightedSprite;
        [FormerlySerializedAs("pressedSprite"), SerializeField] private Sprite m_PressedSprite;
        [FormerlySerializedAs("disabledSprite"), SerializeField] private Sprite m_DisabledSprite;

        public Sprite highlightedSprite { get { return m_HighlightedSprite; } set { m_HighlightedSprite = value; } }
        public Sprite pressedSprite { get { return m_PressedSprite; } set { m_PressedSprite = value; } }
        public Sprite disabledSprite { get { return m_DisabledSprite; } set { m_DisabledSprite = value; } }

        public bool Equals(TransitionSprites other)
        {
            return m_HighlightedSprite == other.m_HighlightedSprite && m_PressedSprite == other.m_PressedSprite &&
                   m_DisabledSprite == other.m_DisabledSprite;
        }

        public override bool Equals(object obj) { return obj is TransitionSprites && Equals((TransitionSprites)obj); }

        public override int GetHashCode() { return 0; }
    }
}
