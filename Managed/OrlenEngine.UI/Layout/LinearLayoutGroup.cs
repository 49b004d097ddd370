namespace OrlenEngine.UI
{
    // Children in one line along the main axis: a group smaller than its preferred size shares the
    // shortfall between the children's minimum and preferred sizes, a larger one hands the surplus
    // out by flexible weights, and without flexible children the line is aligned.
    public abstract class LinearLayoutGroup : LayoutGroup
    {
        [SerializeField] protected float m_Spacing = 0f;
        [SerializeField] protected bool m_ExpandChildWidth = true;
        [SerializeField] protected bool m_ExpandChildHeight = true;

        public float spacing { get { return m_Spacing; } set { SetLayoutProperty(ref m_Spacing, value); } }
        public bool expandChildWidth { get { return m_ExpandChildWidth; } set { SetLayoutProperty(ref m_ExpandChildWidth, value); } }
        public bool expandChildHeight { get { return m_ExpandChildHeight; } set { SetLayoutProperty(ref m_ExpandChildHeight, value); } }

        private float AxisPadding(int axis) { return axis == 0 ? padding.horizontal : padding.vertical; }

        // The child's three sizes on the axis, its flexible size at least 1 when the axis expands.
        private void ChildSizes(RectTransform child, int axis, out float min, out float preferred, out float flexible)
        {
            LayoutSizeQuery.GetAxisSizes(child, axis, out min, out preferred, out flexible);
            bool expand = axis == 0 ? m_ExpandChildWidth : m_ExpandChildHeight;
            if (expand)
                flexible = Mathf.Max(flexible, 1f);
        }

        protected void ComputeAlongAxis(int axis, bool isVertical)
        {
            float pad = AxisPadding(axis);
            float totalMin = pad;
            float totalPreferred = pad;
            float totalFlexible = 0f;
            bool alongOther = isVertical != (axis == 1);
            for (int i = 0; i < rectChildren.Count; i++)
            {
                RectTransform child = rectChildren[i];
                float min, preferred, flexible;
                ChildSizes(child, axis, out min, out preferred, out flexible);
                if (alongOther)
                {
                    totalMin = Mathf.Max(min + pad, totalMin);
                    totalPreferred = Mathf.Max(preferred + pad, totalPreferred);
                    totalFlexible = Mathf.Max(flexible, totalFlexible);
                }
                else
                {
                    totalMin += min + m_Spacing;
                    totalPreferred += preferred + m_Spacing;
                    totalFlexible += flexible;
                }
            }
            if (!alongOther && rectChildren.Count > 0)
            {
                totalMin -= m_Spacing;
                totalPreferred -= m_Spacing;
            }
            totalPreferred = Mathf.Max(totalMin, totalPreferred);
            StoreAxisTotals(totalMin, totalPreferred, totalFlexible, axis);
        }

        protected void PlaceChildrenAlongAxis(int axis, bool isVertical)
        {
            float size = rectTransform.rect.size[axis];
            bool alongOther = isVertical != (axis == 1);
            if (alongOther)
            {
                float inner = size - AxisPadding(axis);
                for (int i = 0; i < rectChildren.Count; i++)
                {
                    RectTransform child = rectChildren[i];
                    float min, preferred, flexible;
                    ChildSizes(child, axis, out min, out preferred, out flexible);
                    float maxSize = flexible > 0f ? size : preferred;
                    // The minimum is tested first, so it wins over a smaller maximum.
                    float required = inner < min ? min : (inner > maxSize ? maxSize : inner);
                    PlaceChildAlongAxis(child, axis, StartOffset(axis, required), required);
                }
                return;
            }

            float pos = axis == 0 ? padding.left : padding.top;
            float totalMin = TotalMinSize(axis);
            float totalPreferred = TotalPreferredSize(axis);
            float totalFlexible = TotalFlexibleSize(axis);
            if (totalFlexible == 0f && totalPreferred < size)
                pos = StartOffset(axis, totalPreferred - AxisPadding(axis));
            float t = totalMin == totalPreferred ? 0f : Mathf.Clamp01((size - totalMin) / (totalPreferred - totalMin));
            float k = 0f;
            if (size > totalPreferred && totalFlexible > 0f)
                k = (size - totalPreferred) / totalFlexible;
            for (int i = 0; i < rectChildren.Count; i++)
            {
                RectTransform child = rectChildren[i];
                float min, preferred, flexible;
                ChildSizes(child, axis, out min, out preferred, out flexible);
                float childSize = Mathf.Lerp(min, preferred, t) + flexible * k;
                PlaceChildAlongAxis(child, axis, pos, childSize);
                pos += childSize + m_Spacing;
            }
        }
    }
}
