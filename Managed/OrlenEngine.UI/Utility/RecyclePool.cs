using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine.UI
{
    // Reuses elements given back instead of allocating new ones: the last released is handed out
    // first. An element released while it already waits in the pool is refused with an error, so
    // two later Get calls can never hand out the same object. Main thread only.
    public class RecyclePool<T> where T : class, new()
    {
        private readonly Stack<T> m_Released = new Stack<T>();
        private readonly HashSet<T> m_ReleasedSet = new HashSet<T>(ReferenceIdentity.Instance);
        private readonly OrlenAction<T> m_ActionOnGet;
        private readonly OrlenAction<T> m_ActionOnRelease;

        public RecyclePool(OrlenAction<T> actionOnGet, OrlenAction<T> actionOnRelease)
        {
            m_ActionOnGet = actionOnGet;
            m_ActionOnRelease = actionOnRelease;
        }

        public int createdCount { get; private set; }
        public int inUseCount { get { return createdCount - idleCount; } }
        public int idleCount { get { return m_Released.Count; } }

        public T Get()
        {
            T element;
            if (m_Released.Count == 0)
            {
                element = new T();
                createdCount++;
            }
            else
            {
                element = m_Released.Pop();
                m_ReleasedSet.Remove(element);
            }
            if (m_ActionOnGet != null)
                m_ActionOnGet(element);
            return element;
        }

        public void Release(T element)
        {
            if (m_ReleasedSet.Contains(element))
            {
                Debug.LogError("Internal error. Trying to release an object that is already released to the pool.");
                return;
            }
            if (m_ActionOnRelease != null)
                m_ActionOnRelease(element);
            m_Released.Push(element);
            m_ReleasedSet.Add(element);
        }

        // The pool tracks objects, not values: two equal lists are still two elements.
        private sealed class ReferenceIdentity : IEqualityComparer<T>
        {
            public static readonly ReferenceIdentity Instance = new ReferenceIdentity();
            public bool Equals(T x, T y) { return ReferenceEquals(x, y); }
            public int GetHashCode(T obj) { return RuntimeHelpers.GetHashCode(obj); }
        }
    }
}
