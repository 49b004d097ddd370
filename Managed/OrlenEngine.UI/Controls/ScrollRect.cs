using System;

namespace OrlenEngine.UI
{
    // Moves a content rect inside a view by dragging or the scroll wheel: elastically or strictly
    // inside the view, with inertia after a release, two scrollbars kept in step (and followed),
    // bars that hide when not needed and a view that widens into their room. Reports the
    // normalised position (0..1 per axis). The movement of each frame runs in LateUpdate.
    [ComponentMenu("UI/Scroll Rect", 37)]
    public class ScrollRect : UIComponentBase, PotentialDragHandler, BeginDragHandler, DragHandler, EndDragHandler, ScrollHandler,
        ICanvasRebuildable, ILayoutSizeSource, ILayoutDriver
    {
        public enum ScrollMovement
        {
            Unrestricted = 0,
            Elastic = 1,
            Clamped = 2,
        }

        public enum BarVisibility
        {
            Always = 0,
            AutoHide = 1,
            AutoHideAndExpandView = 2,
        }

        [Serializable]
        public class ScrollRectEvent : OrlenEvent<Vector2> { }

        // Positions within this of the target count as there already.
        private const float kPositionTolerance = 0.01f;

        [SerializeField] private RectTransform m_Content;
        [SerializeField] private bool m_Horizontal = true;
        [SerializeField] private bool m_Vertical = true;
        [SerializeField] private ScrollMovement m_MovementType = ScrollMovement.Elastic;
        [SerializeField] private float m_Elasticity = 0.1f;
        [SerializeField] private bool m_Inertia = true;
        [SerializeField] private float m_DecelerationRate = 0.135f;
        [SerializeField] private float m_ScrollSensitivity = 1.0f;
        [SerializeField] private RectTransform m_Viewport;
        [SerializeField] private Scrollbar m_HorizontalScrollbar;
        [SerializeField] private Scrollbar m_VerticalScrollbar;
        [SerializeField] private BarVisibility m_HorizontalScrollbarVisibility;
        [SerializeField] private BarVisibility m_VerticalScrollbarVisibility;
        [SerializeField] private float m_HorizontalScrollbarSpacing;
        [SerializeField] private float m_VerticalScrollbarSpacing;
        [SerializeField] private ScrollRectEvent m_OnValueChanged = new ScrollRectEvent();

        private Vector2 m_DragStartPointer = Vector2.zero;
        private Vector2 m_DragStartContentPosition = Vector2.zero;
        private RectTransform m_ViewRectCache;
        private Bounds m_ContentBounds;
        private Bounds m_ViewBounds;
        private Vector2 m_Velocity;
        private bool m_Dragging;
        private Vector2 m_PrevPosition = Vector2.zero;
        private Bounds m_PrevContentBounds;
        private Bounds m_PrevViewBounds;
        private bool m_HasRebuiltLayout;
        private bool m_HorizontalBarExpands;
        private bool m_VerticalBarExpands;
        private float m_HorizontalBarHeight;
        private float m_VerticalBarWidth;
        private RectTransform m_RectCache;
        private RectTransform m_HorizontalBarRect;
        private RectTransform m_VerticalBarRect;
        private LayoutDriveTracker m_Tracker;
        private readonly Vector3[] m_Corners = new Vector3[4];
        private float m_FlexibleWidth = -1;

        protected ScrollRect() { }

        public RectTransform content { get { return m_Content; } set { m_Content = value; } }
        public bool horizontal { get { return m_Horizontal; } set { m_Horizontal = value; } }
        public bool vertical { get { return m_Vertical; } set { m_Vertical = value; } }
        public ScrollMovement movementType { get { return m_MovementType; } set { m_MovementType = value; } }
        public float elasticity { get { return m_Elasticity; } set { m_Elasticity = value; } }
        public bool inertia { get { return m_Inertia; } set { m_Inertia = value; } }
        public float decelerationRate { get { return m_DecelerationRate; } set { m_DecelerationRate = value; } }
        public float scrollSensitivity { get { return m_ScrollSensitivity; } set { m_ScrollSensitivity = value; } }
        public ScrollRectEvent onValueChanged { get { return m_OnValueChanged; } set { m_OnValueChanged = value; } }
        public Vector2 velocity { get { return m_Velocity; } set { m_Velocity = value; } }

        public RectTransform viewport
        {
            get { return m_Viewport; }
            set { m_Viewport = value; MarkLayoutAndCacheDirty(); }
        }
        public Scrollbar horizontalScrollbar
        {
            get { return m_HorizontalScrollbar; }
            set
            {
                if (m_HorizontalScrollbar)
                    m_HorizontalScrollbar.onValueChanged.RemoveListener(SetHorizontalFromBar);
                m_HorizontalScrollbar = value;
                if (m_HorizontalScrollbar)
                    m_HorizontalScrollbar.onValueChanged.AddListener(SetHorizontalFromBar);
                MarkLayoutAndCacheDirty();
            }
        }
        public Scrollbar verticalScrollbar
        {
            get { return m_VerticalScrollbar; }
            set
            {
                if (m_VerticalScrollbar)
                    m_VerticalScrollbar.onValueChanged.RemoveListener(SetVerticalFromBar);
                m_VerticalScrollbar = value;
                if (m_VerticalScrollbar)
                    m_VerticalScrollbar.onValueChanged.AddListener(SetVerticalFromBar);
                MarkLayoutAndCacheDirty();
            }
        }
        public BarVisibility horizontalScrollbarVisibility
        {
            get { return m_HorizontalScrollbarVisibility; }
            set { m_HorizontalScrollbarVisibility = value; MarkLayoutAndCacheDirty(); }
        }
        public BarVisibility verticalScrollbarVisibility
        {
            get { return m_VerticalScrollbarVisibility; }
            set { m_VerticalScrollbarVisibility = value; MarkLayoutAndCacheDirty(); }
        }
        public float horizontalScrollbarSpacing
        {
            get { return m_HorizontalScrollbarSpacing; }
            set { m_HorizontalScrollbarSpacing = value; MarkLayoutDirty(); }
        }
        public float verticalScrollbarSpacing
        {
            get { return m_VerticalScrollbarSpacing; }
            set { m_VerticalScrollbarSpacing = value; MarkLayoutDirty(); }
        }

        // The view in use: the first live one found stays, even when the viewport changes later.
        protected RectTransform viewRect
        {
            get
            {
                if (m_ViewRectCache == null)
                    m_ViewRectCache = m_Viewport;
                if (m_ViewRectCache == null)
                    m_ViewRectCache = (RectTransform)transform;
                return m_ViewRectCache;
            }
        }

        private RectTransform rectTransform
        {
            get
            {
                if (m_RectCache == null)
                    m_RectCache = GetComponent<RectTransform>();
                return m_RectCache;
            }
        }

        public override bool IsActive() { return base.IsActive() && m_Content != null; }

        // Layout size answers: nothing of its own.
        public virtual void ComputeHorizontalSizes() { }
        public virtual void ComputeVerticalSizes() { }
        public virtual float minWidth { get { return -1; } }
        public virtual float preferredWidth { get { return -1; } }
        public virtual float flexibleWidth { get { return m_FlexibleWidth; } }
        public virtual float minHeight { get { return -1; } }
        public virtual float preferredHeight { get { return -1; } }
        public virtual float flexibleHeight { get { return -1; } }
        public virtual int layoutPriority { get { return -1; } }

        // Lifecycle --------------------------------------------------------------------------------

        protected override void OnEnable()
        {
            if (m_HorizontalScrollbar)
                m_HorizontalScrollbar.onValueChanged.AddListener(SetHorizontalFromBar);
            if (m_VerticalScrollbar)
                m_VerticalScrollbar.onValueChanged.AddListener(SetVerticalFromBar);
            CanvasRebuildRegistry.QueueLayoutRebuild(this);
        }

        protected override void OnDisable()
        {
            CanvasRebuildRegistry.DequeueElement(this);
            if (m_HorizontalScrollbar)
                m_HorizontalScrollbar.onValueChanged.RemoveListener(SetHorizontalFromBar);
            if (m_VerticalScrollbar)
                m_VerticalScrollbar.onValueChanged.RemoveListener(SetVerticalFromBar);
            m_HasRebuiltLayout = false;
            m_Tracker.Clear();
            m_Velocity = Vector2.zero;
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
        }

        protected override void OnRectTransformDimensionsChange() { MarkLayoutDirty(); }

        public virtual void Rebuild(RebuildStage stage)
        {
            if (stage == RebuildStage.BeforeLayout)
                CacheBarData();
            if (stage == RebuildStage.AfterLayout)
            {
                UpdateBounds();
                UpdateBars(Vector2.zero);
                RememberPrevious();
                m_HasRebuiltLayout = true;
            }
        }

        public virtual void OnLayoutRebuilt() { }
        public virtual void OnGraphicRebuilt() { }
        public bool IsElementDestroyed() { return this == null; }
        public Transform GetElementTransform() { return transform; }

        // Input --------------------------------------------------------------------------------------

        public virtual void HandleDragCandidate(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            m_Velocity = Vector2.zero;
        }

        public virtual void HandleDragStart(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left || !IsActive())
                return;
            UpdateBounds();
            m_DragStartPointer = Vector2.zero;
            RectTransformUtility.ScreenPointToLocalPointInRectangle(viewRect, eventData.position, eventData.pressCamera, out m_DragStartPointer);
            m_DragStartContentPosition = m_Content.anchoredPosition;
            m_Dragging = true;
        }

        public virtual void HandleDragEnd(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            m_Dragging = false;
        }

        // The content follows the pointer; past an edge, Clamped stops it and Elastic lets it go a
        // rubber-band share of the way.
        public virtual void HandleDrag(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left || !IsActive())
                return;
            Vector2 local;
            if (!RectTransformUtility.ScreenPointToLocalPointInRectangle(viewRect, eventData.position, eventData.pressCamera, out local))
                return;
            UpdateBounds();
            Vector2 position = m_DragStartContentPosition + (local - m_DragStartPointer);
            Vector2 offset = OffsetToFitView(position - m_Content.anchoredPosition);
            position += offset;
            if (m_MovementType == ScrollMovement.Elastic)
            {
                if (offset.x != 0)
                    position.x -= RubberBandDelta(offset.x, m_ViewBounds.size.x);
                if (offset.y != 0)
                    position.y -= RubberBandDelta(offset.y, m_ViewBounds.size.y);
            }
            MoveContentTo(position);
        }

        // Wheel deltas: y flipped (down is positive in scroll events); a single-axis view takes the
        // larger of the two.
        public virtual void HandleScroll(UIPointerEventData eventData)
        {
            if (!IsActive())
                return;
            EnsureLayoutRebuilt();
            UpdateBounds();
            Vector2 delta = eventData.scrollAmount;
            delta.y *= -1;
            if (m_Vertical && !m_Horizontal)
            {
                if (Mathf.Abs(delta.x) > Mathf.Abs(delta.y))
                    delta.y = delta.x;
                delta.x = 0;
            }
            if (m_Horizontal && !m_Vertical)
            {
                if (Mathf.Abs(delta.y) > Mathf.Abs(delta.x))
                    delta.x = delta.y;
                delta.y = 0;
            }
            Vector2 position = m_Content.anchoredPosition + delta * m_ScrollSensitivity;
            if (m_MovementType == ScrollMovement.Clamped)
                position += OffsetToFitView(position - m_Content.anchoredPosition);
            MoveContentTo(position);
            UpdateBounds();
        }

        public void OnPotentialDrag(UIPointerEventData eventData) { HandleDragCandidate(eventData); }
        public void OnBeginDrag(UIPointerEventData eventData) { HandleDragStart(eventData); }
        public void OnDrag(UIPointerEventData eventData) { HandleDrag(eventData); }
        public void OnEndDrag(UIPointerEventData eventData) { HandleDragEnd(eventData); }
        public void OnScroll(UIPointerEventData eventData) { HandleScroll(eventData); }

        public void StopMovement() { m_Velocity = Vector2.zero; }

        // Keeps the axes that do not scroll; moves only on a real change.
        protected virtual void MoveContentTo(Vector2 position)
        {
            if (!m_Horizontal)
                position.x = m_Content.anchoredPosition.x;
            if (!m_Vertical)
                position.y = m_Content.anchoredPosition.y;
            if (position != m_Content.anchoredPosition)
            {
                m_Content.anchoredPosition = position;
                UpdateBounds();
            }
        }

        // Per frame -----------------------------------------------------------------------------------

        protected virtual void LateUpdate()
        {
            if (!m_Content)
                return;
            EnsureLayoutRebuilt();
            UpdateBarVisibility();
            UpdateBounds();
            float deltaTime = Time.unscaledDeltaTime;
            Vector2 offset = OffsetToFitView(Vector2.zero);
            if (!m_Dragging && (offset != Vector2.zero || m_Velocity != Vector2.zero))
            {
                Vector2 anchored = m_Content.anchoredPosition;
                Vector2 position = anchored;
                for (int axis = 0; axis < 2; axis++)
                {
                    if (m_MovementType == ScrollMovement.Elastic && offset[axis] != 0)
                    {
                        float speed = m_Velocity[axis];
                        position[axis] = Mathf.SmoothDamp(anchored[axis], anchored[axis] + offset[axis], ref speed, m_Elasticity,
                                                          float.PositiveInfinity, deltaTime);
                        m_Velocity[axis] = speed;
                    }
                    else if (m_Inertia)
                    {
                        m_Velocity[axis] *= Mathf.Pow(m_DecelerationRate, deltaTime);
                        if (Mathf.Abs(m_Velocity[axis]) < 1)
                            m_Velocity[axis] = 0;
                        position[axis] += m_Velocity[axis] * deltaTime;
                    }
                    else
                        m_Velocity[axis] = 0;
                }
                if (m_Velocity != Vector2.zero)
                {
                    if (m_MovementType == ScrollMovement.Clamped)
                    {
                        offset = OffsetToFitView(position - anchored);
                        position += offset;
                    }
                    MoveContentTo(position);
                }
            }
            // A stalled clock leaves the measured velocity as it is.
            if (m_Dragging && m_Inertia && deltaTime > 0)
            {
                Vector2 measured = (m_Content.anchoredPosition - m_PrevPosition) / deltaTime;
                float t = Mathf.Clamp01(deltaTime * 10);
                m_Velocity = m_Velocity + (measured - m_Velocity) * t;
            }
            if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds || m_Content.anchoredPosition != m_PrevPosition)
            {
                UpdateBars(offset);
                m_OnValueChanged.Invoke(normalizedPosition);
                RememberPrevious();
            }
        }

        private void RememberPrevious()
        {
            m_PrevPosition = m_Content ? m_Content.anchoredPosition : Vector2.zero;
            m_PrevViewBounds = m_ViewBounds;
            m_PrevContentBounds = m_ContentBounds;
        }

        private void UpdateBars(Vector2 offset)
        {
            if (m_HorizontalScrollbar)
            {
                float width = m_ContentBounds.size.x;
                m_HorizontalScrollbar.size = width > 0 ? Mathf.Clamp01((m_ViewBounds.size.x - Mathf.Abs(offset.x)) / width) : 1;
                m_HorizontalScrollbar.value = horizontalNormalizedPosition;
            }
            if (m_VerticalScrollbar)
            {
                float height = m_ContentBounds.size.y;
                m_VerticalScrollbar.size = height > 0 ? Mathf.Clamp01((m_ViewBounds.size.y - Mathf.Abs(offset.y)) / height) : 1;
                m_VerticalScrollbar.value = verticalNormalizedPosition;
            }
        }

        // Normalised position -------------------------------------------------------------------------

        public Vector2 normalizedPosition
        {
            get { return new Vector2(horizontalNormalizedPosition, verticalNormalizedPosition); }
            set
            {
                SetNormalizedPositionOnAxis(value.x, 0);
                SetNormalizedPositionOnAxis(value.y, 1);
            }
        }

        public float horizontalNormalizedPosition
        {
            get { return NormalizedPositionOnAxis(0); }
            set { SetNormalizedPositionOnAxis(value, 0); }
        }

        public float verticalNormalizedPosition
        {
            get { return NormalizedPositionOnAxis(1); }
            set { SetNormalizedPositionOnAxis(value, 1); }
        }

        private float NormalizedPositionOnAxis(int axis)
        {
            UpdateBounds();
            float contentSize = m_ContentBounds.size[axis];
            float viewSize = m_ViewBounds.size[axis];
            if (contentSize <= viewSize)
                return m_ViewBounds.min[axis] > m_ContentBounds.min[axis] ? 1 : 0;
            return (m_ViewBounds.min[axis] - m_ContentBounds.min[axis]) / (contentSize - viewSize);
        }

        private void SetHorizontalFromBar(float value) { SetNormalizedPositionOnAxis(value, 0); }
        private void SetVerticalFromBar(float value) { SetNormalizedPositionOnAxis(value, 1); }

        private void SetNormalizedPositionOnAxis(float value, int axis)
        {
            EnsureLayoutRebuilt();
            UpdateBounds();
            float hidden = m_ContentBounds.size[axis] - m_ViewBounds.size[axis];
            float targetMin = m_ViewBounds.min[axis] - value * hidden;
            Vector3 local = m_Content.localPosition;
            float newLocal = local[axis] + targetMin - m_ContentBounds.min[axis];
            if (Mathf.Abs(local[axis] - newLocal) > kPositionTolerance)
            {
                local[axis] = newLocal;
                m_Content.localPosition = local;
                m_Velocity[axis] = 0;
                UpdateBounds();
            }
        }

        private void EnsureLayoutRebuilt()
        {
            if (!m_HasRebuiltLayout && !CanvasRebuildRegistry.IsLayoutRebuildRunning())
                Canvas.ForceUpdateCanvases();
        }

        // Bounds -----------------------------------------------------------------------------------------

        // The view's box and the content's in the view's space; content smaller than the view counts
        // as the view's size, grown away from its pivot.
        private void UpdateBounds()
        {
            Rect view = viewRect.rect;
            m_ViewBounds = new Bounds(view.center, view.size);
            m_ContentBounds = ContentBoundsInView();
            if (m_Content == null)
                return;
            Vector3 size = m_ContentBounds.size;
            Vector3 centre = m_ContentBounds.center;
            Vector3 excess = m_ViewBounds.size - size;
            if (excess.x > 0)
            {
                centre.x -= excess.x * (m_Content.pivot.x - 0.5f);
                size.x = m_ViewBounds.size.x;
            }
            if (excess.y > 0)
            {
                centre.y -= excess.y * (m_Content.pivot.y - 0.5f);
                size.y = m_ViewBounds.size.y;
            }
            m_ContentBounds.size = size;
            m_ContentBounds.center = centre;
        }

        private Bounds ContentBoundsInView()
        {
            if (m_Content == null)
                return new Bounds();
            Vector3 min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
            Vector3 max = new Vector3(float.MinValue, float.MinValue, float.MinValue);
            Matrix4x4 toView = viewRect.worldToLocalMatrix;
            m_Content.GetWorldCorners(m_Corners);
            for (int i = 0; i < 4; i++)
            {
                Vector3 corner = toView.MultiplyPoint3x4(m_Corners[i]);
                min = Vector3.Min(corner, min);
                max = Vector3.Max(corner, max);
            }
            Bounds bounds = new Bounds(min, Vector3.zero);
            bounds.Encapsulate(max);
            return bounds;
        }

        // How far the content, moved by delta, must move back to fill the view: the left and the top
        // edge first.
        private Vector2 OffsetToFitView(Vector2 delta)
        {
            Vector2 offset = Vector2.zero;
            if (m_MovementType == ScrollMovement.Unrestricted)
                return offset;
            Vector2 min = m_ContentBounds.min;
            Vector2 max = m_ContentBounds.max;
            if (m_Horizontal)
            {
                min.x += delta.x;
                max.x += delta.x;
                if (min.x > m_ViewBounds.min.x)
                    offset.x = m_ViewBounds.min.x - min.x;
                else if (max.x < m_ViewBounds.max.x)
                    offset.x = m_ViewBounds.max.x - max.x;
            }
            if (m_Vertical)
            {
                min.y += delta.y;
                max.y += delta.y;
                if (max.y < m_ViewBounds.max.y)
                    offset.y = m_ViewBounds.max.y - max.y;
                else if (min.y > m_ViewBounds.min.y)
                    offset.y = m_ViewBounds.min.y - min.y;
            }
            return offset;
        }

        // The rubber band: grows towards the view's size and never reaches it. A view of no size
        // gives none.
        private static float RubberBandDelta(float overStretch, float viewSize)
        {
            if (viewSize <= 0)
                return 0;
            return (1 - 1 / (Mathf.Abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * Mathf.Sign(overStretch);
        }

        // Bars and layout ------------------------------------------------------------------------------------

        private bool horizontalScrollingNeeded
        {
            get { return !Application.isPlaying || m_ContentBounds.size.x > m_ViewBounds.size.x + kPositionTolerance; }
        }

        private bool verticalScrollingNeeded
        {
            get { return !Application.isPlaying || m_ContentBounds.size.y > m_ViewBounds.size.y + kPositionTolerance; }
        }

        private void UpdateBarVisibility()
        {
            UpdateOneBarVisibility(m_VerticalScrollbar, m_VerticalScrollbarVisibility, verticalScrollingNeeded);
            UpdateOneBarVisibility(m_HorizontalScrollbar, m_HorizontalScrollbarVisibility, horizontalScrollingNeeded);
        }

        private static void UpdateOneBarVisibility(Scrollbar bar, BarVisibility visibility, bool needed)
        {
            if (!bar || visibility == BarVisibility.Always)
                return;
            if (bar.gameObject.activeSelf != needed)
                bar.gameObject.SetActive(needed);
        }

        private void CacheBarData()
        {
            m_HorizontalBarRect = m_HorizontalScrollbar ? m_HorizontalScrollbar.transform as RectTransform : null;
            m_VerticalBarRect = m_VerticalScrollbar ? m_VerticalScrollbar.transform as RectTransform : null;
            bool viewIsChild = viewRect.parent == transform;
            bool horizontalBarIsChild = !m_HorizontalBarRect || m_HorizontalBarRect.parent == transform;
            bool verticalBarIsChild = !m_VerticalBarRect || m_VerticalBarRect.parent == transform;
            bool allowed = viewIsChild && horizontalBarIsChild && verticalBarIsChild;
            m_HorizontalBarExpands = allowed && m_HorizontalBarRect && m_HorizontalScrollbarVisibility == BarVisibility.AutoHideAndExpandView;
            m_VerticalBarExpands = allowed && m_VerticalBarRect && m_VerticalScrollbarVisibility == BarVisibility.AutoHideAndExpandView;
            m_HorizontalBarHeight = m_HorizontalBarRect ? m_HorizontalBarRect.rect.height : 0;
            m_VerticalBarWidth = m_VerticalBarRect ? m_VerticalBarRect.rect.width : 0;
        }

        private void MeasureBounds()
        {
            Rect view = viewRect.rect;
            m_ViewBounds = new Bounds(view.center, view.size);
            m_ContentBounds = ContentBoundsInView();
        }

        public virtual void ApplyHorizontalLayout()
        {
            m_Tracker.Clear();
            if (m_HorizontalBarExpands || m_VerticalBarExpands)
            {
                m_Tracker.Add(this, viewRect, DrivenTransformProperties.Anchors | DrivenTransformProperties.SizeDelta | DrivenTransformProperties.AnchoredPosition);
                viewRect.anchorMin = Vector2.zero;
                viewRect.anchorMax = Vector2.one;
                viewRect.sizeDelta = Vector2.zero;
                viewRect.anchoredPosition = Vector2.zero;
                LayoutRootRebuild.RebuildLayoutNow(m_Content);
                MeasureBounds();
            }
            if (m_VerticalBarExpands && verticalScrollingNeeded)
            {
                viewRect.sizeDelta = new Vector2(-(m_VerticalBarWidth + m_VerticalScrollbarSpacing), viewRect.sizeDelta.y);
                LayoutRootRebuild.RebuildLayoutNow(m_Content);
                MeasureBounds();
            }
            if (m_HorizontalBarExpands && horizontalScrollingNeeded)
            {
                viewRect.sizeDelta = new Vector2(viewRect.sizeDelta.x, -(m_HorizontalBarHeight + m_HorizontalScrollbarSpacing));
                MeasureBounds();
            }
            // The horizontal bar appeared after the vertical one was decided against.
            if (m_VerticalBarExpands && verticalScrollingNeeded && viewRect.sizeDelta.x == 0 && viewRect.sizeDelta.y < 0)
                viewRect.sizeDelta = new Vector2(-(m_VerticalBarWidth + m_VerticalScrollbarSpacing), viewRect.sizeDelta.y);
        }

        public virtual void ApplyVerticalLayout()
        {
            LayOutBars();
            MeasureBounds();
        }

        private void LayOutBars()
        {
            if (m_VerticalBarExpands && m_HorizontalScrollbar)
            {
                m_Tracker.Add(this, m_HorizontalBarRect,
                              DrivenTransformProperties.AnchorMinX | DrivenTransformProperties.AnchorMaxX | DrivenTransformProperties.SizeDeltaX |
                                  DrivenTransformProperties.AnchoredPositionX);
                m_HorizontalBarRect.anchorMin = new Vector2(0, m_HorizontalBarRect.anchorMin.y);
                m_HorizontalBarRect.anchorMax = new Vector2(1, m_HorizontalBarRect.anchorMax.y);
                m_HorizontalBarRect.anchoredPosition = new Vector2(0, m_HorizontalBarRect.anchoredPosition.y);
                float width = verticalScrollingNeeded ? -(m_VerticalBarWidth + m_VerticalScrollbarSpacing) : 0;
                m_HorizontalBarRect.sizeDelta = new Vector2(width, m_HorizontalBarRect.sizeDelta.y);
            }
            if (m_HorizontalBarExpands && m_VerticalScrollbar)
            {
                m_Tracker.Add(this, m_VerticalBarRect,
                              DrivenTransformProperties.AnchorMinY | DrivenTransformProperties.AnchorMaxY | DrivenTransformProperties.SizeDeltaY |
                                  DrivenTransformProperties.AnchoredPositionY);
                m_VerticalBarRect.anchorMin = new Vector2(m_VerticalBarRect.anchorMin.x, 0);
                m_VerticalBarRect.anchorMax = new Vector2(m_VerticalBarRect.anchorMax.x, 1);
                m_VerticalBarRect.anchoredPosition = new Vector2(m_VerticalBarRect.anchoredPosition.x, 0);
                float height = horizontalScrollingNeeded ? -(m_HorizontalBarHeight + m_HorizontalScrollbarSpacing) : 0;
                m_VerticalBarRect.sizeDelta = new Vector2(m_VerticalBarRect.sizeDelta.x, height);
            }
        }

        private void MarkLayoutDirty()
        {
            if (!IsActive())
                return;
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
        }

        private void MarkLayoutAndCacheDirty()
        {
            if (!IsActive())
                return;
            CanvasRebuildRegistry.QueueLayoutRebuild(this);
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
        }
    }
}
