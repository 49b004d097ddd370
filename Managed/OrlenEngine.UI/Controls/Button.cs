using System;
using System.Collections;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The push button: raises onClick when tapped or clicked with the primary pointer button, or
    // submitted; a submit also shows the pressed state for the fade duration in real time.
    [ComponentMenu("UI/Button", 30)]
    public class Button : Selectable, PointerClickHandler, SubmitHandler
    {
        // The click event: a script event without arguments.
        [Serializable]
        public class ButtonClickEvent : OrlenEvent { }

        [FormerlySerializedAs("onClick"), SerializeField] private ButtonClickEvent m_OnClick = new ButtonClickEvent();

        protected Button() { }

        public ButtonClickEvent onClick
        {
            get { return m_OnClick; }
            set { m_OnClick = value; }
        }

        internal void Press()
        {
            if (!IsActive() || !IsInteractable())
                return;
            m_OnClick.Invoke();
        }

        public virtual void OnPointerClick(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            Press();
        }

        public virtual void OnSubmit(UIEventData eventData)
        {
            Press();
            // A click listener may have taken the button out of use.
            if (!IsActive() || !IsInteractable())
                return;
            ApplyStateTransition(SelectionState.Pressed, false);
            StartCoroutine(new FinishSubmitRoutine(this));
        }

        // After a submit: waits the colour block's fade duration in unscaled time, then shows the
        // state the button is in by then.
        private sealed class FinishSubmitRoutine : IEnumerator, IDisposable
        {
            private readonly Button m_Button;
            private int m_State;
            private float m_FadeTime;
            private float m_ElapsedTime;

            public FinishSubmitRoutine(Button button) { m_Button = button; }

            public object Current { get { return null; } }

            public bool MoveNext()
            {
                if (m_State == -1)
                    return false;
                if (m_State == 0)
                {
                    m_FadeTime = m_Button.colors.fadeDuration;
                    m_ElapsedTime = 0.0f;
                }
                if (m_FadeTime > m_ElapsedTime)
                {
                    m_ElapsedTime += Time.unscaledDeltaTime;
                    m_State = 1;
                    return true;
                }
                m_Button.ApplyStateTransition(m_Button.currentSelectionState, false);
                m_State = -1;
                return false;
            }

            public void Reset() { throw new NotSupportedException(); }

            public void Dispose() { m_State = -1; }
        }
    }
}
