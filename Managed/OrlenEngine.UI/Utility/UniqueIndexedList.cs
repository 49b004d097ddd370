using System;
using System.Collections;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // An ordered set with constant-time membership, position lookup and removal; removing moves the
    // last member into the hole, so order is not kept. Walk it by index: it has no enumerator.
    public class UniqueIndexedList<T> : IList<T>
    {
        private readonly List<T> m_List = new List<T>();
        private readonly Dictionary<T, int> m_Positions = new Dictionary<T, int>();

        public void Add(T item)
        {
            if (m_Positions.ContainsKey(item))
                return;
            m_List.Add(item);
            m_Positions.Add(item, m_List.Count - 1);
        }

        public bool Remove(T item)
        {
            int index;
            if (!m_Positions.TryGetValue(item, out index))
                return false;
            RemoveAt(index);
            return true;
        }

        public void RemoveAt(int index)
        {
            T item = m_List[index];
            m_Positions.Remove(item);
            int last = m_List.Count - 1;
            if (index == last)
            {
                m_List.RemoveAt(last);
                return;
            }
            T moved = m_List[last];
            m_List[index] = moved;
            m_Positions[moved] = index;
            m_List.RemoveAt(last);
        }

        public bool Contains(T item) { return m_Positions.ContainsKey(item); }

        public int IndexOf(T item)
        {
            int index;
            return m_Positions.TryGetValue(item, out index) ? index : -1;
        }

        public T this[int index]
        {
            get { return m_List[index]; }
            set
            {
                T old = m_List[index];
                m_Positions.Remove(old);
                m_List[index] = value;
                m_Positions[value] = index;
            }
        }

        public int Count { get { return m_List.Count; } }
        public bool IsReadOnly { get { return false; } }

        public void Clear()
        {
            m_List.Clear();
            m_Positions.Clear();
        }

        public void CopyTo(T[] array, int arrayIndex) { m_List.CopyTo(array, arrayIndex); }

        // Each accepted member is removed in place: the member moved into its slot is looked at next.
        public void RemoveAll(Predicate<T> match)
        {
            int i = 0;
            while (i < m_List.Count)
            {
                T item = m_List[i];
                if (match(item))
                    Remove(item);
                else
                    i++;
            }
        }

        public void Sort(Comparison<T> sortLayoutFunction)
        {
            m_List.Sort(sortLayoutFunction);
            for (int i = 0; i < m_List.Count; ++i)
                m_Positions[m_List[i]] = i;
        }

        public void Insert(int index, T item)
        {
            throw new NotSupportedException("Random access insertion is not supported: an indexed set keeps no order an insertion could respect.");
        }

        public IEnumerator<T> GetEnumerator() { throw new NotImplementedException(); }

        IEnumerator IEnumerable.GetEnumerator() { return GetEnumerator(); }
    }
}
