namespace OrlenEngine.UI
{
    // Keeps its rect transform at a width-to-height ratio, deriving one side from the other or
    // fitting inside or covering the parent. It applies at once on every change, not in the
    // layout passes.
    [ComponentMenu("Layout/Aspect Ratio Fitter", 142)]
    [NeedsComponents(typeof(RectTransform))]
    public class AspectRatioFitter : UIComponentBase, ILayoutSelfDriver
    {
        public enum AspectFitMode { None = 0, HeightFromWidth = 1, WidthFromHeight = 2, FitInsideParent = 3, CoverParent = 4 }

        [SerializeField] private AspectFitMode m_AspectMode = AspectFitMode.None;
        [SerializeField] private float m_AspectRatio = 1f;

        private RectTransform m_CachedRectTransform;
        private LayoutDriveTracker m_Tracker;

        protected AspectRatioFitter() { }

        public AspectFitMode aspectMode { get { return m_AspectMode; } set { if (ValueSetters.SetValueIfChanged(ref m_AspectMode, value)) MarkAspectDirty(); } }

        // A ratio of 0 (or one that is not a number) has no rectangle; the previous ratio stays.
        public float aspectRatio
        {
            get { return m_AspectRatio; }
            set
            {
                if (value == 0f || float.IsNaN(value))
                    return;
                if (ValueSetters.SetValueIfChanged(ref m_AspectRatio, value))
                    MarkAspectDirty();
            }
        }

        private RectTransform rectTransform
        {
            get
            {
                if (ReferenceEquals(m_CachedRectTransform, null))
                    m_CachedRectTransform = GetComponent<RectTransform>();
                return m_CachedRectTransform;
            }
        }

        public virtual void ApplyHorizontalLayout() { }
        public virtual void ApplyVerticalLayout() { }

        protected void MarkAspectDirty()
        {
            if (!IsActive())
                return;
            ApplyAspect();
        }

        private void ApplyAspect()
        {
            if (!IsActive())
                return;
            m_Tracker.Clear();
            // Stored data can hold a ratio of 0, which has no rectangle: the rectangle stays as it is.
            float ratio = m_AspectRatio;
            if (ratio == 0f || float.IsNaN(ratio))
                return;
            RectTransform rect = rectTransform;
            switch (m_AspectMode)
            {
                case AspectFitMode.HeightFromWidth:
                    m_Tracker.Add(this, rect, DrivenTransformProperties.SizeDeltaY);
                    rect.SetSizeAlongAxis(RectTransform.Axis.Vertical, rect.rect.width / ratio);
                    break;
                case AspectFitMode.WidthFromHeight:
                    m_Tracker.Add(this, rect, DrivenTransformProperties.SizeDeltaX);
                    rect.SetSizeAlongAxis(RectTransform.Axis.Horizontal, rect.rect.height * ratio);
                    break;
                case AspectFitMode.FitInsideParent:
                case AspectFitMode.CoverParent:
                {
                    m_Tracker.Add(this, rect, DrivenTransformProperties.Anchors | DrivenTransformProperties.AnchoredPosition | DrivenTransformProperties.SizeDelta);
                    rect.anchorMin = Vector2.zero;
                    rect.anchorMax = Vector2.one;
                    rect.anchoredPosition = Vector2.zero;
                    Vector2 parentSize = ParentSize();
                    Vector2 delta = Vector2.zero;
                    if ((parentSize.y * ratio < parentSize.x) != (m_AspectMode == AspectFitMode.FitInsideParent))
                        delta.y = SizeDeltaForSize(parentSize.x / ratio, 1);
                    else
                        delta.x = SizeDeltaForSize(parentSize.y * ratio, 0);
                    rect.sizeDelta = delta;
                    break;
                }
            }
        }

        private Vector2 ParentSize()
        {
            RectTransform parent = rectTransform.parent as RectTransform;
            return parent == null ? Vector2.zero : parent.rect.size;
        }

        private float SizeDeltaForSize(float size, int axis)
        {
            return size - ParentSize()[axis] * (rectTransform.anchorMax[axis] - rectTransform.anchorMin[axis]);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            MarkAspectDirty();
        }

        protected override void OnDisable()
        {
            m_Tracker.Clear();
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
            base.OnDisable();
        }

        protected override void OnRectTransformDimensionsChange() { ApplyAspect(); }
    }
}
