using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    public enum ToggleTransition
    {
        None = 0, // the check graphic switches at once
        Fade = 1, // it fades over 0.1 s
    }

    // An on/off control: a click or submit flips it, its check graphic fades in or out and each
    // change is reported; in a group at most one toggle is on.
    [ComponentMenu("UI/Toggle", 31)]
    public class Toggle : Selectable, PointerClickHandler, SubmitHandler, ICanvasRebuildable
    {
        [Serializable]
        public class ToggleEvent : OrlenEvent<bool> { }

        private const float kCheckFadeSeconds = 0.1f;

        [SerializeField] private ToggleTransition m_ToggleTransition = ToggleTransition.Fade;
        [SerializeField] private Graphic m_CheckGraphic;
        [SerializeField] private ToggleGroup m_Group;
        [SerializeField] private ToggleEvent m_OnValueChanged = new ToggleEvent();
        [FieldTooltip("Is the toggle currently on or off?"), FormerlySerializedAs("m_IsActive"), SerializeField] private bool m_IsOn;

        protected Toggle() { }

        public ToggleTransition toggleTransition { get { return m_ToggleTransition; } set { m_ToggleTransition = value; } }
        public Graphic checkGraphic { get { return m_CheckGraphic; } set { m_CheckGraphic = value; } }
        public ToggleEvent onValueChanged { get { return m_OnValueChanged; } set { m_OnValueChanged = value; } }

        public bool isOn
        {
            get { return m_IsOn; }
            set { SetIsOn(value, true); }
        }

        public ToggleGroup group
        {
            get { return m_Group; }
            // Joining reads the group it leaves, so the field is stored by the join itself.
            set
            {
                JoinGroup(value, true);
                ShowCheck(true);
            }
        }

        public void SetIsOn(bool value) { SetIsOn(value, true); }

        // The group's rules apply while the toggle is active: on turns the others off; off is
        // refused (the toggle stays on) when no member would be left on and switching off is not
        // allowed. The event reports the final value.
        public void SetIsOn(bool value, bool notify)
        {
            if (m_IsOn == value)
                return;
            m_IsOn = value;
            if (m_Group != null && IsActive())
            {
                if (m_IsOn)
                    m_Group.TurnOthersOff(this);
                else if (!m_Group.AnyOn() && !m_Group.allowSwitchOff)
                {
                    m_IsOn = true;
                    m_Group.TurnOthersOff(this);
                }
            }
            ShowCheck(m_ToggleTransition == ToggleTransition.None);
            if (notify)
                m_OnValueChanged.Invoke(m_IsOn);
        }

        public void ShowCheck(bool instant)
        {
            if (m_CheckGraphic == null)
                return;
            m_CheckGraphic.FadeAlphaTo(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kCheckFadeSeconds, true);
        }

        // Leaves the group it is in, then joins the new one (stored as its group when asked) while
        // active; joining a new group while on turns the others off.
        public void JoinGroup(ToggleGroup newGroup, bool storeAsMember)
        {
            ToggleGroup old = m_Group;
            if (m_Group != null)
                m_Group.RemoveToggle(this);
            if (storeAsMember)
                m_Group = newGroup;
            if (m_Group != null && IsActive())
                m_Group.AddToggle(this);
            if (newGroup != null && newGroup != old && isOn && IsActive())
                m_Group.TurnOthersOff(this);
        }

        public void Flip()
        {
            if (!IsActive() || !IsInteractable())
                return;
            SetIsOn(!m_IsOn, true);
        }

        public virtual void HandleClick(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            Flip();
        }

        public virtual void HandleSubmit(UIEventData eventData) { Flip(); }

        public void OnPointerClick(UIPointerEventData eventData) { HandleClick(eventData); }
        public void OnSubmit(UIEventData eventData) { HandleSubmit(eventData); }

        protected override void OnEnable()
        {
            base.OnEnable();
            JoinGroup(m_Group, false);
            ShowCheck(true);
        }

        protected override void OnDisable()
        {
            JoinGroup(null, false);
            base.OnDisable();
        }

        protected override void Start() { ShowCheck(true); }

        // An animation may have written m_IsOn: the value the check graphic still shows is taken
        // back, and the animated one goes through the normal path (group rules, check, event).
        protected override void OnDidApplyAnimationProperties()
        {
            if (m_CheckGraphic != null)
            {
                bool shown = !Mathf.Approximately(m_CheckGraphic.canvasRenderer.GetColor().a, 0.0f);
                if (m_IsOn != shown)
                {
                    m_IsOn = shown;
                    SetIsOn(!shown, true);
                }
            }
            base.OnDidApplyAnimationProperties();
        }

        public virtual void Rebuild(RebuildStage stage) { }
        public virtual void OnLayoutRebuilt() { }
        public virtual void OnGraphicRebuilt() { }
        public bool IsElementDestroyed() { return this == null; }
        public Transform GetElementTransform() { return transform; }
    }

    // Toggles that exclude each other: at most one on and, unless switching off is allowed, one
    // stays on. Members join while active, in the order they joined.
    [ComponentMenu("UI/Toggle Group", 32)]
    public class ToggleGroup : UIComponentBase
    {
        [SerializeField] private bool m_AllowSwitchOff = false;
        // The members in the order they joined. One that leaves leaves a hole and the list closes
        // up at a later join, once holes are half of it: thousands of toggles join a group as a
        // scene loads and leave as it is torn down, in either order, each in a step or two.
        private readonly HoledList<Toggle> m_Toggles = new HoledList<Toggle>();
        // Walks of the members going on: the list closes up only outside them.
        private int m_Walks;

        protected ToggleGroup() { }

        public bool allowSwitchOff { get { return m_AllowSwitchOff; } set { m_AllowSwitchOff = value; } }

        public void AddToggle(Toggle toggle)
        {
            if (m_Toggles.Contains(toggle))
                return;
            if (m_Walks == 0 && m_Toggles.Holes > 8 && m_Toggles.Holes * 2 > m_Toggles.Count)
                m_Toggles.CloseHoles();
            m_Toggles.Add(toggle);
        }

        public void RemoveToggle(Toggle toggle)
        {
            m_Toggles.Remove(toggle);
        }

        public void TurnOthersOff(Toggle toggle)
        {
            if (toggle == null || !m_Toggles.Contains(toggle))
                throw new ArgumentException(string.Format("Toggle {0} is not part of ToggleGroup {1}", new object[] { toggle, this }));
            m_Walks++;
            try
            {
                for (int i = 0; i < m_Toggles.Count; i++)
                {
                    Toggle member = m_Toggles[i];
                    if (!ReferenceEquals(member, null) && member != toggle)
                        member.SetIsOn(false, true);
                }
            }
            finally
            {
                m_Walks--;
            }
        }

        public bool AnyOn()
        {
            Toggle first = null;
            for (int i = 0; i < m_Toggles.Count && ReferenceEquals(first, null); i++)
            {
                Toggle member = m_Toggles[i];
                if (!ReferenceEquals(member, null) && member.isOn)
                    first = member;
            }
            return first != null;
        }

        // The members that are on, in member order, filtered as the sequence is walked.
        public System.Collections.Generic.IEnumerable<Toggle> TogglesOn()
        {
            for (int i = 0; i < m_Toggles.Count; i++)
            {
                Toggle toggle = m_Toggles[i];
                if (!ReferenceEquals(toggle, null) && toggle.isOn)
                    yield return toggle;
            }
        }

        public void TurnAllOff()
        {
            bool allowed = m_AllowSwitchOff;
            m_AllowSwitchOff = true;
            m_Walks++;
            try
            {
                for (int i = 0; i < m_Toggles.Count; i++)
                {
                    if (!ReferenceEquals(m_Toggles[i], null))
                        m_Toggles[i].SetIsOn(false, true);
                }
            }
            finally
            {
                m_Walks--;
            }
            m_AllowSwitchOff = allowed;
        }
    }
}
