using System;
using System.Collections.Generic;

namespace OrlenEngine
{
    // A size request of a script for an automatically laid-out element.
    public sealed class GUILayoutOption
    {
        internal enum Type
        {
            fixedWidth = 0, fixedHeight = 1, minWidth = 2, maxWidth = 3, minHeight = 4, maxHeight = 5,
            stretchWidth = 6, stretchHeight = 7, alignStart = 8, alignMiddle = 9, alignEnd = 10,
            alignJustify = 11, equalSize = 12, spacing = 13,
        }

        internal Type type;
        internal object value;

        internal GUILayoutOption(Type type, object value)
        {
            this.type = type;
            this.value = value;
        }
    }

    public static class GUILayout
    {
        public static GUILayoutOption Width(float width) { return new GUILayoutOption(GUILayoutOption.Type.fixedWidth, width); }
        public static GUILayoutOption Height(float height) { return new GUILayoutOption(GUILayoutOption.Type.fixedHeight, height); }
    }

    // One rectangle of the automatic layout: its size range, stretch weights and the place the last
    // layout pass gave it.
    public class GUILayoutEntry
    {
        public float minWidth;
        public float maxWidth;
        public float minHeight;
        public float maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        public int stretchWidth;
        public int stretchHeight;
        GUIStyle m_Style = GUIStyle.none;

        internal static int indent = 0;

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            if (style == null)
                style = GUIStyle.none;
            this.style = style;
        }

        public GUIStyle style
        {
            get { return m_Style; }
            set
            {
                m_Style = value;
                ApplyStyleSettings(value);
            }
        }

        public virtual RectOffset margin { get { return style.margin; } }

        public virtual void CalcWidth() { }
        public virtual void CalcHeight() { }

        public virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        protected virtual void ApplyStyleSettings(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                    case GUILayoutOption.Type.fixedWidth:
                        minWidth = maxWidth = (float)option.value;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOption.Type.fixedHeight:
                        minHeight = maxHeight = (float)option.value;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOption.Type.minWidth:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUILayoutOption.Type.maxWidth:
                        maxWidth = (float)option.value;
                        if (minWidth > maxWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOption.Type.minHeight:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUILayoutOption.Type.maxHeight:
                        maxHeight = (float)option.value;
                        if (minHeight > maxHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOption.Type.stretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case GUILayoutOption.Type.stretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        protected static string Indentation() { return new string(' ', indent); }

        public override string ToString()
        {
            return Indentation() + StringUtility.Format("{1}-{0} (x:{2}-{3}, y:{4}-{5})", style != null ? style.name : "NULL style",
                       GetType(), rect.x, rect.xMax, rect.y, rect.yMax) +
                   "   -   W: " + minWidth + "-" + maxWidth + (stretchWidth != 0 ? "+" : "") +
                   ", H: " + minHeight + "-" + maxHeight + (stretchHeight != 0 ? "+" : "");
        }
    }

    // An entry holding children laid out one below the other (vertical) or side by side.
    public class GUILayoutGroup : GUILayoutEntry
    {
        public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
        public bool isVertical = true;
        public bool resetCoords = false;
        public float spacing = 0;
        public bool isWindow = false;
        public int windowID = -1;
        int m_Cursor = 0;
        protected int m_StretchableCountX = 100;
        protected int m_StretchableCountY = 100;
        protected bool m_WidthOptionSet = false;
        protected bool m_HeightOptionSet = false;
        protected float m_ChildMinWidth = 100;
        protected float m_ChildMaxWidth = 100;
        protected float m_ChildMinHeight = 100;
        protected float m_ChildMaxHeight = 100;
        readonly RectOffset m_Margin = new RectOffset();

        public GUILayoutGroup() : base(0, 0, 0, 0, GUIStyle.none) { }

        public override RectOffset margin { get { return m_Margin; } }

        public float childMinWidth { get { return m_ChildMinWidth; } }
        public float childMaxWidth { get { return m_ChildMaxWidth; } }
        public float childMinHeight { get { return m_ChildMinHeight; } }
        public float childMaxHeight { get { return m_ChildMaxHeight; } }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            // The group's own margin exists already: field initialisers run before the base
            // constructor, which applies the first style.
            RectOffset styleMargin = style.margin;
            m_Margin.left = styleMargin.left;
            m_Margin.right = styleMargin.right;
            m_Margin.top = styleMargin.top;
            m_Margin.bottom = styleMargin.bottom;
        }

        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                    case GUILayoutOption.Type.fixedWidth:
                    case GUILayoutOption.Type.minWidth:
                    case GUILayoutOption.Type.maxWidth:
                        m_WidthOptionSet = true;
                        break;
                    case GUILayoutOption.Type.fixedHeight:
                    case GUILayoutOption.Type.minHeight:
                    case GUILayoutOption.Type.maxHeight:
                        m_HeightOptionSet = true;
                        break;
                    case GUILayoutOption.Type.spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        // The next child to hand out to the controls that walk the tree after a layout event.
        public int cursor { get { return m_Cursor; } }
        public void ResetCursor() { m_Cursor = 0; }

        static bool IsSpace(GUILayoutEntry entry) { return entry.style == GUILayoutUtility.spaceStyle; }

        public override void CalcWidth()
        {
            if (entries.Count == 0)
            {
                maxWidth = minWidth = style.padding.horizontal;
                return;
            }
            int leftMarginMin = 0;
            int rightMarginMin = 0;
            m_ChildMinWidth = 0;
            m_ChildMaxWidth = 0;
            m_StretchableCountX = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (GUILayoutEntry entry in entries)
                {
                    entry.CalcWidth();
                    RectOffset childMargin = entry.margin;
                    if (!IsSpace(entry))
                    {
                        if (!first)
                        {
                            leftMarginMin = Mathf.Min(childMargin.left, leftMarginMin);
                            rightMarginMin = Mathf.Min(childMargin.right, rightMarginMin);
                        }
                        else
                        {
                            leftMarginMin = childMargin.left;
                            rightMarginMin = childMargin.right;
                            first = false;
                        }
                        m_ChildMinWidth = Mathf.Max(entry.minWidth + childMargin.horizontal, m_ChildMinWidth);
                        m_ChildMaxWidth = Mathf.Max(entry.maxWidth + childMargin.horizontal, m_ChildMaxWidth);
                    }
                    m_StretchableCountX += entry.stretchWidth;
                }
                m_ChildMinWidth -= leftMarginMin + rightMarginMin;
                m_ChildMaxWidth -= leftMarginMin + rightMarginMin;
            }
            else
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry entry in entries)
                {
                    entry.CalcWidth();
                    RectOffset childMargin = entry.margin;
                    int gap;
                    if (!IsSpace(entry))
                    {
                        if (!first)
                            gap = lastMargin > childMargin.left ? lastMargin : childMargin.left;
                        else
                        {
                            gap = 0;
                            first = false;
                        }
                        m_ChildMinWidth += entry.minWidth + spacing + gap;
                        m_ChildMaxWidth += entry.maxWidth + spacing + gap;
                        lastMargin = childMargin.right;
                    }
                    else
                    {
                        m_ChildMinWidth += entry.minWidth;
                        m_ChildMaxWidth += entry.maxWidth;
                    }
                    m_StretchableCountX += entry.stretchWidth;
                }
                m_ChildMinWidth -= spacing;
                m_ChildMaxWidth -= spacing;
                leftMarginMin = entries[0].margin.left;
                rightMarginMin = lastMargin;
            }

            float leftPadding;
            float rightPadding;
            if (style != GUIStyle.none || m_HeightOptionSet)
            {
                leftPadding = Mathf.Max(style.padding.left, leftMarginMin);
                rightPadding = Mathf.Max(style.padding.right, rightMarginMin);
            }
            else
            {
                m_Margin.left = leftMarginMin;
                m_Margin.right = rightMarginMin;
                leftPadding = rightPadding = 0;
            }
            minWidth = Mathf.Max(minWidth, m_ChildMinWidth + leftPadding + rightPadding);
            if (maxWidth == 0)
            {
                stretchWidth += m_StretchableCountX + (style.stretchWidth ? 1 : 0);
                maxWidth = m_ChildMaxWidth + leftPadding + rightPadding;
            }
            else
            {
                stretchWidth = 0;
            }
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (style.fixedWidth != 0)
            {
                maxWidth = minWidth = style.fixedWidth;
                stretchWidth = 0;
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (resetCoords)
                x = 0;
            RectOffset padding = style.padding;
            if (isVertical)
            {
                if (style != GUIStyle.none)
                {
                    foreach (GUILayoutEntry entry in entries)
                    {
                        float offsetLeft = Mathf.Max(entry.margin.left, padding.left);
                        float thisX = x + offsetLeft;
                        float thisWidth = width - Mathf.Max(entry.margin.right, padding.right) - offsetLeft;
                        if (entry.stretchWidth != 0)
                            entry.SetHorizontal(thisX, thisWidth);
                        else
                            entry.SetHorizontal(thisX, Mathf.Clamp(thisWidth, entry.minWidth, entry.maxWidth));
                    }
                }
                else
                {
                    float thisX = x - margin.left;
                    float thisWidth = width + margin.horizontal;
                    foreach (GUILayoutEntry entry in entries)
                    {
                        if (entry.stretchWidth != 0)
                            entry.SetHorizontal(thisX + entry.margin.left, thisWidth - entry.margin.horizontal);
                        else
                            entry.SetHorizontal(thisX + entry.margin.left,
                                                Mathf.Clamp(thisWidth - entry.margin.horizontal, entry.minWidth, entry.maxWidth));
                    }
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                float paddingLeft = padding.left;
                float paddingRight = padding.right;
                if (entries.Count != 0)
                {
                    paddingLeft = Mathf.Max(paddingLeft, entries[0].margin.left);
                    paddingRight = Mathf.Max(paddingRight, entries[entries.Count - 1].margin.right);
                }
                x += paddingLeft;
                width -= paddingRight + paddingLeft;
            }
            float cursor = x;
            width -= spacing * (entries.Count - 1);
            float t = 0;
            if (m_ChildMinWidth != m_ChildMaxWidth)
                t = Mathf.Clamp((width - m_ChildMinWidth) / (m_ChildMaxWidth - m_ChildMinWidth), 0, 1);
            float perStretch = 0;
            if (width > m_ChildMaxWidth && m_StretchableCountX > 0)
                perStretch = (width - m_ChildMaxWidth) / m_StretchableCountX;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry entry in entries)
            {
                float thisWidth = Mathf.Lerp(entry.minWidth, entry.maxWidth, t);
                thisWidth += perStretch * entry.stretchWidth;
                if (!IsSpace(entry))
                {
                    int leftMargin = entry.margin.left;
                    if (first)
                    {
                        leftMargin = 0;
                        first = false;
                    }
                    cursor += lastMargin > leftMargin ? lastMargin : leftMargin;
                    lastMargin = entry.margin.right;
                }
                entry.SetHorizontal(Mathf.Round(cursor), Mathf.Round(thisWidth));
                cursor += thisWidth + spacing;
            }
        }

        public override void CalcHeight()
        {
            if (entries.Count == 0)
            {
                maxHeight = minHeight = style.padding.vertical;
                return;
            }
            int topMarginMin = 0;
            int bottomMarginMin = 0;
            m_ChildMinHeight = 0;
            m_ChildMaxHeight = 0;
            m_StretchableCountY = 0;
            bool first = true;
            if (isVertical)
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry entry in entries)
                {
                    entry.CalcHeight();
                    RectOffset childMargin = entry.margin;
                    int gap;
                    if (!IsSpace(entry))
                    {
                        if (!first)
                            gap = Mathf.Max(lastMargin, childMargin.top);
                        else
                        {
                            gap = 0;
                            first = false;
                        }
                        m_ChildMinHeight += entry.minHeight + spacing + gap;
                        m_ChildMaxHeight += entry.maxHeight + spacing + gap;
                        lastMargin = childMargin.bottom;
                    }
                    else
                    {
                        m_ChildMinHeight += entry.minHeight;
                        m_ChildMaxHeight += entry.maxHeight;
                    }
                    m_StretchableCountY += entry.stretchHeight;
                }
                m_ChildMinHeight -= spacing;
                m_ChildMaxHeight -= spacing;
                topMarginMin = entries[0].margin.top;
                bottomMarginMin = lastMargin;
            }
            else
            {
                foreach (GUILayoutEntry entry in entries)
                {
                    entry.CalcHeight();
                    RectOffset childMargin = entry.margin;
                    if (!IsSpace(entry))
                    {
                        if (!first)
                        {
                            topMarginMin = Mathf.Min(childMargin.top, topMarginMin);
                            bottomMarginMin = Mathf.Min(childMargin.bottom, bottomMarginMin);
                        }
                        else
                        {
                            topMarginMin = childMargin.top;
                            bottomMarginMin = childMargin.bottom;
                            first = false;
                        }
                        m_ChildMinHeight = Mathf.Max(entry.minHeight, m_ChildMinHeight);
                        m_ChildMaxHeight = Mathf.Max(entry.maxHeight, m_ChildMaxHeight);
                    }
                    m_StretchableCountY += entry.stretchHeight;
                }
            }

            float topPadding;
            float bottomPadding;
            if (style != GUIStyle.none || m_WidthOptionSet)
            {
                topPadding = Mathf.Max(style.padding.top, topMarginMin);
                bottomPadding = Mathf.Max(style.padding.bottom, bottomMarginMin);
            }
            else
            {
                m_Margin.top = topMarginMin;
                m_Margin.bottom = bottomMarginMin;
                topPadding = bottomPadding = 0;
            }
            minHeight = Mathf.Max(minHeight, m_ChildMinHeight + topPadding + bottomPadding);
            if (maxHeight == 0)
            {
                stretchHeight += m_StretchableCountY + (style.stretchHeight ? 1 : 0);
                maxHeight = m_ChildMaxHeight + topPadding + bottomPadding;
            }
            else
            {
                stretchHeight = 0;
            }
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (style.fixedHeight != 0)
            {
                maxHeight = minHeight = style.fixedHeight;
                stretchHeight = 0;
            }
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (resetCoords)
                y = 0;
            RectOffset padding = style.padding;
            if (!isVertical)
            {
                if (style != GUIStyle.none)
                {
                    foreach (GUILayoutEntry entry in entries)
                    {
                        float offsetTop = Mathf.Max(entry.margin.top, padding.top);
                        float thisY = y + offsetTop;
                        float thisHeight = height - Mathf.Max(entry.margin.bottom, padding.bottom) - offsetTop;
                        if (entry.stretchHeight != 0)
                            entry.SetVertical(thisY, thisHeight);
                        else
                            entry.SetVertical(thisY, Mathf.Clamp(thisHeight, entry.minHeight, entry.maxHeight));
                    }
                }
                else
                {
                    float thisY = y - margin.top;
                    float thisHeight = height + margin.vertical;
                    foreach (GUILayoutEntry entry in entries)
                    {
                        if (entry.stretchHeight != 0)
                            entry.SetVertical(thisY + entry.margin.top, thisHeight - entry.margin.vertical);
                        else
                            entry.SetVertical(thisY + entry.margin.top,
                                              Mathf.Clamp(thisHeight - entry.margin.vertical, entry.minHeight, entry.maxHeight));
                    }
                }
                return;
            }

            if (style != GUIStyle.none)
            {
                float paddingTop = padding.top;
                float paddingBottom = padding.bottom;
                if (entries.Count != 0)
                {
                    paddingTop = Mathf.Max(paddingTop, entries[0].margin.top);
                    paddingBottom = Mathf.Max(paddingBottom, entries[entries.Count - 1].margin.bottom);
                }
                y += paddingTop;
                height -= paddingBottom + paddingTop;
            }
            float cursor = y;
            height -= spacing * (entries.Count - 1);
            float t = 0;
            if (m_ChildMinHeight != m_ChildMaxHeight)
                t = Mathf.Clamp((height - m_ChildMinHeight) / (m_ChildMaxHeight - m_ChildMinHeight), 0, 1);
            float perStretch = 0;
            if (height > m_ChildMaxHeight && m_StretchableCountY > 0)
                perStretch = (height - m_ChildMaxHeight) / m_StretchableCountY;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry entry in entries)
            {
                float thisHeight = Mathf.Lerp(entry.minHeight, entry.maxHeight, t);
                thisHeight += perStretch * entry.stretchHeight;
                if (!IsSpace(entry))
                {
                    int topMargin = entry.margin.top;
                    if (first)
                    {
                        topMargin = 0;
                        first = false;
                    }
                    cursor += lastMargin > topMargin ? lastMargin : topMargin;
                    lastMargin = entry.margin.bottom;
                }
                entry.SetVertical(Mathf.Round(cursor), Mathf.Round(thisHeight));
                cursor += thisHeight + spacing;
            }
        }

        public override string ToString()
        {
            string text = Indentation() + base.ToString() + " Margins: " + m_ChildMinHeight + " {\n";
            indent += 4;
            foreach (GUILayoutEntry entry in entries)
                text += entry + "\n";
            indent -= 4;
            return text + Indentation() + "}";
        }
    }

    // A group whose content may be larger than its own rectangle, with scroll bars where needed.
    public sealed class GUIScrollGroup : GUILayoutGroup
    {
        public float calcMinWidth;
        public float calcMaxWidth;
        public float calcMinHeight;
        public float calcMaxHeight;
        public float clientWidth;
        public float clientHeight;
        public bool allowHorizontalScroll = true;
        public bool allowVerticalScroll = true;
        public bool needsHorizontalScrollbar;
        public bool needsVerticalScrollbar;
        public GUIStyle horizontalScrollbar;
        public GUIStyle verticalScrollbar;

        public override void CalcWidth()
        {
            float oldMinWidth = minWidth;
            float oldMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                minWidth = 0;
                maxWidth = 0;
            }
            base.CalcWidth();
            calcMinWidth = minWidth;
            calcMaxWidth = maxWidth;
            if (allowHorizontalScroll)
            {
                if (minWidth > 32)
                    minWidth = 32;
                if (oldMinWidth != 0)
                    minWidth = oldMinWidth;
                if (oldMaxWidth != 0)
                {
                    maxWidth = oldMaxWidth;
                    stretchWidth = 0;
                }
            }
        }

        public override void SetHorizontal(float x, float width)
        {
            float client = needsVerticalScrollbar ? width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left : width;
            if (allowHorizontalScroll && client < calcMinWidth)
            {
                needsHorizontalScrollbar = true;
                minWidth = calcMinWidth;
                maxWidth = calcMaxWidth;
                base.SetHorizontal(x, calcMinWidth);
                rect.width = width;
                clientWidth = calcMinWidth;
            }
            else
            {
                needsHorizontalScrollbar = false;
                if (allowHorizontalScroll)
                {
                    minWidth = calcMinWidth;
                    maxWidth = calcMaxWidth;
                }
                base.SetHorizontal(x, client);
                rect.width = width;
                clientWidth = client;
            }
        }

        public override void CalcHeight()
        {
            float oldMinHeight = minHeight;
            float oldMaxHeight = maxHeight;
            if (allowVerticalScroll)
            {
                minHeight = 0;
                maxHeight = 0;
            }
            base.CalcHeight();
            calcMinHeight = minHeight;
            calcMaxHeight = maxHeight;
            if (needsHorizontalScrollbar)
            {
                float scrollbarHeight = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                minHeight += scrollbarHeight;
                maxHeight += scrollbarHeight;
            }
            if (allowVerticalScroll)
            {
                if (minHeight > 32)
                    minHeight = 32;
                if (oldMinHeight != 0)
                    minHeight = oldMinHeight;
                if (oldMaxHeight != 0)
                {
                    maxHeight = oldMaxHeight;
                    stretchHeight = 0;
                }
            }
        }

        public override void SetVertical(float y, float height)
        {
            float available = height;
            if (needsHorizontalScrollbar)
                available -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            if (allowVerticalScroll && available < calcMinHeight)
            {
                if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                {
                    clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
                    if (clientWidth < calcMinWidth)
                        clientWidth = calcMinWidth;
                    float outerWidth = rect.width;
                    SetHorizontal(rect.x, clientWidth);
                    CalcHeight();
                    rect.width = outerWidth;
                }
                float oldMinHeight = minHeight;
                float oldMaxHeight = maxHeight;
                minHeight = calcMinHeight;
                maxHeight = calcMaxHeight;
                base.SetVertical(y, calcMinHeight);
                minHeight = oldMinHeight;
                maxHeight = oldMaxHeight;
                rect.height = height;
                clientHeight = calcMinHeight;
            }
            else
            {
                if (allowVerticalScroll)
                {
                    minHeight = calcMinHeight;
                    maxHeight = calcMaxHeight;
                }
                base.SetVertical(y, available);
                rect.height = height;
                clientHeight = available;
            }
        }
    }
}
