using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Combines the sizes the active size sources of one rect transform report into one value: the
    // highest priority with any non-negative value wins, the largest value among equals.
    public static class LayoutSizeQuery
    {
        // Created once, so the queries allocate nothing; the preferred queries' minimum selectors
        // are their own.
        private static readonly Func<ILayoutSizeSource, float> s_MinWidth = source => source.minWidth;
        private static readonly Func<ILayoutSizeSource, float> s_PreferredMinWidth = source => source.minWidth;
        private static readonly Func<ILayoutSizeSource, float> s_PreferredWidth = source => source.preferredWidth;
        private static readonly Func<ILayoutSizeSource, float> s_FlexibleWidth = source => source.flexibleWidth;
        private static readonly Func<ILayoutSizeSource, float> s_MinHeight = source => source.minHeight;
        private static readonly Func<ILayoutSizeSource, float> s_PreferredMinHeight = source => source.minHeight;
        private static readonly Func<ILayoutSizeSource, float> s_PreferredHeight = source => source.preferredHeight;
        private static readonly Func<ILayoutSizeSource, float> s_FlexibleHeight = source => source.flexibleHeight;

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
            return ResolveLayoutProperty(rect, s_MinWidth, 0f);
        }

        // Never below the minimum.
        public static float GetPreferredWidth(RectTransform rect)
        {
            return Math.Max(ResolveLayoutProperty(rect, s_PreferredMinWidth, 0f), ResolveLayoutProperty(rect, s_PreferredWidth, 0f));
        }

        public static float GetFlexibleWidth(RectTransform rect)
        {
            return ResolveLayoutProperty(rect, s_FlexibleWidth, 0f);
        }

        public static float GetMinHeight(RectTransform rect)
        {
            return ResolveLayoutProperty(rect, s_MinHeight, 0f);
        }

        public static float GetPreferredHeight(RectTransform rect)
        {
            return Math.Max(ResolveLayoutProperty(rect, s_PreferredMinHeight, 0f), ResolveLayoutProperty(rect, s_PreferredHeight, 0f));
        }

        public static float GetFlexibleHeight(RectTransform rect)
        {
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
            float best = Resolve(components, selector, defaultValue, out source);
            ScratchListPool<Component>.Release(components);
            return best;
        }

        // The three sizes of one axis, as GetMinSize, GetPreferredSize and GetFlexibleSize answer
        // them, from one look at the object's components: the layout groups ask for all three of
        // every child.
        public static void GetAxisSizes(RectTransform rect, int axis, out float min, out float preferred, out float flexible)
        {
            if (rect == null)
            {
                min = preferred = flexible = 0f;
                return;
            }
            List<Component> components = ScratchListPool<Component>.Get();
            rect.GetComponents(typeof(ILayoutSizeSource), components);
            ILayoutSizeSource ignored;
            min = Resolve(components, axis == 0 ? s_MinWidth : s_MinHeight, 0f, out ignored);
            preferred = Math.Max(min, Resolve(components, axis == 0 ? s_PreferredWidth : s_PreferredHeight, 0f, out ignored));
            flexible = Resolve(components, axis == 0 ? s_FlexibleWidth : s_FlexibleHeight, 0f, out ignored);
            ScratchListPool<Component>.Release(components);
        }

        private static float Resolve(List<Component> components, Func<ILayoutSizeSource, float> selector, float defaultValue, out ILayoutSizeSource source)
        {
            source = null;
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
            return best;
        }
    }
}
