using System.Collections.Generic;
using OrlenEngine;

namespace OrlenEngine.UI
{
    // Transforms' depths below their roots, memoised for one pass: a depth asked for walks up only
    // to the first transform whose depth is known, then numbers those passed, so the depths of a
    // chain of n transforms cost n parent reads rather than a walk to the root each.
    internal sealed class TransformDepths
    {
        private readonly Dictionary<Transform, int> m_Depths = new Dictionary<Transform, int>();
        private readonly List<Transform> m_Walk = new List<Transform>();

        // Every parent read made, for tests.
        internal long parentReads;

        internal int this[Transform t] { get { return m_Depths[t]; } }

        internal int DepthOf(Transform t)
        {
            int known;
            if (m_Depths.TryGetValue(t, out known))
                return known;
            int depth = 0;
            m_Walk.Clear();
            for (Transform node = t; node != null;)
            {
                m_Walk.Add(node);
                parentReads++;
                node = node.parent;
                if (node != null && m_Depths.TryGetValue(node, out known))
                {
                    depth = known + 1;
                    break;
                }
            }
            for (int i = m_Walk.Count - 1; i >= 0; --i)
                m_Depths[m_Walk[i]] = depth++;
            m_Walk.Clear();
            return m_Depths[t];
        }

        // Forgets every depth: the hierarchy may change before the next pass.
        internal void Clear()
        {
            m_Depths.Clear();
            m_Walk.Clear();
        }
    }
}
