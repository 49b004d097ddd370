using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // What masks that came or went, and maskable graphics that came or moved, still have to tell:
    // gathered, and told together before the next clipping and the next graphics rebuild, or
    // at once when a clip parent or a stencil depth is asked for. Told one at a time, a chain of n
    // masks switched on from the top would walk the subtree below each of them, n(n+1)/2 objects,
    // and a chain of n graphics would search up to its canvas once a graphic; together, each
    // subtree is walked once and each level's search is kept for the others (MaskSearchPass).
    internal static class MaskNotices
    {
        // Not a component, it lies in no subtree: a mask's walk below itself would not reach it.
        internal static bool InHierarchy(IRectClippable clippable) { return clippable is Component; }

        private static readonly SubtreeNotices s_RectMasks = new SubtreeNotices();
        private static readonly SubtreeNotices s_StencilMasks = new SubtreeNotices();
        // The clippables still to be told, in the order they came; one told and made stale again
        // comes again.
        private static readonly List<IRectClippable> s_Clippables = new List<IRectClippable>();
        private static readonly HashSet<IRectClippable> s_Waiting = new HashSet<IRectClippable>();
        private static readonly List<Component> s_Found = new List<Component>();
        private static bool s_TellingClippables;
        private static bool s_TellingStencil;

        // Every clippable below the mask (not on its own object) finds its clip parent again.
        internal static void RectMaskChanged(Component mask) { s_RectMasks.Add(mask.transform); }

        // Every stencil-maskable component below the mask (not on its own object) recounts.
        internal static void StencilMaskChanged(Component mask) { s_StencilMasks.Add(mask.transform); }

        internal static void ClipParentStale(IRectClippable clippable)
        {
            if (clippable != null && s_Waiting.Add(clippable))
                s_Clippables.Add(clippable);
        }

        internal static void Flush()
        {
            FlushStencil();
            FlushClipParents();
        }

        internal static void FlushClipParents()
        {
            if (s_TellingClippables || (s_Clippables.Count == 0 && !s_RectMasks.pending))
                return;
            s_TellingClippables = true;
            MaskSearchPass.Begin();
            try
            {
                // A clippable told may make others stale, or switch a mask on or off; they are told
                // in this same flush.
                int told = 0;
                while (told < s_Clippables.Count || s_RectMasks.pending)
                {
                    s_RectMasks.Collect(s_Found);
                    for (int i = 0; i < s_Found.Count; ++i)
                    {
                        ClipParentStale(s_Found[i] as IRectClippable);
                    }
                    s_Found.Clear();
                    for (; told < s_Clippables.Count && !s_RectMasks.pending; ++told)
                    {
                        IRectClippable clippable = s_Clippables[told];
                        s_Waiting.Remove(clippable);
                        Object asObject = clippable as Object;
                        if (!ReferenceEquals(asObject, null) && asObject == null)
                            continue;
                        clippable.RefreshClipParent();
                    }
                }
            }
            finally
            {
                s_Clippables.Clear();
                s_Waiting.Clear();
                s_Found.Clear();
                MaskSearchPass.End();
                s_TellingClippables = false;
            }
        }

        // Marks materials dirty, so it waits while the graphics are being rebuilt.
        internal static void FlushStencil()
        {
            if (s_TellingStencil || !s_StencilMasks.pending || CanvasRebuildRegistry.IsGraphicRebuildRunning())
                return;
            s_TellingStencil = true;
            try
            {
                s_StencilMasks.Collect(s_Found);
                for (int i = 0; i < s_Found.Count; ++i)
                {
                    IStencilMaskable maskable = s_Found[i] as IStencilMaskable;
                    if (maskable != null)
                        maskable.RefreshStencil();
                }
            }
            finally
            {
                s_Found.Clear();
                s_TellingStencil = false;
            }
        }

        internal static bool stencilPending { get { return s_StencilMasks.pending; } }
    }

    // The transforms whose subtrees are to be told, each walked once: shallowest first, so a
    // subtree that lies within another's is passed over.
    internal sealed class SubtreeNotices
    {
        private readonly List<Transform> m_Roots = new List<Transform>();
        private readonly HashSet<Transform> m_RootSet = new HashSet<Transform>();
        private readonly HashSet<Transform> m_Covered = new HashSet<Transform>();
        private readonly TransformDepths m_Depths = new TransformDepths();
        private readonly List<Component> m_Components = new List<Component>();
        private readonly System.Comparison<Transform> m_ByDepth;

        internal SubtreeNotices() { m_ByDepth = (a, b) => m_Depths[a] - m_Depths[b]; }

        internal bool pending { get { return m_Roots.Count > 0; } }

        internal void Add(Transform root)
        {
            if (!ReferenceEquals(root, null) && m_RootSet.Add(root))
                m_Roots.Add(root);
        }

        // Every component on the active objects below the roots, once; a root's own object's only
        // when it lies below another root. Roots that are gone are passed over.
        internal void Collect(List<Component> found)
        {
            try
            {
                m_Roots.RemoveAll(r => r == null);
                for (int i = 0; i < m_Roots.Count; ++i)
                    m_Depths.DepthOf(m_Roots[i]);
                m_Roots.Sort(m_ByDepth);
                for (int i = 0; i < m_Roots.Count; ++i)
                {
                    Transform root = m_Roots[i];
                    if (m_Covered.Contains(root))
                        continue;
                    GameObject own = root.gameObject;
                    root.GetComponentsInChildren(m_Components);
                    for (int j = 0; j < m_Components.Count; ++j)
                    {
                        Component component = m_Components[j];
                        if (component == null)
                            continue;
                        Transform asTransform = component as Transform;
                        if (!ReferenceEquals(asTransform, null))
                        {
                            if (asTransform != root && m_RootSet.Contains(asTransform))
                                m_Covered.Add(asTransform);
                            continue;
                        }
                        if (component.gameObject != own)
                            found.Add(component);
                    }
                    m_Components.Clear();
                }
            }
            finally
            {
                m_Roots.Clear();
                m_RootSet.Clear();
                m_Covered.Clear();
                m_Depths.Clear();
                m_Components.Clear();
            }
        }
    }
}
