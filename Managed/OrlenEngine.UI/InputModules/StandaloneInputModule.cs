using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The module for mouse, keyboard and controller: pointer events from the mouse, and
    // update-selected, move, submit and cancel to the selected object.
    [ComponentMenu("Event/Standalone Input Module")]
    public class StandaloneInputModule : PointerInputModuleBase
    {
        // The input settings' default axes; the app's back button reads the cancel button's name.
        public const string kDefaultHorizontalAxis = "Horizontal";
        public const string kDefaultVerticalAxis = "Vertical";
        public const string kDefaultSubmitButton = "Submit";
        public const string kDefaultCancelButton = "Cancel";

        private float m_LastActionTime;
        private Vector2 m_LastMoveAmount;
        private int m_RepeatCount;
        private Vector2 m_PreviousMousePosition;
        private Vector2 m_MousePosition;

        [SerializeField]
        private string m_HorizontalAxisName = kDefaultHorizontalAxis;
        [SerializeField]
        private string m_VerticalAxisName = kDefaultVerticalAxis;
        [SerializeField]
        private string m_SubmitButtonName = kDefaultSubmitButton;
        [SerializeField]
        private string m_CancelButtonName = kDefaultCancelButton;
        [SerializeField]
        private float m_RepeatRate = 10;
        [SerializeField]
        private float m_RepeatStartDelay = 0.5f;
        [SerializeField, FormerlySerializedAs("m_AllowActivationOnMobileDevice")]
        private bool m_ForceModuleActive;

        [Obsolete("Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.", false)]
        public enum InputMode
        {
            Mouse = 0,
            Buttons = 1,
        }

        [Obsolete("Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.", false)]
        public InputMode inputMode { get { return InputMode.Mouse; } }

        [Obsolete("allowActivationOnMobileDevice has been deprecated. Use forceModuleActive instead (OrlenUpgradable) -> forceModuleActive")]
        public bool allowActivationOnMobileDevice
        {
            get { return m_ForceModuleActive; }
            set { m_ForceModuleActive = value; }
        }

        public bool forceModuleActive
        {
            get { return m_ForceModuleActive; }
            set { m_ForceModuleActive = value; }
        }

        public float repeatRate
        {
            get { return m_RepeatRate; }
            set { m_RepeatRate = value; }
        }

        public float repeatStartDelay
        {
            get { return m_RepeatStartDelay; }
            set { m_RepeatStartDelay = value; }
        }

        public string horizontalAxisName
        {
            get { return m_HorizontalAxisName; }
            set { m_HorizontalAxisName = value; }
        }

        public string verticalAxisName
        {
            get { return m_VerticalAxisName; }
            set { m_VerticalAxisName = value; }
        }

        public string submitButtonName
        {
            get { return m_SubmitButtonName; }
            set { m_SubmitButtonName = value; }
        }

        public string cancelButtonName
        {
            get { return m_CancelButtonName; }
            set { m_CancelButtonName = value; }
        }

        public float lastActionTime { get { return m_LastActionTime; } set { m_LastActionTime = value; } }
        public Vector2 lastMoveAmount { get { return m_LastMoveAmount; } set { m_LastMoveAmount = value; } }
        public int repeatCount { get { return m_RepeatCount; } set { m_RepeatCount = value; } }
        public Vector2 previousMousePosition { get { return m_PreviousMousePosition; } set { m_PreviousMousePosition = value; } }
        public Vector2 mousePosition { get { return m_MousePosition; } set { m_MousePosition = value; } }

        public override void UpdateModule()
        {
            m_PreviousMousePosition = m_MousePosition;
            m_MousePosition = Input.mousePosition;
        }

        public override bool IsSupported() { return m_ForceModuleActive || Input.mousePresent; }

        public override bool WantsActivation()
        {
            if (!base.WantsActivation())
                return false;
            bool wants = m_ForceModuleActive;
            wants |= Input.GetButtonDown(m_SubmitButtonName);
            wants |= Input.GetButtonDown(m_CancelButtonName);
            wants |= !Mathf.Approximately(Input.GetAxisRaw(m_HorizontalAxisName), 0.0f);
            wants |= !Mathf.Approximately(Input.GetAxisRaw(m_VerticalAxisName), 0.0f);
            wants |= (m_MousePosition - m_PreviousMousePosition).sqrMagnitude > 0.0f;
            wants |= Input.GetMouseButtonDown(0);
            return wants;
        }

        public override void OnBecomeCurrent()
        {
            m_MousePosition = Input.mousePosition;
            m_PreviousMousePosition = Input.mousePosition;
            GameObject toSelect = eventSystem.currentSelection;
            if (toSelect == null)
                toSelect = eventSystem.firstSelection;
            eventSystem.SetSelection(toSelect, ReuseBaseRecord());
        }

        public override void OnStopBeingCurrent() { ClearSelection(); }

        public override void Process()
        {
            bool used = SendUpdateToSelection();
            if (eventSystem.navigationEnabled)
            {
                if (!used)
                    used |= SendMoveToSelection();
                if (!used)
                    SendSubmitToSelection();
            }
            HandleMouse();
        }

        protected bool SendSubmitToSelection()
        {
            if (eventSystem.currentSelection == null)
                return false;
            UIEventData data = ReuseBaseRecord();
            if (Input.GetButtonDown(m_SubmitButtonName))
                EventDispatcher.SendToObject(eventSystem.currentSelection, data, EventDispatcher.submitHandler);
            if (Input.GetButtonDown(m_CancelButtonName))
                EventDispatcher.SendToObject(eventSystem.currentSelection, data, EventDispatcher.cancelHandler);
            return data.used;
        }

        // The raw axes, with a button pressed this frame snapping its axis to a whole step.
        private Vector2 ReadMoveAxes()
        {
            Vector2 move = new Vector2(Input.GetAxisRaw(m_HorizontalAxisName), Input.GetAxisRaw(m_VerticalAxisName));
            if (Input.GetButtonDown(m_HorizontalAxisName))
            {
                if (move.x < 0)
                    move.x = -1f;
                if (move.x > 0)
                    move.x = 1f;
            }
            if (Input.GetButtonDown(m_VerticalAxisName))
            {
                if (move.y < 0)
                    move.y = -1f;
                if (move.y > 0)
                    move.y = 1f;
            }
            return move;
        }

        // One move at once, the next after the start delay, then one at the repeat rate; a turn of
        // 90 degrees or more starts over.
        protected bool SendMoveToSelection()
        {
            float time = Time.unscaledTime;
            Vector2 move = ReadMoveAxes();
            if (Mathf.Approximately(move.x, 0f) && Mathf.Approximately(move.y, 0f))
            {
                m_RepeatCount = 0;
                return false;
            }
            bool allow = Input.GetButtonDown(m_HorizontalAxisName) || Input.GetButtonDown(m_VerticalAxisName);
            bool similarDir = Vector2.Dot(move, m_LastMoveAmount) > 0;
            if (!allow)
            {
                if (similarDir && m_RepeatCount == 1)
                    allow = time > m_LastActionTime + m_RepeatStartDelay;
                else
                    allow = time > m_LastActionTime + 1f / m_RepeatRate;
            }
            if (!allow)
                return false;
            UIMoveEventData record = MakeMoveRecord(move.x, move.y, kDefaultMoveDeadZone);
            EventDispatcher.SendToObject(eventSystem.currentSelection, record, EventDispatcher.moveHandler);
            if (!similarDir)
                m_RepeatCount = 0;
            ++m_RepeatCount;
            m_LastActionTime = time;
            m_LastMoveAmount = move;
            return record.used;
        }

        protected void HandleMouse() { HandleMouse(0); }

        protected void HandleMouse(int id)
        {
            MouseButtonStates states = ReadMouse(id);
            MouseButtonFrameData left = states.FindButtonEntry(PointerButton.Left).frameData;
            HandleMousePress(left);
            SendHoverChanges(left.buttonData);
            SendDragSteps(left.buttonData);

            MouseButtonFrameData right = states.FindButtonEntry(PointerButton.Right).frameData;
            HandleMousePress(right);
            SendDragSteps(right.buttonData);
            MouseButtonFrameData middle = states.FindButtonEntry(PointerButton.Middle).frameData;
            HandleMousePress(middle);
            SendDragSteps(middle.buttonData);

            if (!Mathf.Approximately(left.buttonData.scrollAmount.sqrMagnitude, 0.0f))
            {
                GameObject scrollTarget = EventDispatcher.FindHandlerObject<ScrollHandler>(left.buttonData.pointerCurrentRaycast.gameObject);
                EventDispatcher.SendUpHierarchy(scrollTarget, left.buttonData, EventDispatcher.scrollHandler);
            }
        }

        protected bool SendUpdateToSelection()
        {
            if (eventSystem.currentSelection == null)
                return false;
            UIEventData data = ReuseBaseRecord();
            EventDispatcher.SendToObject(eventSystem.currentSelection, data, EventDispatcher.updateSelectedHandler);
            return data.used;
        }

        // A press, a release, or both in one frame (press first); a release moves the hover to what
        // lies under the pointer.
        protected void HandleMousePress(MouseButtonFrameData data)
        {
            UIPointerEventData record = data.buttonData;
            GameObject current = record.pointerCurrentRaycast.gameObject;
            if (data.PressBegan())
            {
                BeginPress(record, current);
                SendPress(record, current);
            }
            if (data.PressEnded())
            {
                SendRelease(record, current);
                if (current != record.hoverObject)
                {
                    UpdateHover(record, null);
                    UpdateHover(record, current);
                }
            }
        }
    }
}
