using System;
using System.Collections.Generic;
using System.Text;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The module for touch screens: one pointer record per finger, driving press, click, move, drag
    // and enter/exit as the mouse does, entering at the press and leaving at the release. Without
    // touch support it fakes one finger from the mouse. It sends no navigation events.
    [ComponentMenu("Event/Touch Input Module")]
    public class TouchInputModule : PointerInputModuleBase
    {
        private Vector2 m_PreviousMousePosition;
        private Vector2 m_MousePosition;

        [SerializeField, FormerlySerializedAs("m_AllowActivationOnStandalone")]
        private bool m_ForceModuleActive;

        [Obsolete("allowActivationOnStandalone has been deprecated. Use forceModuleActive instead (OrlenUpgradable) -> forceModuleActive")]
        public bool allowActivationOnStandalone
        {
            get { return m_ForceModuleActive; }
            set { m_ForceModuleActive = value; }
        }

        public bool forceModuleActive
        {
            get { return m_ForceModuleActive; }
            set { m_ForceModuleActive = value; }
        }

        public Vector2 previousMousePosition { get { return m_PreviousMousePosition; } }
        public Vector2 mousePosition { get { return m_MousePosition; } }

        public override void UpdateModule()
        {
            m_PreviousMousePosition = m_MousePosition;
            m_MousePosition = Input.mousePosition;
        }

        public override bool IsSupported() { return m_ForceModuleActive || Input.touchSupported; }

        private static bool UseFakeInput() { return !Input.touchSupported; }

        public override bool WantsActivation()
        {
            if (!base.WantsActivation())
                return false;
            if (m_ForceModuleActive)
                return true;
            if (UseFakeInput())
                return Input.GetMouseButtonDown(0) || (m_MousePosition - m_PreviousMousePosition).sqrMagnitude > 0.0f;
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase == TouchPhase.Began || touch.phase == TouchPhase.Moved || touch.phase == TouchPhase.Stationary)
                    return true;
            }
            return false;
        }

        public override void Process()
        {
            if (UseFakeInput())
                FakeTouches();
            else
                ProcessTouchEvents();
        }

        public override void OnStopBeingCurrent() { ClearSelection(); }

        private void FakeTouches()
        {
            MouseButtonStates states = ReadMouse(0);
            MouseButtonFrameData left = states.FindButtonEntry(PointerButton.Left).frameData;
            if (left.PressBegan())
                left.buttonData.delta = Vector2.zero;
            HandleTouchPress(left.buttonData, left.PressBegan(), left.PressEnded());
            if (Input.GetMouseButton(0))
            {
                SendHoverChanges(left.buttonData);
                SendDragSteps(left.buttonData);
            }
        }

        private void ProcessTouchEvents()
        {
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                bool pressed;
                bool released;
                UIPointerEventData record = ReadTouch(touch, out pressed, out released);
                HandleTouchPress(record, pressed, released);
                if (!released)
                {
                    SendHoverChanges(record);
                    SendDragSteps(record);
                }
                else
                {
                    DropPointerRecord(record);
                }
            }
        }

        // The finger enters what it touches at the press; at the release the nearest object that
        // handles exit leaves, and the finger is in nothing any more.
        protected void HandleTouchPress(UIPointerEventData record, bool pressed, bool released)
        {
            GameObject current = record.pointerCurrentRaycast.gameObject;
            if (pressed)
            {
                BeginPress(record, current);
                if (record.hoverObject != current)
                {
                    UpdateHover(record, current);
                    record.hoverObject = current;
                }
                SendPress(record, current);
            }
            if (released)
            {
                SendRelease(record, current);
                EventDispatcher.SendUpHierarchy(record.hoverObject, record, EventDispatcher.pointerExitHandler);
                record.hoverObject = null;
                record.hoverChain.Clear();
            }
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.AppendLine(UseFakeInput() ? "Input: faked from the mouse" : "Input: touch");
            if (UseFakeInput())
            {
                UIPointerEventData record = LastPointerRecord(kMouseLeftId);
                if (record != null)
                    text.AppendLine(record.ToString());
            }
            else
            {
                foreach (KeyValuePair<int, UIPointerEventData> pointer in m_PointerRecords)
                    text.AppendLine(pointer.Key + ": " + pointer.Value);
            }
            return text.ToString();
        }
    }
}
