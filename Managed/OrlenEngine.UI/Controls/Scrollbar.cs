using System;
using System.Collections;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // A value from 0 to 1 shown by a handle a fraction `size` long inside its parent rect: dragged,
    // paged by `size` each frame while pressed beside the handle, stepped by moves along its axis;
    // a number of steps quantises the value it reads.
    [ComponentMenu("UI/Scrollbar", 34)]
    public class Scrollbar : Selectable, BeginDragHandler, DragHandler, PotentialDragHandler, ICanvasRebuildable
    {
        public enum ScrollbarDirection
        {
            LeftToRight = 0,
            RightToLeft = 1,
            BottomToTop = 2,
            TopToBottom = 3,
        }

        [Serializable]
        public class ScrollEvent : OrlenEvent<float> { }

        [SerializeField] private RectTransform m_HandleRect;
        [SerializeField] private ScrollbarDirection m_Direction = ScrollbarDirection.LeftToRight;
        [FieldRange(0f, 1f), SerializeField] private float m_Value;
        [FieldRange(0f, 1f), SerializeField] private float m_Size = 0.2f;
        [FieldRange(0, 11), SerializeField] private int m_NumberOfSteps = 0;
        [SerializeField] private ScrollEvent m_OnValueChanged = new ScrollEvent();

        private RectTransform m_ContainerRect;
        private Vector2 m_Offset = Vector2.zero;
        private LayoutDriveTracker m_Tracker;
        private Coroutine m_RepeatRoutine;
        private bool m_RepeatWhilePressed;

        protected Scrollbar() { }

        public RectTransform handleRect
        {
            get { return m_HandleRect; }
            set { if (ValueSetters.SetReferenceIfChanged(ref m_HandleRect, value)) { CacheContainerRect(); PlaceHandle(); } }
        }
        public ScrollbarDirection direction
        {
            get { return m_Direction; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Direction, value)) PlaceHandle(); }
        }
        public float size
        {
            get { return m_Size; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Size, Mathf.Clamp01(value))) PlaceHandle(); }
        }
        public int numberOfSteps
        {
            get { return m_NumberOfSteps; }
            set { if (ValueSetters.SetValueIfChanged(ref m_NumberOfSteps, value)) { SetValue(m_Value, true); PlaceHandle(); } }
        }

        // The stored value, quantised to the steps (halves to even) when there are more than one.
        public float value
        {
            get
            {
                if (m_NumberOfSteps <= 1)
                    return m_Value;
                return Mathf.Round(m_Value * (m_NumberOfSteps - 1)) / (m_NumberOfSteps - 1);
            }
            set { SetValue(value, true); }
        }

        public float stepSize { get { return m_NumberOfSteps > 1 ? 1f / (m_NumberOfSteps - 1) : 0.1f; } }

        public ScrollEvent onValueChanged { get { return m_OnValueChanged; } set { m_OnValueChanged = value; } }

        private int axis { get { return m_Direction == ScrollbarDirection.BottomToTop || m_Direction == ScrollbarDirection.TopToBottom ? 1 : 0; } }
        private bool reversed { get { return m_Direction == ScrollbarDirection.RightToLeft || m_Direction == ScrollbarDirection.TopToBottom; } }

        public void SetValue(float input) { SetValue(input, true); }

        // The change test holds the previous stored value against the new stepped one.
        private void SetValue(float input, bool notify)
        {
            float previous = m_Value;
            m_Value = Mathf.Clamp01(input);
            if (previous == value)
                return;
            PlaceHandle();
            if (notify)
                m_OnValueChanged.Invoke(value);
        }

        public void SetDirection(ScrollbarDirection newDirection, bool includeRectLayouts)
        {
            int oldAxis = axis;
            bool oldReversed = reversed;
            direction = newDirection;
            if (includeRectLayouts)
                AxisNavigation.FlipLayouts((RectTransform)transform, oldAxis, oldReversed, axis, reversed);
        }

        private void CacheContainerRect()
        {
            m_ContainerRect = m_HandleRect != null && m_HandleRect.parent != null ? m_HandleRect.parent.GetComponent<RectTransform>() : null;
        }

        private void PlaceHandle()
        {
            m_Tracker.Clear();
            if (m_ContainerRect == null)
                return;
            m_Tracker.Add(this, m_HandleRect, DrivenTransformProperties.Anchors);
            Vector2 anchorMin = Vector2.zero;
            Vector2 anchorMax = Vector2.one;
            float movement = value * (1 - m_Size);
            int a = axis;
            if (reversed)
            {
                anchorMin[a] = 1 - movement - m_Size;
                anchorMax[a] = 1 - movement;
            }
            else
            {
                anchorMin[a] = movement;
                anchorMax[a] = movement + m_Size;
            }
            m_HandleRect.anchorMin = anchorMin;
            m_HandleRect.anchorMax = anchorMax;
        }

        private bool CanDrag(UIPointerEventData eventData)
        {
            return IsActive() && IsInteractable() && eventData.button == PointerButton.Left;
        }

        public override void HandlePress(UIPointerEventData eventData)
        {
            if (!CanDrag(eventData))
                return;
            base.HandlePress(eventData);
            m_RepeatWhilePressed = true;
            m_RepeatRoutine = StartCoroutine(RepeatPageSteps(eventData));
        }

        // Once a frame while pressed beside the handle: a page of `size` towards the pointer.
        private IEnumerator RepeatPageSteps(UIPointerEventData eventData)
        {
            while (m_RepeatWhilePressed)
            {
                Vector2 local;
                if (!RectTransformUtility.RectangleContainsScreenPoint(m_HandleRect, eventData.position, eventData.hoverCamera) &&
                    RectTransformUtility.ScreenPointToLocalPointInRectangle(m_HandleRect, eventData.position, eventData.pressCamera, out local))
                {
                    float coordinate = axis == 0 ? local.x : local.y;
                    value = coordinate < 0 ? value - m_Size : value + m_Size;
                }
                yield return null;
            }
            if (m_RepeatRoutine != null)
                StopCoroutine(m_RepeatRoutine);
            m_RepeatRoutine = null;
        }

        public override void HandleRelease(UIPointerEventData eventData)
        {
            base.HandleRelease(eventData);
            m_RepeatWhilePressed = false;
        }

        public virtual void HandleDragStart(UIPointerEventData eventData)
        {
            m_RepeatWhilePressed = false;
            if (!CanDrag(eventData) || m_ContainerRect == null)
                return;
            m_Offset = Vector2.zero;
            Vector2 local;
            if (RectTransformUtility.RectangleContainsScreenPoint(m_HandleRect, eventData.position, eventData.hoverCamera) &&
                RectTransformUtility.ScreenPointToLocalPointInRectangle(m_HandleRect, eventData.position, eventData.pressCamera, out local))
                m_Offset = local - m_HandleRect.rect.center;
        }

        public virtual void HandleDrag(UIPointerEventData eventData)
        {
            if (!CanDrag(eventData) || m_ContainerRect == null)
                return;
            DragHandle(eventData);
        }

        public virtual void HandleDragCandidate(UIPointerEventData eventData) { eventData.applyDragThreshold = false; }

        public void OnBeginDrag(UIPointerEventData eventData) { HandleDragStart(eventData); }
        public void OnDrag(UIPointerEventData eventData) { HandleDrag(eventData); }
        public void OnPotentialDrag(UIPointerEventData eventData) { HandleDragCandidate(eventData); }

        private void DragHandle(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left || m_ContainerRect == null)
                return;
            Vector2 local;
            if (!RectTransformUtility.ScreenPointToLocalPointInRectangle(m_ContainerRect, eventData.position, eventData.pressCamera, out local))
                return;
            Vector2 centre = local - m_Offset - m_ContainerRect.rect.position;
            Vector2 corner = centre - (m_HandleRect.rect.size - m_HandleRect.sizeDelta) * 0.5f;
            float length = axis == 0 ? m_ContainerRect.rect.width : m_ContainerRect.rect.height;
            float remaining = length * (1 - m_Size);
            if (remaining <= 0)
                return;
            switch (m_Direction)
            {
                case ScrollbarDirection.LeftToRight:
                    SetValue(corner.x / remaining, true);
                    break;
                case ScrollbarDirection.RightToLeft:
                    SetValue(1f - corner.x / remaining, true);
                    break;
                case ScrollbarDirection.BottomToTop:
                    SetValue(corner.y / remaining, true);
                    break;
                case ScrollbarDirection.TopToBottom:
                    SetValue(1f - corner.y / remaining, true);
                    break;
            }
        }

        public override void HandleNavigate(UIMoveEventData eventData)
        {
            if (!IsActive() || !IsInteractable())
            {
                base.HandleNavigate(eventData);
                return;
            }
            int sign = AxisNavigation.StepSign(this, eventData.moveDirection, axis, reversed);
            if (sign == 0)
                base.HandleNavigate(eventData);
            else
                SetValue(value + sign * stepSize, true);
        }

        public override Selectable FindNeighbourLeft() { return AxisNavigation.AlongOwnAxis(this, axis, 0) ? null : base.FindNeighbourLeft(); }
        public override Selectable FindNeighbourRight() { return AxisNavigation.AlongOwnAxis(this, axis, 0) ? null : base.FindNeighbourRight(); }
        public override Selectable FindNeighbourUp() { return AxisNavigation.AlongOwnAxis(this, axis, 1) ? null : base.FindNeighbourUp(); }
        public override Selectable FindNeighbourDown() { return AxisNavigation.AlongOwnAxis(this, axis, 1) ? null : base.FindNeighbourDown(); }

        protected override void OnEnable()
        {
            base.OnEnable();
            CacheContainerRect();
            SetValue(m_Value, false);
            PlaceHandle();
        }

        protected override void OnDisable()
        {
            m_Tracker.Clear();
            base.OnDisable();
        }

        protected override void OnRectTransformDimensionsChange()
        {
            if (IsActive())
                PlaceHandle();
        }

        public virtual void Rebuild(RebuildStage stage) { }
        public virtual void OnLayoutRebuilt() { }
        public virtual void OnGraphicRebuilt() { }
        public bool IsElementDestroyed() { return this == null; }
        public Transform GetElementTransform() { return transform; }
    }
}
