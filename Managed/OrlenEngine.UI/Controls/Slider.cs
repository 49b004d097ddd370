using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // A number between a minimum and a maximum (optionally whole), shown by a fill rect's anchors
    // (or a filled image's amount) and a handle's; set by pressing or dragging along the track and
    // stepped by moves along its own axis.
    [ComponentMenu("UI/Slider", 33)]
    public class Slider : Selectable, DragHandler, PotentialDragHandler, ICanvasRebuildable
    {
        public enum SliderDirection
        {
            LeftToRight = 0,
            RightToLeft = 1,
            BottomToTop = 2,
            TopToBottom = 3,
        }

        [Serializable]
        public class SliderEvent : OrlenEvent<float> { }

        [SerializeField] private RectTransform m_FillRect;
        [SerializeField] private RectTransform m_HandleRect;
        [SerializeField] private SliderDirection m_Direction = SliderDirection.LeftToRight;
        [SerializeField] private float m_MinValue = 0;
        [SerializeField] private float m_MaxValue = 1;
        [SerializeField] private bool m_WholeNumbers = false;
        [SerializeField] protected float m_Value;
        [SerializeField] private SliderEvent m_OnValueChanged = new SliderEvent();

        private Image m_FillImage;
        private Transform m_FillTransform;
        private RectTransform m_FillContainerRect;
        private Transform m_HandleTransform;
        private RectTransform m_HandleContainerRect;
        private Vector2 m_Offset = Vector2.zero;
        private LayoutDriveTracker m_Tracker;

        protected Slider() { }

        public RectTransform fillRect
        {
            get { return m_FillRect; }
            set { if (ValueSetters.SetReferenceIfChanged(ref m_FillRect, value)) { CacheRects(); PlaceFillAndHandle(); } }
        }
        public RectTransform handleRect
        {
            get { return m_HandleRect; }
            set { if (ValueSetters.SetReferenceIfChanged(ref m_HandleRect, value)) { CacheRects(); PlaceFillAndHandle(); } }
        }
        public SliderDirection direction
        {
            get { return m_Direction; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Direction, value)) PlaceFillAndHandle(); }
        }
        public float minValue
        {
            get { return m_MinValue; }
            set { if (ValueSetters.SetValueIfChanged(ref m_MinValue, value)) { SetValue(m_Value, true); PlaceFillAndHandle(); } }
        }
        public float maxValue
        {
            get { return m_MaxValue; }
            set { if (ValueSetters.SetValueIfChanged(ref m_MaxValue, value)) { SetValue(m_Value, true); PlaceFillAndHandle(); } }
        }
        public bool wholeNumbers
        {
            get { return m_WholeNumbers; }
            set { if (ValueSetters.SetValueIfChanged(ref m_WholeNumbers, value)) { SetValue(m_Value, true); PlaceFillAndHandle(); } }
        }

        public virtual float value
        {
            get { return m_WholeNumbers ? Mathf.Round(m_Value) : m_Value; }
            set { SetValue(value, true); }
        }

        public float normalizedValue
        {
            get
            {
                if (Mathf.Approximately(minValue, maxValue))
                    return 0;
                return Mathf.Clamp01((value - minValue) / (maxValue - minValue));
            }
            set { this.value = minValue + (maxValue - minValue) * Mathf.Clamp01(value); }
        }

        public float stepSize { get { return m_WholeNumbers ? 1 : (maxValue - minValue) * 0.1f; } }

        public SliderEvent onValueChanged { get { return m_OnValueChanged; } set { m_OnValueChanged = value; } }

        private int axis { get { return m_Direction == SliderDirection.BottomToTop || m_Direction == SliderDirection.TopToBottom ? 1 : 0; } }
        private bool reversed { get { return m_Direction == SliderDirection.RightToLeft || m_Direction == SliderDirection.TopToBottom; } }

        public void SetValue(float input) { SetValue(input, true); }

        protected virtual void SetValue(float input, bool notify)
        {
            float clamped = ClampValue(input);
            if (m_Value == clamped)
                return;
            m_Value = clamped;
            PlaceFillAndHandle();
            if (notify)
                m_OnValueChanged.Invoke(clamped);
        }

        // Within [min, max] (min first), whole numbers rounded half to even.
        private float ClampValue(float input)
        {
            float clamped = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
            if (m_WholeNumbers)
                clamped = Mathf.Round(clamped);
            return clamped;
        }

        public void SetDirection(SliderDirection newDirection, bool includeRectLayouts)
        {
            int oldAxis = axis;
            bool oldReversed = reversed;
            direction = newDirection;
            if (includeRectLayouts)
                AxisNavigation.FlipLayouts((RectTransform)transform, oldAxis, oldReversed, axis, reversed);
        }

        private void CacheRects()
        {
            if (m_FillRect != null)
            {
                m_FillTransform = m_FillRect.transform;
                m_FillImage = m_FillRect.GetComponent<Image>();
                if (m_FillTransform.parent != null)
                    m_FillContainerRect = m_FillTransform.parent.GetComponent<RectTransform>();
            }
            else
            {
                m_FillContainerRect = null;
                m_FillImage = null;
            }
            if (m_HandleRect != null)
            {
                m_HandleTransform = m_HandleRect.transform;
                if (m_HandleTransform.parent != null)
                    m_HandleContainerRect = m_HandleTransform.parent.GetComponent<RectTransform>();
            }
            else
                m_HandleContainerRect = null;
        }

        private void PlaceFillAndHandle()
        {
            m_Tracker.Clear();
            float normalized = normalizedValue;
            int a = axis;
            if (m_FillContainerRect != null)
            {
                m_Tracker.Add(this, m_FillRect, DrivenTransformProperties.Anchors);
                Vector2 anchorMin = Vector2.zero;
                Vector2 anchorMax = Vector2.one;
                if (m_FillImage != null && m_FillImage.drawMode == Image.ImageDrawMode.Filled)
                    m_FillImage.fillAmount = normalized;
                else if (reversed)
                    anchorMin[a] = 1 - normalized;
                else
                    anchorMax[a] = normalized;
                m_FillRect.anchorMin = anchorMin;
                m_FillRect.anchorMax = anchorMax;
            }
            if (m_HandleContainerRect != null)
            {
                m_Tracker.Add(this, m_HandleRect, DrivenTransformProperties.Anchors);
                Vector2 anchorMin = Vector2.zero;
                Vector2 anchorMax = Vector2.one;
                anchorMin[a] = anchorMax[a] = reversed ? 1 - normalized : normalized;
                m_HandleRect.anchorMin = anchorMin;
                m_HandleRect.anchorMax = anchorMax;
            }
        }

        private bool CanDrag(UIPointerEventData eventData)
        {
            return IsActive() && IsInteractable() && eventData.button == PointerButton.Left;
        }

        // On the handle: the value stays and the pressed point of the handle follows later drags.
        // Elsewhere on the track: the value jumps there.
        public override void HandlePress(UIPointerEventData eventData)
        {
            if (!CanDrag(eventData))
                return;
            base.HandlePress(eventData);
            m_Offset = Vector2.zero;
            if (m_HandleContainerRect != null && RectTransformUtility.RectangleContainsScreenPoint(m_HandleRect, eventData.position, eventData.hoverCamera))
            {
                Vector2 local;
                if (RectTransformUtility.ScreenPointToLocalPointInRectangle(m_HandleRect, eventData.position, eventData.pressCamera, out local))
                    m_Offset = local;
            }
            else
                DragTo(eventData, eventData.pressCamera);
        }

        public virtual void HandleDrag(UIPointerEventData eventData)
        {
            if (!CanDrag(eventData))
                return;
            DragTo(eventData, eventData.pressCamera);
        }

        public virtual void HandleDragCandidate(UIPointerEventData eventData) { eventData.applyDragThreshold = false; }

        public void OnDrag(UIPointerEventData eventData) { HandleDrag(eventData); }
        public void OnPotentialDrag(UIPointerEventData eventData) { HandleDragCandidate(eventData); }

        private void DragTo(UIPointerEventData eventData, Camera camera)
        {
            RectTransform clickRect = m_HandleContainerRect != null ? m_HandleContainerRect : m_FillContainerRect;
            int a = axis;
            if (clickRect == null || clickRect.rect.size[a] <= 0)
                return;
            Vector2 local;
            if (!RectTransformUtility.ScreenPointToLocalPointInRectangle(clickRect, eventData.position, camera, out local))
                return;
            local -= clickRect.rect.position;
            float t = Mathf.Clamp01((local - m_Offset)[a] / clickRect.rect.size[a]);
            normalizedValue = reversed ? 1 - t : t;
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
            CacheRects();
            SetValue(m_Value, false);
            PlaceFillAndHandle();
        }

        protected override void OnDisable()
        {
            m_Tracker.Clear();
            base.OnDisable();
        }

        protected override void OnRectTransformDimensionsChange()
        {
            if (IsActive())
                PlaceFillAndHandle();
        }

        // An animation may have written the fields: the value is clamped again and reported when the
        // shown position moves.
        protected override void OnDidApplyAnimationProperties()
        {
            m_Value = ClampValue(m_Value);
            float previous = normalizedValue;
            int a = axis;
            if (m_FillContainerRect != null)
            {
                if (m_FillImage != null && m_FillImage.drawMode == Image.ImageDrawMode.Filled)
                    previous = m_FillImage.fillAmount;
                else
                    previous = reversed ? 1 - m_FillRect.anchorMin[a] : m_FillRect.anchorMax[a];
            }
            else if (m_HandleContainerRect != null)
                previous = reversed ? 1 - m_HandleRect.anchorMin[a] : m_HandleRect.anchorMin[a];
            PlaceFillAndHandle();
            if (previous != normalizedValue)
                m_OnValueChanged.Invoke(m_Value);
            base.OnDidApplyAnimationProperties();
        }

        public virtual void Rebuild(RebuildStage stage) { }
        public virtual void OnLayoutRebuilt() { }
        public virtual void OnGraphicRebuilt() { }
        public bool IsElementDestroyed() { return this == null; }
        public Transform GetElementTransform() { return transform; }
    }
}
