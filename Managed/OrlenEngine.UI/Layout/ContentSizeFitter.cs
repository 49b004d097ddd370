namespace OrlenEngine.UI
{
    // Sizes its own rect transform to the minimum or preferred size the size sources on its object
    // report (a text, a layout group), during the layout passes.
    [ComponentMenu("Layout/Content Size Fitter", 141)]
    [NeedsComponents(typeof(RectTransform))]
    public class ContentSizeFitter : UIComponentBase, ILayoutSelfDriver
    {
        public enum SizeFitMode { None = 0, UseMinSize = 1, UsePreferredSize = 2 }

        [SerializeField] protected SizeFitMode m_HorizontalFit = SizeFitMode.None;
        [SerializeField] protected SizeFitMode m_VerticalFit = SizeFitMode.None;

        private RectTransform m_CachedRectTransform;
        private LayoutDriveTracker m_Tracker;

        protected ContentSizeFitter() { }

        public SizeFitMode horizontalFit { get { return m_HorizontalFit; } set { if (ValueSetters.SetValueIfChanged(ref m_HorizontalFit, value)) MarkLayoutDirty(); } }
        public SizeFitMode verticalFit { get { return m_VerticalFit; } set { if (ValueSetters.SetValueIfChanged(ref m_VerticalFit, value)) MarkLayoutDirty(); } }

        private RectTransform rectTransform
        {
            get
            {
                if (ReferenceEquals(m_CachedRectTransform, null))
                    m_CachedRectTransform = GetComponent<RectTransform>();
                return m_CachedRectTransform;
            }
        }

        public virtual void ApplyHorizontalLayout()
        {
            m_Tracker.Clear();
            FitAlongAxis(0);
        }

        public virtual void ApplyVerticalLayout() { FitAlongAxis(1); }

        // The sizes are this rebuild's: every compute pass of an axis runs before its apply pass.
        private void FitAlongAxis(int axis)
        {
            SizeFitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
            if (fit == SizeFitMode.None)
                return;
            m_Tracker.Add(this, rectTransform, axis == 0 ? DrivenTransformProperties.SizeDeltaX : DrivenTransformProperties.SizeDeltaY);
            float size = fit == SizeFitMode.UseMinSize ? LayoutSizeQuery.GetMinSize(rectTransform, axis) : LayoutSizeQuery.GetPreferredSize(rectTransform, axis);
            rectTransform.SetSizeAlongAxis((RectTransform.Axis)axis, size);
        }

        protected void MarkLayoutDirty()
        {
            if (!IsActive())
                return;
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            MarkLayoutDirty();
        }

        protected override void OnDisable()
        {
            m_Tracker.Clear();
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
            base.OnDisable();
        }

        protected override void OnRectTransformDimensionsChange() { MarkLayoutDirty(); }
    }
}
