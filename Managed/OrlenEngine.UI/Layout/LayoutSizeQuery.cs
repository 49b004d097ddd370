using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Combines the sizes the active size sources of one rect transform report into one value: the
    // highest priority with any non-negative value wins, the largest value among equals.
    public static class LayoutSizeQuery
    {
        // Created once; the preferred queries' minimum selectors are their own.
        private static Func<ILayoutSizeSource, float> s_MinWidth;
        private static Func<ILayoutSizeSource, float> s_PreferredMinWidth;
        private static Func<ILayoutSizeSource, float> s_PreferredWidth;
        private static Func<ILayoutSizeSource, float> s_FlexibleWidth;
        private static Func<ILayoutSizeSource, float> s_MinHeight;
        private static Func<ILayoutSizeSource, float> s_PreferredMinHeight;
        private static Func<ILayoutSizeSource, float> s_PreferredHeight;
        private static Func<ILayoutSizeSource, float> s_FlexibleHeight;

        public static float GetMinSize(RectTransform rect, int axis)
        {
            return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
        }

        public static float GetPreferredSize(RectTransform rect, int axis)
        {
            return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
        }

        public static float GetFlexibleSize(RectTransform rect, int axis)
        {
            return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
        }

        public static float GetMinWidth(RectTransform rect)
        {
            if (s_MinWidth == null)
                s_MinWidth = source => source.minWidth;
            return ResolveLayoutProperty(rect, s_MinWidth, 0f);
        }

        // Never below the minimum.
        public static float GetPreferredWidth(RectTransform rect)
        {
            if (s_PreferredMinWidth == null)
                s_PreferredMinWidth = source => source.minWidth;
            if (s_PreferredWidth == null)
                s_PreferredWidth = source => source.preferredWidth;
            return Math.Max(ResolveLayoutProperty(rect, s_PreferredMinWidth, 0f), ResolveLayoutProperty(rect, s_PreferredWidth, 0f));
        }

        public static float GetFlexibleWidth(RectTransform rect)
        {
            if (s_FlexibleWidth == null)
                s_FlexibleWidth = source => source.flexibleWidth;
            return ResolveLayoutProperty(rect, s_FlexibleWidth, 0f);
        }

        public static float GetMinHeight(RectTransform rect)
        {
            if (s_MinHeight == null)
                s_MinHeight = source => source.minHeight;
            return ResolveLayoutProperty(rect, s_MinHeight, 0f);
        }

        public static float GetPreferredHeight(RectTransform rect)
        {
            if (s_PreferredMinHeight == null)
                s_PreferredMinHeight = source => source.minHeight;
            if (s_PreferredHeight == null)
                s_PreferredHeight = source => source.preferredHeight;
            return Math.Max(ResolveLayoutProperty(rect, s_PreferredMinHeight, 0f), ResolveLayoutProperty(rect, s_PreferredHeight, 0f));
        }

        public static float GetFlexibleHeight(RectTransform rect)
        {
            if (s_FlexibleHeight == null)
                s_FlexibleHeight = source => source.flexibleHeight;
            return ResolveLayoutProperty(rect, s_FlexibleHeight, 0f);
        }

        public static float ResolveLayoutProperty(RectTransform rect, Func<ILayoutSizeSource, float> selector, float defaultValue)
        {
            ILayoutSizeSource ignored;
            return ResolveLayoutProperty(rect, selector, defaultValue, out ignored);
        }

        // The first counted value replaces the default even when it is smaller; on equal priority
        // and value the earlier component stays the source.
        public static float ResolveLayoutProperty(RectTransform rect, Func<ILayoutSizeSource, float> selector, float defaultValue,
                                                  out ILayoutSizeSource source)
        {
            source = null;
            if (rect == null)
                return 0f;
            List<Component> components = ScratchListPool<Component>.Get();
            rect.GetComponents(typeof(ILayoutSizeSource), components);
            float best = defaultValue;
            int bestPriority = int.MinValue;
            for (int i = 0; i < components.Count; i++)
            {
                ILayoutSizeSource candidate = components[i] as ILayoutSizeSource;
                Behaviour behaviour = components[i] as Behaviour;
                if (candidate == null || (behaviour != null && !behaviour.isActiveAndEnabled))
                    continue;
                int priority = candidate.layoutPriority;
                if (priority < bestPriority)
                    continue;
                float value = selector(candidate);
                if (value < 0f)
                    continue;
                if (priority > bestPriority)
                {
                    best = value;
                    bestPriority = priority;
                    source = candidate;
                }
                else if (value > best)
                {
                    best = value;
                    source = candidate;
                }
            }
            ScratchListPool<Component>.Release(components);
            return best;
        }
    }
}
