using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The layout roots the climbs between two layout rebuilds found, so that a request below a
    // group already climbed from stops there instead of walking up to the root again: a chain of n
    // groups, each asking as it is enabled (top down, as a scene loads) or disabled (deepest first,
    // as it is torn down), costs a step or two a request rather than n²/2 in all.
    //
    // An entry is kept for a group node a climb passed (an object with an active layout group
    // driver) when every node from it up to its root carries an active LayoutGroup: those say when
    // they stop taking part (disabled, or about to move), so the entries that leaned on them can be
    // given up. An entry holds the node's root and its depth below it; a climb that meets one still
    // checks that the node has an active group and that its root still has none above it (a driver
    // enabled without asking for a rebuild gives up every entry). A group that leaves at depth d
    // below root R gives up R's entries deeper than d (its own stays: a node's root depends only on
    // what is above it), one about to move its own as well. Main thread.
    internal static class LayoutRootChains
    {
        private struct Entry
        {
            public RectTransform root;
            public int depth;
            public long stamp;
        }

        // A group's leaving: R's entries made before the stamp and deeper than the cutoff are gone.
        private struct Cut
        {
            public long stamp;
            public int cutoff;
        }

        private static readonly Dictionary<Transform, Entry> s_Entries = new Dictionary<Transform, Entry>();
        private static readonly List<Transform> s_Recorded = new List<Transform>();
        // Per root, stamps rising and cutoffs rising: a later cut at most as deep as an earlier one
        // covers everything that one did, so it replaces it, and the first cut after an entry's
        // stamp is the shallowest that applies to it.
        private static readonly Dictionary<Transform, List<Cut>> s_Cuts = new Dictionary<Transform, List<Cut>>();
        private static readonly List<Transform> s_CutRoots = new List<Transform>();
        private static readonly List<List<Cut>> s_FreeCutLists = new List<List<Cut>>();
        private static readonly List<RectTransform> s_Climb = new List<RectTransform>();
        private static readonly List<bool> s_ClimbNotifies = new List<bool>();
        private static long s_Stamp;
        private static long s_ParentReads;

        // The top of the unbroken chain of active group drivers above the rect (the rect itself
        // when its parent has none), and the rect's depth below it.
        public static RectTransform FindRoot(RectTransform rect, out int depth)
        {
            s_Climb.Clear();
            s_ClimbNotifies.Clear();
            RectTransform node = rect;
            RectTransform root;
            int nodeDepth;
            bool aboveNotifies = true;
            while (true)
            {
                s_ParentReads++;
                RectTransform parent = node.parent as RectTransform;
                bool notifies;
                if (!ActiveGroupOn(parent, out notifies))
                {
                    root = node;
                    nodeDepth = 0;
                    break;
                }
                Entry entry;
                if (TryGetEntry(parent, out entry))
                {
                    root = entry.root;
                    nodeDepth = entry.depth + 1;
                    break;
                }
                s_Climb.Add(parent);
                s_ClimbNotifies.Add(notifies);
                node = parent;
            }
            // The last node climbed to (or the rect) is at nodeDepth, each one below it a level deeper.
            depth = nodeDepth + s_Climb.Count;
            // From the top down: entries only while every node above them says when it leaves.
            for (int i = s_Climb.Count - 1; i >= 0; i--)
            {
                aboveNotifies = aboveNotifies && s_ClimbNotifies[i];
                if (!aboveNotifies)
                    break;
                Record(s_Climb[i], root, nodeDepth + s_Climb.Count - 1 - i);
            }
            s_Climb.Clear();
            s_ClimbNotifies.Clear();
            return root;
        }

        // The group driver on the rect stops taking part (disabled), or the rect is about to move
        // with its subtree: the entries below it, and on a move its own, are given up.
        public static void NoteGroupLeaving(RectTransform rect, bool moving)
        {
            if (rect == null)
                return;
            int depth;
            RectTransform root = FindRoot(rect, out depth);
            AddCut(root, moving ? depth - 1 : depth);
        }

        // Every entry given up: done at each layout rebuild, which also keeps the entries from
        // holding on to the objects of a scene that is gone. Costs the entries made since the last.
        public static void ForgetAll()
        {
            for (int i = 0; i < s_Recorded.Count; i++)
                s_Entries.Remove(s_Recorded[i]);
            s_Recorded.Clear();
            for (int i = 0; i < s_CutRoots.Count; i++)
            {
                List<Cut> cuts;
                if (!s_Cuts.TryGetValue(s_CutRoots[i], out cuts))
                    continue;
                cuts.Clear();
                s_FreeCutLists.Add(cuts);
                s_Cuts.Remove(s_CutRoots[i]);
            }
            s_CutRoots.Clear();
        }

        private static bool ActiveGroupOn(Transform t, out bool notifies)
        {
            notifies = false;
            if (t == null)
                return false;
            List<Component> components = ScratchListPool<Component>.Get();
            t.GetComponents(typeof(ILayoutGroupDriver), components);
            LayoutRootRebuild.DropDisabledBehaviours(components);
            bool any = components.Count > 0;
            for (int i = 0; i < components.Count && !notifies; i++)
                notifies = components[i] is LayoutGroup;
            ScratchListPool<Component>.Release(components);
            return any;
        }

        private static bool TryGetEntry(Transform node, out Entry entry)
        {
            if (!s_Entries.TryGetValue(node, out entry))
                return false;
            if (entry.root == null || IsCut(entry))
            {
                s_Entries.Remove(node);
                return false;
            }
            bool notifies;
            s_ParentReads++;
            if (ActiveGroupOn(entry.root.parent, out notifies))
            {
                // The chain grew above its root without a request that would have said so.
                ForgetAll();
                return false;
            }
            return true;
        }

        private static bool IsCut(Entry entry)
        {
            List<Cut> cuts;
            if (!s_Cuts.TryGetValue(entry.root, out cuts) || cuts.Count == 0 || cuts[cuts.Count - 1].stamp < entry.stamp)
                return false;
            int low = 0;
            int high = cuts.Count - 1;
            while (low < high)
            {
                int middle = (low + high) / 2;
                if (cuts[middle].stamp > entry.stamp)
                    high = middle;
                else
                    low = middle + 1;
            }
            return cuts[low].cutoff < entry.depth;
        }

        private static void Record(RectTransform node, RectTransform root, int depth)
        {
            Entry entry;
            entry.root = root;
            entry.depth = depth;
            entry.stamp = ++s_Stamp;
            if (!s_Entries.ContainsKey(node))
                s_Recorded.Add(node);
            s_Entries[node] = entry;
        }

        private static void AddCut(RectTransform root, int cutoff)
        {
            List<Cut> cuts;
            if (!s_Cuts.TryGetValue(root, out cuts))
            {
                int last = s_FreeCutLists.Count - 1;
                if (last >= 0)
                {
                    cuts = s_FreeCutLists[last];
                    s_FreeCutLists.RemoveAt(last);
                }
                else
                {
                    cuts = new List<Cut>();
                }
                s_Cuts[root] = cuts;
                s_CutRoots.Add(root);
            }
            while (cuts.Count > 0 && cuts[cuts.Count - 1].cutoff >= cutoff)
                cuts.RemoveAt(cuts.Count - 1);
            Cut cut;
            cut.stamp = ++s_Stamp;
            cut.cutoff = cutoff;
            cuts.Add(cut);
        }
    }
}
