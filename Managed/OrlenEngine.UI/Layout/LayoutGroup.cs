using System.Collections.Generic;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // Arranges the child rect transforms of its own rect transform, and reports the sizes of that
    // content so groups nest and fitters can size them. Axis 0 runs from the left edge, axis 1 from
    // the top edge.
    [NeedsComponents(typeof(RectTransform))]
    public abstract class LayoutGroup : UIComponentBase, ILayoutSizeSource, ILayoutGroupDriver
    {
        [SerializeField] protected RectOffset m_Padding = new RectOffset();
        [FormerlySerializedAs("m_Alignment"), SerializeField] protected TextAnchor m_ChildAlignment = TextAnchor.UpperLeft;

        private RectTransform m_CachedRectTransform;
        protected LayoutDriveTracker m_Tracker;
        private Vector2 m_TotalMinSize = Vector2.zero;
        private Vector2 m_TotalPreferredSize = Vector2.zero;
        private Vector2 m_TotalFlexibleSize = Vector2.zero;
        private readonly List<RectTransform> m_RectChildren = new List<RectTransform>();

        protected LayoutGroup()
        {
            if (m_Padding == null)
                m_Padding = new RectOffset();
        }

        public RectOffset padding { get { return m_Padding; } set { SetLayoutProperty(ref m_Padding, value); } }
        public TextAnchor childAlignment { get { return m_ChildAlignment; } set { SetLayoutProperty(ref m_ChildAlignment, value); } }

        protected RectTransform rectTransform
        {
            get
            {
                if (ReferenceEquals(m_CachedRectTransform, null))
                    m_CachedRectTransform = GetComponent<RectTransform>();
                return m_CachedRectTransform;
            }
        }

        public List<RectTransform> rectChildren { get { return m_RectChildren; } }

        public virtual float minWidth { get { return TotalMinSize(0); } }
        public virtual float preferredWidth { get { return TotalPreferredSize(0); } }
        public virtual float flexibleWidth { get { return TotalFlexibleSize(0); } }
        public virtual float minHeight { get { return TotalMinSize(1); } }
        public virtual float preferredHeight { get { return TotalPreferredSize(1); } }
        public virtual float flexibleHeight { get { return TotalFlexibleSize(1); } }
        public virtual int layoutPriority { get { return 0; } }

        // Collects the children that take part: active, and not excluded by every exclusion
        // component they carry (enabled or not).
        public virtual void ComputeHorizontalSizes()
        {
            m_RectChildren.Clear();
            List<Component> exclusions = ScratchListPool<Component>.Get();
            RectTransform self = rectTransform;
            for (int i = 0; i < self.childCount; i++)
            {
                RectTransform child = self.GetChild(i) as RectTransform;
                if (child == null || !child.gameObject.activeInHierarchy)
                    continue;
                child.GetComponents(typeof(ILayoutExclusion), exclusions);
                if (exclusions.Count == 0)
                {
                    m_RectChildren.Add(child);
                    continue;
                }
                for (int j = 0; j < exclusions.Count; j++)
                {
                    if (!((ILayoutExclusion)exclusions[j]).ignoreLayout)
                    {
                        m_RectChildren.Add(child);
                        break;
                    }
                }
            }
            ScratchListPool<Component>.Release(exclusions);
            m_Tracker.Clear();
        }

        public abstract void ComputeVerticalSizes();
        public abstract void ApplyHorizontalLayout();
        public abstract void ApplyVerticalLayout();

        protected float TotalMinSize(int axis) { return m_TotalMinSize[axis]; }
        protected float TotalPreferredSize(int axis) { return m_TotalPreferredSize[axis]; }
        protected float TotalFlexibleSize(int axis) { return m_TotalFlexibleSize[axis]; }

        protected void StoreAxisTotals(float totalMin, float totalPreferred, float totalFlexible, int axis)
        {
            m_TotalMinSize[axis] = totalMin;
            m_TotalPreferredSize[axis] = totalPreferred;
            m_TotalFlexibleSize[axis] = totalFlexible;
        }

        // 0 aligns to the left or top edge, 0.5 to the middle, 1 to the right or bottom edge.
        protected float AlignmentFactor(int axis)
        {
            int alignment = (int)m_ChildAlignment;
            return axis == 0 ? (alignment % 3) * 0.5f : (alignment / 3) * 0.5f;
        }

        // Where content of the given size starts on the axis: the surplus of the rectangle over the
        // content and padding shared out by the alignment, after the leading padding.
        protected float StartOffset(int axis, float requiredSpaceWithoutPadding)
        {
            float paddingSum = axis == 0 ? padding.horizontal : padding.vertical;
            float available = rectTransform.rect.size[axis];
            float surplus = available - (paddingSum + requiredSpaceWithoutPadding);
            return surplus * AlignmentFactor(axis) + (axis == 0 ? padding.left : padding.top);
        }

        // Anchors the child to the group's left (axis 0) or top (axis 1) edge, pos from it and
        // size long.
        protected void PlaceChildAlongAxis(RectTransform child, int axis, float pos, float size)
        {
            if (child == null)
                return;
            m_Tracker.Add(this, child, DrivenTransformProperties.Anchors | DrivenTransformProperties.AnchoredPosition | DrivenTransformProperties.SizeDelta);
            child.SetInsetAndSizeFromEdge(axis == 0 ? RectTransform.Edge.Left : RectTransform.Edge.Top, pos, size);
        }

        // True when no parent group takes this group into its own layout.
        protected bool IsRootGroup()
        {
            Transform parent = transform.parent;
            if (parent == null)
                return true;
            return parent.GetComponent(typeof(ILayoutGroupDriver)) == null;
        }

        protected void MarkLayoutDirty()
        {
            if (!IsActive())
                return;
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
        }

        protected void SetLayoutProperty<T>(ref T currentValue, T newValue)
        {
            if (currentValue == null ? newValue == null : currentValue.Equals(newValue))
                return;
            currentValue = newValue;
            MarkLayoutDirty();
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            MarkLayoutDirty();
        }

        protected override void OnDisable()
        {
            m_Tracker.Clear();
            LayoutRootChains.NoteGroupLeaving(rectTransform, false);
            LayoutRootRebuild.RequestLayoutRebuild(rectTransform);
            base.OnDisable();
        }

        protected override void OnDidApplyAnimationProperties() { MarkLayoutDirty(); }

        // Sent to the whole subtree that moves, before it does.
        protected override void OnBeforeTransformParentChanged()
        {
            base.OnBeforeTransformParentChanged();
            LayoutRootChains.NoteGroupLeaving(rectTransform, true);
        }

        protected virtual void OnTransformChildrenChanged() { MarkLayoutDirty(); }

        protected override void OnRectTransformDimensionsChange()
        {
            base.OnRectTransformDimensionsChange();
            if (IsRootGroup())
                MarkLayoutDirty();
        }
    }
}
