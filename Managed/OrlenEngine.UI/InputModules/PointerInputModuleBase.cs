using System.Collections.Generic;
using System.Text;

namespace OrlenEngine.UI
{
    // One record per pointer (the mouse's three buttons, each finger), kept across frames, and the
    // press, click, drag and scroll steps the mouse and touch modules share.
    public abstract class PointerInputModuleBase : InputModuleBase
    {
        public const int kMouseLeftId = -1;
        public const int kMouseRightId = -2;
        public const int kMouseMiddleId = -3;

        // Consecutive presses on one object closer than this count up the click count.
        protected const float kDoubleClickSeconds = 0.3f;

        protected Dictionary<int, UIPointerEventData> m_PointerRecords = new Dictionary<int, UIPointerEventData>();
        private readonly MouseButtonStates m_MouseStates = new MouseButtonStates();

        // True when the record was created now.
        protected bool FetchPointerRecord(int id, out UIPointerEventData data, bool create)
        {
            if (!m_PointerRecords.TryGetValue(id, out data) && create)
            {
                data = new UIPointerEventData(eventSystem) { pointerId = id };
                m_PointerRecords.Add(id, data);
                return true;
            }
            return false;
        }

        protected void DropPointerRecord(UIPointerEventData data) { m_PointerRecords.Remove(data.pointerId); }

        protected UIPointerEventData LastPointerRecord(int id)
        {
            UIPointerEventData data;
            FetchPointerRecord(id, out data, false);
            return data;
        }

        protected void CopyPointerRecord(UIPointerEventData from, UIPointerEventData to)
        {
            to.position = from.position;
            to.delta = from.delta;
            to.scrollAmount = from.scrollAmount;
            to.pointerCurrentRaycast = from.pointerCurrentRaycast;
            to.hoverObject = from.hoverObject;
        }

        protected static ButtonFrameState MouseButtonTransition(int buttonId)
        {
            bool pressed = Input.GetMouseButtonDown(buttonId);
            bool released = Input.GetMouseButtonUp(buttonId);
            if (pressed && released)
                return ButtonFrameState.PressedAndReleased;
            if (pressed)
                return ButtonFrameState.Pressed;
            if (released)
                return ButtonFrameState.Released;
            return ButtonFrameState.NotChanged;
        }

        protected static bool DragShouldBegin(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
        {
            if (!useDragThreshold)
                return true;
            return (pressPos - currentPos).sqrMagnitude >= threshold * threshold;
        }

        public override bool IsPointerOverObject(int pointerId)
        {
            UIPointerEventData record = LastPointerRecord(pointerId);
            return record != null && record.hoverObject != null;
        }

        // The touch's record, raycast afresh; pressed when the record is new or the touch began,
        // released when it ended or was cancelled this frame.
        protected UIPointerEventData ReadTouch(Touch input, out bool pressed, out bool released)
        {
            UIPointerEventData record;
            bool created = FetchPointerRecord(input.fingerId, out record, true);
            record.Reset();
            pressed = created || input.phase == TouchPhase.Began;
            released = input.phase == TouchPhase.Canceled || input.phase == TouchPhase.Ended;
            if (created)
                record.position = input.position;
            record.delta = pressed ? Vector2.zero : input.position - record.position;
            record.position = input.position;
            record.button = PointerButton.Left;
            eventSystem.RaycastAll(record, m_RaycastResultCache);
            record.pointerCurrentRaycast = FirstValidHit(m_RaycastResultCache);
            m_RaycastResultCache.Clear();
            return record;
        }

        protected virtual MouseButtonStates ReadMouse() { return ReadMouse(0); }

        // The left record takes the mouse's movement, scroll and hit; the right and middle ones copy it.
        protected virtual MouseButtonStates ReadMouse(int id)
        {
            UIPointerEventData left;
            bool created = FetchPointerRecord(kMouseLeftId, out left, true);
            left.Reset();
            Vector2 mousePosition = Input.mousePosition;
            if (created)
                left.position = mousePosition;
            left.delta = mousePosition - left.position;
            left.position = mousePosition;
            left.scrollAmount = Input.mouseScrollDelta;
            left.button = PointerButton.Left;
            eventSystem.RaycastAll(left, m_RaycastResultCache);
            left.pointerCurrentRaycast = FirstValidHit(m_RaycastResultCache);
            m_RaycastResultCache.Clear();

            UIPointerEventData right;
            FetchPointerRecord(kMouseRightId, out right, true);
            CopyPointerRecord(left, right);
            right.button = PointerButton.Right;
            UIPointerEventData middle;
            FetchPointerRecord(kMouseMiddleId, out middle, true);
            CopyPointerRecord(left, middle);
            middle.button = PointerButton.Middle;

            m_MouseStates.StoreButtonEntry(PointerButton.Left, MouseButtonTransition(0), left);
            m_MouseStates.StoreButtonEntry(PointerButton.Right, MouseButtonTransition(1), right);
            m_MouseStates.StoreButtonEntry(PointerButton.Middle, MouseButtonTransition(2), middle);
            return m_MouseStates;
        }

        protected virtual void SendHoverChanges(UIPointerEventData record)
        {
            UpdateHover(record, record.pointerCurrentRaycast.gameObject);
        }

        // Begins the drag once the pointer passed the threshold, then drags; a drag that begins on
        // another object than the pressed one releases the press without a click.
        protected virtual void SendDragSteps(UIPointerEventData record)
        {
            if (!record.IsMoving())
                return;
            if (record.dragObject != null && !record.dragging &&
                DragShouldBegin(record.pressPoint, record.position, eventSystem.dragThreshold, record.applyDragThreshold))
            {
                EventDispatcher.SendToObject(record.dragObject, record, EventDispatcher.beginDragHandler);
                record.dragging = true;
            }
            if (record.dragging && record.dragObject != null)
            {
                if (record.pressObject != record.dragObject)
                {
                    EventDispatcher.SendToObject(record.pressObject, record, EventDispatcher.pointerUpHandler);
                    record.clickAllowed = false;
                    record.pressObject = null;
                    record.rawPressObject = null;
                }
                EventDispatcher.SendToObject(record.dragObject, record, EventDispatcher.dragHandler);
            }
        }

        // The press steps the mouse and touch modules share: the click bookkeeping, the deselect on a
        // press elsewhere, pointer-down up the hierarchy and the drag target.
        protected void BeginPress(UIPointerEventData record, GameObject current)
        {
            record.clickAllowed = true;
            record.delta = Vector2.zero;
            record.dragging = false;
            record.applyDragThreshold = true;
            record.pressPoint = record.position;
            record.pointerPressRaycast = record.pointerCurrentRaycast;
            DeselectOnForeignPress(current, record);
        }

        protected void SendPress(UIPointerEventData record, GameObject current)
        {
            GameObject pressed = EventDispatcher.SendUpHierarchy(current, record, EventDispatcher.pointerDownHandler);
            if (pressed == null)
                pressed = EventDispatcher.FindHandlerObject<PointerClickHandler>(current);
            float time = Time.unscaledTime;
            if (pressed == record.lastPressObject)
                record.clickCount = time - record.lastClickTime < kDoubleClickSeconds ? record.clickCount + 1 : 1;
            else
                record.clickCount = 1;
            record.pressObject = pressed;
            record.rawPressObject = current;
            record.lastClickTime = time;
            record.dragObject = EventDispatcher.FindHandlerObject<DragHandler>(current);
            if (record.dragObject != null)
                EventDispatcher.SendToObject(record.dragObject, record, EventDispatcher.potentialDragHandler);
        }

        // The release steps both modules share: pointer-up, the click or the drop, the drag's end.
        protected void SendRelease(UIPointerEventData record, GameObject current)
        {
            EventDispatcher.SendToObject(record.pressObject, record, EventDispatcher.pointerUpHandler);
            GameObject clickTarget = EventDispatcher.FindHandlerObject<PointerClickHandler>(current);
            if (record.pressObject == clickTarget && record.clickAllowed)
                EventDispatcher.SendToObject(record.pressObject, record, EventDispatcher.pointerClickHandler);
            else if (record.dragObject != null && record.dragging)
                EventDispatcher.SendUpHierarchy(current, record, EventDispatcher.dropHandler);
            record.clickAllowed = false;
            record.pressObject = null;
            record.rawPressObject = null;
            if (record.dragObject != null && record.dragging)
                EventDispatcher.SendToObject(record.dragObject, record, EventDispatcher.endDragHandler);
            record.dragging = false;
            record.dragObject = null;
        }

        // Leaves every object every pointer is in, forgets the pointers and deselects.
        protected void ClearSelection()
        {
            UIEventData plain = ReuseBaseRecord();
            foreach (UIPointerEventData record in m_PointerRecords.Values)
                UpdateHover(record, null);
            m_PointerRecords.Clear();
            eventSystem.SetSelection(null, plain);
        }

        // A press whose nearest selectable object is not the selection deselects first.
        protected void DeselectOnForeignPress(GameObject currentOverGo, UIEventData pointerEvent)
        {
            GameObject selectHandlerGO = EventDispatcher.FindHandlerObject<SelectHandler>(currentOverGo);
            if (selectHandlerGO != eventSystem.currentSelection)
                eventSystem.SetSelection(null, pointerEvent);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder("Pointer input module of type: " + GetType());
            text.AppendLine();
            foreach (KeyValuePair<int, UIPointerEventData> pointer in m_PointerRecords)
            {
                if (pointer.Value == null)
                    continue;
                text.AppendLine("Pointer: " + pointer.Key);
                text.AppendLine(pointer.Value.ToString());
            }
            return text.ToString();
        }
    }
}
