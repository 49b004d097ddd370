namespace OrlenEngine.UI
{
    // Overrides the sizes the other components of its object report (its priority is above theirs)
    // and can take its object out of the parent group's layout.
    [ComponentMenu("Layout/Layout Element", 140)]
    [NeedsComponents(typeof(RectTransform))]
    public class LayoutElement : UIComponentBase, ILayoutSizeSource, ILayoutExclusion
    {
        [SerializeField] private bool m_IgnoreLayout = false;
        [SerializeField] private float m_MinWidth = -1f;
        [SerializeField] private float m_MinHeight = -1f;
        [SerializeField] private float m_PreferredWidth = -1f;
        [SerializeField] private float m_PreferredHeight = -1f;
        [SerializeField] private float m_FlexibleWidth = -1f;
        [SerializeField] private float m_FlexibleHeight = -1f;

        protected LayoutElement() { }

        public virtual bool ignoreLayout { get { return m_IgnoreLayout; } set { if (ValueSetters.SetValueIfChanged(ref m_IgnoreLayout, value)) MarkLayoutDirty(); } }
        public virtual float minWidth { get { return m_MinWidth; } set { if (ValueSetters.SetValueIfChanged(ref m_MinWidth, value)) MarkLayoutDirty(); } }
        public virtual float minHeight { get { return m_MinHeight; } set { if (ValueSetters.SetValueIfChanged(ref m_MinHeight, value)) MarkLayoutDirty(); } }
        public virtual float preferredWidth { get { return m_PreferredWidth; } set { if (ValueSetters.SetValueIfChanged(ref m_PreferredWidth, value)) MarkLayoutDirty(); } }
        public virtual float preferredHeight { get { return m_PreferredHeight; } set { if (ValueSetters.SetValueIfChanged(ref m_PreferredHeight, value)) MarkLayoutDirty(); } }
        public virtual float flexibleWidth { get { return m_FlexibleWidth; } set { if (ValueSetters.SetValueIfChanged(ref m_FlexibleWidth, value)) MarkLayoutDirty(); } }
        public virtual float flexibleHeight { get { return m_FlexibleHeight; } set { if (ValueSetters.SetValueIfChanged(ref m_FlexibleHeight, value)) MarkLayoutDirty(); } }

        public virtual int layoutPriority { get { return 1; } }

        public virtual void ComputeHorizontalSizes() { }
        public virtual void ComputeVerticalSizes() { }

        protected void MarkLayoutDirty()
        {
            if (!IsActive())
                return;
            LayoutRootRebuild.RequestLayoutRebuild(transform as RectTransform);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            MarkLayoutDirty();
        }

        // Already inactive here, so the rebuild is asked for directly: the sizes of the object's
        // other sources apply again.
        protected override void OnDisable()
        {
            LayoutRootRebuild.RequestLayoutRebuild(transform as RectTransform);
            base.OnDisable();
        }

        protected override void OnTransformParentChanged() { MarkLayoutDirty(); }
        protected override void OnBeforeTransformParentChanged() { MarkLayoutDirty(); }
        protected override void OnDidApplyAnimationProperties() { MarkLayoutDirty(); }
    }
}
