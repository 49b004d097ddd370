using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // What a mouse button did this frame.
    public enum ButtonFrameState
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3,
    }

    public class MouseButtonFrameData
    {
        public ButtonFrameState buttonState;
        public UIPointerEventData buttonData;

        public bool PressBegan() { return buttonState == ButtonFrameState.Pressed || buttonState == ButtonFrameState.PressedAndReleased; }
        public bool PressEnded() { return buttonState == ButtonFrameState.Released || buttonState == ButtonFrameState.PressedAndReleased; }
    }

    public class MouseButtonEntry
    {
        private PointerButton m_Button = PointerButton.Left;
        private MouseButtonFrameData m_FrameData;

        public PointerButton button
        {
            get { return m_Button; }
            set { m_Button = value; }
        }

        public MouseButtonFrameData frameData
        {
            get { return m_FrameData; }
            set { m_FrameData = value; }
        }
    }

    // The three mouse buttons' frame data, reused every frame.
    public class MouseButtonStates
    {
        private readonly List<MouseButtonEntry> m_Entries = new List<MouseButtonEntry>();

        public bool AnyPressBegan()
        {
            for (int i = 0; i < m_Entries.Count; i++)
            {
                if (m_Entries[i].frameData.PressBegan())
                    return true;
            }
            return false;
        }

        public bool AnyPressEnded()
        {
            for (int i = 0; i < m_Entries.Count; i++)
            {
                if (m_Entries[i].frameData.PressEnded())
                    return true;
            }
            return false;
        }

        // The button's entry, appended on first use.
        public MouseButtonEntry FindButtonEntry(PointerButton button)
        {
            for (int i = 0; i < m_Entries.Count; i++)
            {
                if (m_Entries[i].button == button)
                    return m_Entries[i];
            }
            MouseButtonEntry entry = new MouseButtonEntry { button = button, frameData = new MouseButtonFrameData() };
            m_Entries.Add(entry);
            return entry;
        }

        public void StoreButtonEntry(PointerButton button, ButtonFrameState stateForMouseButton, UIPointerEventData data)
        {
            MouseButtonEntry entry = FindButtonEntry(button);
            entry.frameData.buttonState = stateForMouseButton;
            entry.frameData.buttonData = data;
        }
    }
}
