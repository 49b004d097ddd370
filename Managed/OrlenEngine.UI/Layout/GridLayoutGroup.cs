namespace OrlenEngine.UI
{
    // Children in equal cells, row by row or column by column from a chosen corner.
    [ComponentMenu("Layout/Grid Layout Group", 152)]
    public class GridLayoutGroup : LayoutGroup
    {
        public enum GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 }
        public enum GridAxis { Horizontal = 0, Vertical = 1 }
        public enum GridConstraint { Free = 0, FixedColumns = 1, FixedRows = 2 }

        [SerializeField] protected GridCorner m_StartCorner = GridCorner.UpperLeft;
        [SerializeField] protected GridAxis m_StartAxis = GridAxis.Horizontal;
        [SerializeField] protected Vector2 m_CellSize = new Vector2(100f, 100f);
        [SerializeField] protected Vector2 m_Spacing = Vector2.zero;
        [SerializeField] protected GridConstraint m_Constraint = GridConstraint.Free;
        [SerializeField] protected int m_ConstraintCount = 2;

        protected GridLayoutGroup() { }

        public GridCorner startCorner { get { return m_StartCorner; } set { SetLayoutProperty(ref m_StartCorner, value); } }
        public GridAxis startAxis { get { return m_StartAxis; } set { SetLayoutProperty(ref m_StartAxis, value); } }
        public Vector2 cellSize { get { return m_CellSize; } set { SetLayoutProperty(ref m_CellSize, value); } }
        public Vector2 spacing { get { return m_Spacing; } set { SetLayoutProperty(ref m_Spacing, value); } }
        public GridConstraint constraint { get { return m_Constraint; } set { SetLayoutProperty(ref m_Constraint, value); } }
        public int constraintCount { get { return m_ConstraintCount; } set { SetLayoutProperty(ref m_ConstraintCount, Mathf.Max(1, value)); } }

        // A stored count below 1 (from data written elsewhere) counts as 1, so no count divides by 0.
        private int ConstraintCount { get { return m_ConstraintCount < 1 ? 1 : m_ConstraintCount; } }

        // ceil(n / count - 0.001): the small bias keeps whole quotients from rounding up.
        private static int LinesFor(int childCount, int perLine)
        {
            return Mathf.CeilToInt(childCount / (float)perLine - 0.001f);
        }

        // How many cells of the axis fit in the given length; unlimited when cells take no room.
        private int CellsThatFit(int axis, float length)
        {
            float step = m_CellSize[axis] + m_Spacing[axis];
            if (step <= 0f)
                return int.MaxValue;
            float paddingSum = axis == 0 ? padding.horizontal : padding.vertical;
            float fitting = Mathf.Floor((length - paddingSum + m_Spacing[axis] + 0.001f) / step);
            return !(fitting >= 1f) ? 1 : (fitting >= int.MaxValue ? int.MaxValue : (int)fitting);
        }

        public override void ComputeHorizontalSizes()
        {
            base.ComputeHorizontalSizes();
            int n = rectChildren.Count;
            int minColumns;
            int preferredColumns;
            if (m_Constraint == GridConstraint.FixedColumns)
                minColumns = preferredColumns = ConstraintCount;
            else if (m_Constraint == GridConstraint.FixedRows)
                minColumns = preferredColumns = LinesFor(n, ConstraintCount);
            else
            {
                minColumns = 1;
                preferredColumns = Mathf.CeilToInt(Mathf.Sqrt(n));
            }
            float step = m_CellSize.x + m_Spacing.x;
            StoreAxisTotals(padding.horizontal + step * minColumns - m_Spacing.x, padding.horizontal + step * preferredColumns - m_Spacing.x, -1f, 0);
        }

        public override void ComputeVerticalSizes()
        {
            int n = rectChildren.Count;
            int minRows;
            if (m_Constraint == GridConstraint.FixedColumns)
                minRows = LinesFor(n, ConstraintCount);
            else if (m_Constraint == GridConstraint.FixedRows)
                minRows = ConstraintCount;
            else
                minRows = Mathf.CeilToInt(n / (float)CellsThatFit(0, rectTransform.rect.width));
            float space = padding.vertical + (m_CellSize.y + m_Spacing.y) * minRows - m_Spacing.y;
            StoreAxisTotals(space, space, -1f, 1);
        }

        public override void ApplyHorizontalLayout() { PlaceCellsAlongAxis(0); }
        public override void ApplyVerticalLayout() { PlaceCellsAlongAxis(1); }

        // The horizontal pass sets sizes only; the vertical one places every cell on both axes
        // (positions do not change the children's own layout).
        private void PlaceCellsAlongAxis(int axis)
        {
            if (axis == 0)
            {
                for (int i = 0; i < rectChildren.Count; i++)
                {
                    RectTransform child = rectChildren[i];
                    m_Tracker.Add(this, child, DrivenTransformProperties.Anchors | DrivenTransformProperties.AnchoredPosition | DrivenTransformProperties.SizeDelta);
                    child.anchorMin = Vector2.up;
                    child.anchorMax = Vector2.up;
                    child.sizeDelta = m_CellSize;
                }
                return;
            }

            Vector2 size = rectTransform.rect.size;
            int n = rectChildren.Count;
            int cellCountX;
            int cellCountY;
            if (m_Constraint == GridConstraint.FixedColumns)
            {
                cellCountX = ConstraintCount;
                cellCountY = LinesFor(n, cellCountX);
            }
            else if (m_Constraint == GridConstraint.FixedRows)
            {
                cellCountY = ConstraintCount;
                cellCountX = LinesFor(n, cellCountY);
            }
            else
            {
                cellCountX = CellsThatFit(0, size.x);
                cellCountY = CellsThatFit(1, size.y);
            }

            int cornerX = (int)m_StartCorner % 2;
            int cornerY = (int)m_StartCorner / 2;

            // A fixed count far above the number of children leaves no whole line: one cell per
            // line then, rather than dividing by 0.
            int perLine;
            int actualX;
            int actualY;
            if (m_StartAxis == GridAxis.Horizontal)
            {
                perLine = Mathf.Max(1, cellCountX);
                actualX = Mathf.Clamp(cellCountX, 1, n);
                actualY = Mathf.Clamp(cellCountY, 1, Mathf.CeilToInt(n / (float)perLine));
            }
            else
            {
                perLine = Mathf.Max(1, cellCountY);
                actualY = Mathf.Clamp(cellCountY, 1, n);
                actualX = Mathf.Clamp(cellCountX, 1, Mathf.CeilToInt(n / (float)perLine));
            }

            Vector2 required = new Vector2(actualX * m_CellSize.x + (actualX - 1) * m_Spacing.x, actualY * m_CellSize.y + (actualY - 1) * m_Spacing.y);
            Vector2 start = new Vector2(StartOffset(0, required.x), StartOffset(1, required.y));
            for (int i = 0; i < n; i++)
            {
                int px;
                int py;
                if (m_StartAxis == GridAxis.Horizontal)
                {
                    px = i % perLine;
                    py = i / perLine;
                }
                else
                {
                    px = i / perLine;
                    py = i % perLine;
                }
                if (cornerX == 1)
                    px = actualX - 1 - px;
                if (cornerY == 1)
                    py = actualY - 1 - py;
                PlaceChildAlongAxis(rectChildren[i], 0, start.x + (m_CellSize.x + m_Spacing.x) * px, m_CellSize.x);
                PlaceChildAlongAxis(rectChildren[i], 1, start.y + (m_CellSize.y + m_Spacing.y) * py, m_CellSize.y);
            }
        }
    }
}
