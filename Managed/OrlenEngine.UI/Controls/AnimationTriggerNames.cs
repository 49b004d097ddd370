using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The Animator triggers a selectable control's animation transition fires, one per state. The
    // defaults are the trigger names the app's controllers use.
    [Serializable]
    public class AnimationTriggerNames
    {
        private const string kDefaultNormalTrigger = "Normal";
        private const string kDefaultHighlightedTrigger = "Highlighted";
        private const string kDefaultPressedTrigger = "Pressed";
        private const string kDefaultDisabledTrigger = "Disabled";

        [FormerlySerializedAs("normalTrigger"), SerializeField] private string m_NormalTrigger = kDefaultNormalTrigger;
        [FormerlySerializedAs("highlightedTrigger"), FormerlySerializedAs("m_SelectedTrigger"), SerializeField]
        private string m_HighlightedTrigger = kDefaultHighlightedTrigger;
        [FormerlySerializedAs("pressedTrigger"), SerializeField] private string m_PressedTrigger = kDefaultPressedTrigger;
        [FormerlySerializedAs("disabledTrigger"), SerializeField] private string m_DisabledTrigger = kDefaultDisabledTrigger;

        public string normalTrigger { get { return m_NormalTrigger; } set { m_NormalTrigger = value; } }
        public string highlightedTrigger { get { return m_HighlightedTrigger; } set { m_HighlightedTrigger = value; } }
        public string pressedTrigger { get { return m_PressedTrigger; } set { m_PressedTrigger = value; } }
        public string disabledTrigger { get { return m_DisabledTrigger; } set { m_DisabledTrigger = value; } }
    }
}
