using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // One queued layout rebuild of a layout root: the top of an unbroken chain of active layout
    // groups. Entries are pooled and equal by the root alone, so the registry holds at most one
    // per root; a queued entry goes back to the pool once the layout stages are done.
    public class LayoutRootRebuild : ICanvasRebuildable
    {
        private RectTransform m_Root;
        private int m_RootHash;

        private static readonly RecyclePool<LayoutRootRebuild> s_RebuildPool = new RecyclePool<LayoutRootRebuild>(null, ClearEntry);
        private static readonly OrlenAction<Component> s_ComputeHorizontal = ComputeHorizontal;
        private static readonly OrlenAction<Component> s_ApplyHorizontal = ApplyHorizontal;
        private static readonly OrlenAction<Component> s_ComputeVertical = ComputeVertical;
        private static readonly OrlenAction<Component> s_ApplyVertical = ApplyVertical;
        private static readonly System.Predicate<Component> s_IsDisabledBehaviour = IsDisabledBehaviour;

        static LayoutRootRebuild()
        {
            RectTransform.reapplyDrivenProperties += OnDrivenPropertiesReapply;
        }

        private static void ClearEntry(LayoutRootRebuild entry)
        {
            entry.m_Root = null;
            entry.m_RootHash = 0;
        }

        private void Initialize(RectTransform root)
        {
            m_Root = root;
            m_RootHash = root.GetHashCode();
        }

        private static void OnDrivenPropertiesReapply(RectTransform driven) { RequestLayoutRebuild(driven); }

        // Rebuilds the root's layout at once, for callers that need it settled now.
        public static void RebuildLayoutNow(RectTransform root)
        {
            LayoutRootRebuild entry = s_RebuildPool.Get();
            entry.Initialize(root);
            entry.Rebuild(RebuildStage.Layout);
            s_RebuildPool.Release(entry);
        }

        // Reports that the rect transform's layout is dirty: the rebuild is queued for the topmost
        // active group of the chain above it, or for the rect itself when it drives a layout. The
        // climb stops at a group an earlier request of this pass climbed from (LayoutRootChains).
        public static void RequestLayoutRebuild(RectTransform rect)
        {
            if (rect == null)
                return;
            int depth;
            RectTransform root = LayoutRootChains.FindRoot(rect, out depth);
            if (root == rect && !HasActiveDriver(rect))
                return;
            QueueRootRebuild(root);
        }

        public static void QueueRootRebuild(RectTransform root)
        {
            if (root == null)
                return;
            LayoutRootRebuild entry = s_RebuildPool.Get();
            entry.Initialize(root);
            if (!CanvasRebuildRegistry.TryQueueLayoutRebuild(entry))
                s_RebuildPool.Release(entry);
        }

        public static bool HasActiveGroup(Transform t) { return HasActiveComponent<ILayoutGroupDriver>(t); }

        public static bool HasActiveDriver(Transform t) { return HasActiveComponent<ILayoutDriver>(t); }

        private static bool HasActiveComponent<T>(Transform t)
        {
            if (t == null)
                return false;
            List<Component> components = ScratchListPool<Component>.Get();
            t.GetComponents(typeof(T), components);
            DropDisabledBehaviours(components);
            bool any = components.Count > 0;
            ScratchListPool<Component>.Release(components);
            return any;
        }

        public static void DropDisabledBehaviours(List<Component> components)
        {
            components.RemoveAll(s_IsDisabledBehaviour);
        }

        private static bool IsDisabledBehaviour(Component component)
        {
            Behaviour behaviour = component as Behaviour;
            return behaviour != null && !behaviour.isActiveAndEnabled;
        }

        public void Rebuild(RebuildStage stage)
        {
            if (stage != RebuildStage.Layout)
                return;
            LayoutRootChains.ForgetAll();
            ComputeSizesRecursive(m_Root, s_ComputeHorizontal);
            ApplyLayoutRecursive(m_Root, s_ApplyHorizontal);
            ComputeSizesRecursive(m_Root, s_ComputeVertical);
            ApplyLayoutRecursive(m_Root, s_ApplyVertical);
        }

        // Children before their parent; an object without an active size source ends the descent.
        private static void ComputeSizesRecursive(RectTransform rect, OrlenAction<Component> action)
        {
            if (rect == null)
                return;
            List<Component> components = ScratchListPool<Component>.Get();
            rect.GetComponents(typeof(ILayoutSizeSource), components);
            DropDisabledBehaviours(components);
            if (components.Count > 0)
            {
                for (int i = 0; i < rect.childCount; i++)
                    ComputeSizesRecursive(rect.GetChild(i) as RectTransform, action);
                for (int i = 0; i < components.Count; i++)
                    action(components[i]);
            }
            ScratchListPool<Component>.Release(components);
        }

        // A parent before its children, and on one object the self drivers before the others; an
        // object without an active driver ends the descent.
        private static void ApplyLayoutRecursive(RectTransform rect, OrlenAction<Component> action)
        {
            if (rect == null)
                return;
            List<Component> components = ScratchListPool<Component>.Get();
            rect.GetComponents(typeof(ILayoutDriver), components);
            DropDisabledBehaviours(components);
            if (components.Count > 0)
            {
                for (int i = 0; i < components.Count; i++)
                {
                    if (components[i] is ILayoutSelfDriver)
                        action(components[i]);
                }
                for (int i = 0; i < components.Count; i++)
                {
                    if (!(components[i] is ILayoutSelfDriver))
                        action(components[i]);
                }
                for (int i = 0; i < rect.childCount; i++)
                    ApplyLayoutRecursive(rect.GetChild(i) as RectTransform, action);
            }
            ScratchListPool<Component>.Release(components);
        }

        private static void ComputeHorizontal(Component c) { (c as ILayoutSizeSource).ComputeHorizontalSizes(); }
        private static void ComputeVertical(Component c) { (c as ILayoutSizeSource).ComputeVerticalSizes(); }
        private static void ApplyHorizontal(Component c) { (c as ILayoutDriver).ApplyHorizontalLayout(); }
        private static void ApplyVertical(Component c) { (c as ILayoutDriver).ApplyVerticalLayout(); }

        public Transform GetElementTransform() { return m_Root; }

        public void OnLayoutRebuilt() { s_RebuildPool.Release(this); }

        public void OnGraphicRebuilt() { }

        public bool IsElementDestroyed() { return m_Root == null; }

        public override bool Equals(object obj) { return obj != null && obj.GetHashCode() == m_RootHash; }

        public override int GetHashCode() { return m_RootHash; }

        public override string ToString() { return "(Layout Rebuilder for) " + m_Root; }
    }
}
