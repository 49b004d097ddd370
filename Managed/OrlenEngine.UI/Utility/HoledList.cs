using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // An ordered set whose members keep the order they came in and their places beside: one that
    // leaves leaves a hole (a null) in its place, so adding and removing n members costs steps
    // linear in n, and a walk by index over Count slots passes over the holes and sees no member
    // move. The owner closes the holes up (CloseHoles) when it is not walking, at whatever share
    // of holes suits it. Membership is by reference.
    internal sealed class HoledList<T> where T : class
    {
        private readonly List<T> m_Slots = new List<T>();
        private readonly Dictionary<T, int> m_Places = new Dictionary<T, int>();
        private int m_Holes;

        // The slots, holes included: walk 0 .. Count - 1 and pass over nulls.
        internal int Count { get { return m_Slots.Count; } }
        internal int MemberCount { get { return m_Places.Count; } }
        internal int Holes { get { return m_Holes; } }
        internal T this[int slot] { get { return m_Slots[slot]; } }

        internal bool Contains(T member) { return m_Places.ContainsKey(member); }

        // False when it is a member already.
        internal bool Add(T member)
        {
            if (m_Places.ContainsKey(member))
                return false;
            m_Places.Add(member, m_Slots.Count);
            m_Slots.Add(member);
            return true;
        }

        // False when it was no member.
        internal bool Remove(T member)
        {
            int place;
            if (!m_Places.TryGetValue(member, out place))
                return false;
            m_Places.Remove(member);
            m_Slots[place] = null;
            m_Holes++;
            return true;
        }

        internal void CloseHoles()
        {
            int kept = 0;
            for (int i = 0; i < m_Slots.Count; i++)
            {
                T member = m_Slots[i];
                if (ReferenceEquals(member, null))
                    continue;
                m_Slots[kept] = member;
                m_Places[member] = kept;
                kept++;
            }
            m_Slots.RemoveRange(kept, m_Slots.Count - kept);
            m_Holes = 0;
        }

        internal void Clear()
        {
            m_Slots.Clear();
            m_Places.Clear();
            m_Holes = 0;
        }
    }
}
