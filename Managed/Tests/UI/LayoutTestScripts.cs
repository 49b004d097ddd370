// Case tables of the layout: the size queries, the linear and grid groups and the two fitters,
// run by UIEventSystemTests: each returns its failed cases, one a line.
using System;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    // Reports the sizes and priority a case sets.
    public class FixedSizeSource : MonoBehaviour, ILayoutSizeSource
    {
        public float min = -1;
        public float preferred = -1;
        public float flexible = -1;
        public int priority;

        public void ComputeHorizontalSizes() { }
        public void ComputeVerticalSizes() { }
        public float minWidth { get { return min; } }
        public float preferredWidth { get { return preferred; } }
        public float flexibleWidth { get { return flexible; } }
        public float minHeight { get { return min; } }
        public float preferredHeight { get { return preferred; } }
        public float flexibleHeight { get { return flexible; } }
        public int layoutPriority { get { return priority; } }
    }

    // An aspect fitter that leaves its own rectangle changes alone, so a case can see whether a
    // property change re-applied the rule.
    public class QuietAspectFitter : AspectRatioFitter
    {
        protected override void OnRectTransformDimensionsChange() { }
    }

    public static class LayoutPlacement
    {
        // The child's left edge and width inside its parent, as the group placed it from the left.
        public static string Horizontal(RectTransform child)
        {
            float left = child.anchoredPosition.x - child.rect.width * child.pivot.x;
            return Round(left) + "+" + Round(child.rect.width);
        }

        // The child's distance from the parent's top edge and its height.
        public static string Vertical(RectTransform child)
        {
            float top = -(child.anchoredPosition.y + child.rect.height * (1 - child.pivot.y));
            return Round(top) + "+" + Round(child.rect.height);
        }

        public static string Row(RectTransform group)
        {
            string[] parts = new string[group.childCount];
            for (int i = 0; i < group.childCount; i++)
                parts[i] = Horizontal((RectTransform)group.GetChild(i));
            return string.Join(" ", parts);
        }

        public static string Round(float value) { return Math.Round(value, 2, MidpointRounding.AwayFromZero).ToString(System.Globalization.CultureInfo.InvariantCulture); }

        // A child whose layout element reports the given sizes.
        public static LayoutElement Child(TestScene scene, string name, Transform parent, float min, float preferred, float flexible)
        {
            LayoutElement element = scene.MakeRect(name, parent, new Vector2(10, 10)).gameObject.AddComponent<LayoutElement>();
            element.minWidth = min;
            element.minHeight = min;
            element.preferredWidth = preferred;
            element.preferredHeight = preferred;
            element.flexibleWidth = flexible;
            element.flexibleHeight = flexible;
            return element;
        }
    }

    public static class LayoutSizeCases
    {
        public static string TheHighestPriorityWinsThenTheLargestValue()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform rect = scene.MakeRect("Sized", null, new Vector2(10, 10));
                FixedSizeSource image = rect.gameObject.AddComponent<FixedSizeSource>();
                image.preferred = 120;
                LayoutElement element = rect.gameObject.AddComponent<LayoutElement>();
                element.preferredWidth = 50;
                c.Same(50f, LayoutSizeQuery.GetPreferredWidth(rect), "the element's priority 1 beats 0");
                element.enabled = false;
                c.Same(120f, LayoutSizeQuery.GetPreferredWidth(rect), "a disabled element is no source");
                element.enabled = true;
                element.preferredWidth = -1;
                c.Same(120f, LayoutSizeQuery.GetPreferredWidth(rect), "negative values do not count");

                FixedSizeSource second = rect.gameObject.AddComponent<FixedSizeSource>();
                image.preferred = 30;
                second.preferred = 80;
                c.Same(80f, LayoutSizeQuery.GetPreferredWidth(rect), "equal priorities: the larger value");
                second.preferred = 30;
                ILayoutSizeSource source;
                LayoutSizeQuery.ResolveLayoutProperty(rect, s => s.preferredWidth, 0, out source);
                c.True(ReferenceEquals(source, image), "equal values: the earlier component stays the source");

                image.min = 40;
                image.preferred = 10;
                second.preferred = -1;
                c.Same(40f, LayoutSizeQuery.GetPreferredWidth(rect), "the preferred size is never below the minimum");
                c.Same(40f, LayoutSizeQuery.GetMinSize(rect, 0), "the minimum by axis");
                c.Same(2f, LayoutSizeQuery.ResolveLayoutProperty(rect, s => s.flexibleWidth < 0 ? 2 : s.flexibleWidth, 5),
                       "the first counted value replaces the default even when smaller");

                RectTransform empty = scene.MakeRect("Empty", null, new Vector2(10, 10));
                c.Same("0 0 0", LayoutSizeQuery.GetMinHeight(empty) + " " + LayoutSizeQuery.GetPreferredHeight(empty) + " " + LayoutSizeQuery.GetFlexibleHeight(empty),
                       "no sources: all sizes 0");
                c.Same(0f, LayoutSizeQuery.GetPreferredWidth(null), "no rect transform: 0");
            }
            return c.Report();
        }

        // Changing a layout element, or switching it off, lays out the group it sits in again.
        public static string ElementChangesRelayTheirGroup()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(300, 100));
                RectTransform row = scene.MakeRect("Row", canvas.transform, new Vector2(300, 100));
                HorizontalLayoutGroup group = row.gameObject.AddComponent<HorizontalLayoutGroup>();
                group.expandChildWidth = false;
                LayoutElement first = LayoutPlacement.Child(scene, "A", row, 50, 80, 0);
                LayoutPlacement.Child(scene, "B", row, 50, 80, 0);
                UIScene.Settle();
                c.Same("0+80 80+80", LayoutPlacement.Row(row), "placed by the canvas update");
                first.preferredWidth = 100;
                UIScene.Settle();
                c.Same("0+100 100+80", LayoutPlacement.Row(row), "a changed size relays the row");
                first.enabled = false;
                UIScene.Settle();
                c.Same("0+0 0+80", LayoutPlacement.Row(row), "a switched-off element leaves its object without sizes");
            }
            return c.Report();
        }
    }

    public static class LayoutGroupCases
    {
        private static HorizontalLayoutGroup Row(TestScene scene, float width, out RectTransform rect)
        {
            rect = scene.MakeRect("Row", null, new Vector2(width, 100));
            HorizontalLayoutGroup group = rect.gameObject.AddComponent<HorizontalLayoutGroup>();
            group.padding.left = 10;
            group.padding.right = 10;
            group.spacing = 5;
            group.expandChildWidth = false;
            group.expandChildHeight = false;
            for (int i = 0; i < 3; i++)
                LayoutPlacement.Child(scene, "C" + i, rect, 50, 80, 0);
            return group;
        }

        public static string LinearGroupsShareShortfallAndSurplus()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform rect;
                HorizontalLayoutGroup group = Row(scene, 300, out rect);
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same("180 270 0", group.minWidth + " " + group.preferredWidth + " " + group.flexibleWidth, "totals with padding and spacing");
                c.Same("10+80 95+80 180+80", LayoutPlacement.Row(rect), "upper left: preferred widths from the left padding");
                group.childAlignment = TextAnchor.UpperCenter;
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same("25+80 110+80 195+80", LayoutPlacement.Row(rect), "upper centre: half the surplus before the row");

                rect.sizeDelta = new Vector2(200, 100);
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same("10+56.67 71.67+56.67 133.33+56.67", LayoutPlacement.Row(rect), "too narrow: between minimum and preferred, no alignment shift");

                rect.sizeDelta = new Vector2(400, 100);
                group.expandChildWidth = true;
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same("10+123.33 138.33+123.33 266.67+123.33", LayoutPlacement.Row(rect), "wider with expansion: the surplus by flexible weight");
                c.Same("0+80", LayoutPlacement.Vertical((RectTransform)rect.GetChild(0)), "across: the preferred height from the top");

                LayoutElement ignored = LayoutPlacement.Child(scene, "Ignored", rect, 50, 80, 0);
                ignored.ignoreLayout = true;
                ignored.enabled = false;
                RectTransform inactive = LayoutPlacement.Child(scene, "Inactive", rect, 50, 80, 0).GetComponent<RectTransform>();
                inactive.gameObject.SetActive(false);
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same(3, group.rectChildren.Count, "an ignored child (even with its element off) and an inactive one take no part");
                c.Same("-5+10", LayoutPlacement.Horizontal((RectTransform)ignored.transform), "the ignored child is left where it was");
            }
            return c.Report();
        }

        public static string TheCrossAxisTakesTheInnerSizeWithinMinimumAndMaximum()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform column = scene.MakeRect("Column", null, new Vector2(100, 300));
                VerticalLayoutGroup group = column.gameObject.AddComponent<VerticalLayoutGroup>();
                group.expandChildWidth = false;
                group.expandChildHeight = false;
                LayoutElement child = LayoutPlacement.Child(scene, "Child", column, 50, 80, 0);
                RectTransform childRect = (RectTransform)child.transform;
                string[] cases = { "100 0 0+80", "30 0 0+50", "100 1 0+100" };
                foreach (string line in cases)
                {
                    string[] f = line.Split(' ');
                    column.sizeDelta = new Vector2(float.Parse(f[0]), 300);
                    child.flexibleWidth = float.Parse(f[1]);
                    LayoutRootRebuild.RebuildLayoutNow(column);
                    c.Same(f[2], LayoutPlacement.Horizontal(childRect), "inner width " + f[0] + ", flexible " + f[1]);
                }
                child.flexibleWidth = 0;
                group.expandChildWidth = true;
                LayoutRootRebuild.RebuildLayoutNow(column);
                c.Same("0+100", LayoutPlacement.Horizontal(childRect), "the width expand flag counts as flexible 1");
                c.Same("0+80", LayoutPlacement.Vertical(childRect), "along the column: the preferred height from the top");
            }
            return c.Report();
        }

        private static GridLayoutGroup Grid(TestScene scene, int children, float width, out RectTransform rect)
        {
            rect = scene.MakeRect("Grid", null, new Vector2(width, 400));
            GridLayoutGroup grid = rect.gameObject.AddComponent<GridLayoutGroup>();
            for (int i = 0; i < children; i++)
                scene.MakeRect("Cell" + i, rect, new Vector2(10, 10));
            return grid;
        }

        public static string GridsCountCellsAndPlaceThemFromTheStartCorner()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform rect;
                GridLayoutGroup grid = Grid(scene, 7, 250, out rect);
                grid.padding.top = 5;
                grid.padding.bottom = 5;
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same("100 300 410", grid.minWidth + " " + grid.preferredWidth + " " + grid.minHeight,
                       "free: one column at least, ceil(sqrt 7) preferred, 2 columns fit so 4 rows plus padding");
                c.Same("0+100 100+100 0+100", LayoutPlacement.Horizontal((RectTransform)rect.GetChild(0)) + " " +
                       LayoutPlacement.Horizontal((RectTransform)rect.GetChild(1)) + " " + LayoutPlacement.Horizontal((RectTransform)rect.GetChild(2)),
                       "rows first: the third cell starts the second row");
                c.Same("305+100", LayoutPlacement.Vertical((RectTransform)rect.GetChild(6)), "the seventh cell in the fourth row");

                grid.constraint = GridLayoutGroup.GridConstraint.FixedRows;
                grid.constraintCount = 3;
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same(300f, grid.minWidth, "three fixed rows of 7: ceil(7/3 - 0.001) = 3 columns");
                DetachFromGrid(rect.GetChild(6).gameObject);
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same(200f, grid.minWidth, "of 6: exactly 2 columns");

                grid.constraintCount = 0;
                c.Same(1, grid.constraintCount, "a constraint count of 0 stores 1");
            }
            using (TestScene scene = new TestScene())
            {
                RectTransform rect;
                GridLayoutGroup grid = Grid(scene, 3, 300, out rect);
                grid.startCorner = GridLayoutGroup.GridCorner.LowerRight;
                rect.sizeDelta = new Vector2(300, 200);
                LayoutRootRebuild.RebuildLayoutNow(rect);
                c.Same("200+100 100+100 0+100", LayoutPlacement.Row(rect), "from the lower right: the first cell rightmost, the next to its left");
                c.Same("0+100", LayoutPlacement.Vertical((RectTransform)rect.GetChild(0)), "one used row, aligned to the top");
            }
            return c.Report();
        }

        // Fixed counts far above the number of children, and cells that take no room, place every
        // child at finite positions instead of dividing by zero.
        public static string DegenerateGridsStillPlaceEveryChild()
        {
            Checks c = new Checks();
            string[] cases = { "1 5000 1 100", "1 5000 2 100", "0 5000 2 100", "1 0 0 -10", "1 0 1 0" };
            foreach (string line in cases)
            {
                using (TestScene scene = new TestScene())
                {
                    string[] f = line.Split(' ');
                    RectTransform rect;
                    GridLayoutGroup grid = Grid(scene, 3, 300, out rect);
                    grid.startAxis = (GridLayoutGroup.GridAxis)int.Parse(f[0]);
                    grid.constraintCount = int.Parse(f[1]);
                    grid.constraint = (GridLayoutGroup.GridConstraint)int.Parse(f[2]);
                    grid.cellSize = new Vector2(float.Parse(f[3]), float.Parse(f[3]));
                    string thrown = UIScene.Thrown(() => LayoutRootRebuild.RebuildLayoutNow(rect));
                    c.Same("nothing", thrown, "no fault for " + line);
                    bool finite = true;
                    for (int i = 0; i < rect.childCount; i++)
                    {
                        Vector2 p = ((RectTransform)rect.GetChild(i)).anchoredPosition;
                        finite &= !float.IsNaN(p.x) && !float.IsInfinity(p.x) && !float.IsNaN(p.y) && !float.IsInfinity(p.y);
                    }
                    c.True(finite, "finite positions for " + line);
                    c.True(!float.IsNaN(grid.minHeight) && !float.IsInfinity(grid.minHeight), "a finite height for " + line);
                }
            }
            return c.Report();
        }

        private static void DetachFromGrid(GameObject gameObject)
        {
            gameObject.transform.SetParent(null, false);
            gameObject.SetActive(false);
        }
    }

    public static class LayoutFitterCases
    {
        public static string ContentFittersTakeTheirObjectsSizes()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
                RectTransform column = scene.MakeRect("Column", canvas.transform, new Vector2(100, 10));
                VerticalLayoutGroup group = column.gameObject.AddComponent<VerticalLayoutGroup>();
                group.padding.top = 7;
                group.padding.bottom = 3;
                group.spacing = 4;
                LayoutPlacement.Child(scene, "A", column, 20, 30, 0);
                LayoutPlacement.Child(scene, "B", column, 20, 40, 0);
                ContentSizeFitter fitter = column.gameObject.AddComponent<ContentSizeFitter>();
                fitter.verticalFit = ContentSizeFitter.SizeFitMode.UsePreferredSize;
                fitter.horizontalFit = ContentSizeFitter.SizeFitMode.UseMinSize;
                UIScene.Settle();
                c.Same(84f, column.rect.height, "the group's preferred height: 7 + 30 + 4 + 40 + 3");
                c.Same(20f, column.rect.width, "the group's minimum width");
                c.Same("7+30 41+40", LayoutPlacement.Vertical((RectTransform)column.GetChild(0)) + " " + LayoutPlacement.Vertical((RectTransform)column.GetChild(1)),
                       "the group lays out in the height the fitter gave it");

                RectTransform plain = scene.MakeRect("Plain", canvas.transform, new Vector2(50, 50));
                ContentSizeFitter bare = plain.gameObject.AddComponent<ContentSizeFitter>();
                bare.horizontalFit = ContentSizeFitter.SizeFitMode.UseMinSize;
                UIScene.Settle();
                c.Same("0 50", plain.rect.width + " " + plain.rect.height, "no sources: width 0; the unfitted height stays");
            }
            return c.Report();
        }

        public static string AspectFittersKeepTheRatio()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectTransform parent = scene.MakeRect("Parent", null, new Vector2(400, 100));
                RectTransform rect = scene.MakeRect("Fitted", parent, new Vector2(100, 30));
                AspectRatioFitter fitter = rect.gameObject.AddComponent<AspectRatioFitter>();
                c.Same("100 30", rect.rect.width + " " + rect.rect.height, "mode None keeps the rectangle");
                fitter.aspectRatio = 0.5f;
                fitter.aspectMode = AspectRatioFitter.AspectFitMode.HeightFromWidth;
                c.Same(200f, rect.rect.height, "height from width 100 at 0.5");
                fitter.aspectMode = AspectRatioFitter.AspectFitMode.WidthFromHeight;
                fitter.aspectRatio = 2;
                c.Same(400f, rect.rect.width, "width from height 200 at 2");

                fitter.aspectMode = AspectRatioFitter.AspectFitMode.FitInsideParent;
                c.Same("200 100", rect.rect.width + " " + rect.rect.height, "inside a 400 x 100 parent at 2");
                c.Same("-200 0", rect.sizeDelta.x + " " + rect.sizeDelta.y, "by the size delta under stretched anchors");
                c.Same("0 0", rect.anchoredPosition.x + " " + rect.anchoredPosition.y, "centred on the parent");
                fitter.aspectMode = AspectRatioFitter.AspectFitMode.CoverParent;
                c.Same("400 200", rect.rect.width + " " + rect.rect.height, "covering it");
                c.Same("0 100", rect.sizeDelta.x + " " + rect.sizeDelta.y, "covering by the size delta");

                fitter.aspectRatio = 0;
                c.Same(2f, fitter.aspectRatio, "a ratio of 0 keeps the previous one");
            }
            using (TestScene scene = new TestScene())
            {
                RectTransform rect = scene.MakeRect("Fitted", null, new Vector2(100, 30));
                QuietAspectFitter fitter = rect.gameObject.AddComponent<QuietAspectFitter>();
                fitter.aspectRatio = 0.5f;
                fitter.aspectMode = AspectRatioFitter.AspectFitMode.HeightFromWidth;
                rect.sizeDelta = new Vector2(100, 30);
                fitter.aspectRatio = 0.5f;
                c.Same(30f, rect.rect.height, "the same ratio again re-applies nothing");
                fitter.aspectRatio = 0.25f;
                c.Same(400f, rect.rect.height, "a new ratio applies at once");
            }
            return c.Report();
        }
    }
}
