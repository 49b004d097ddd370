using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Lists borrowed for the length of one operation; a list comes back empty. One pool per element
    // type, kept for the rest of the process once the type was first used.
    public static class ScratchListPool<T>
    {
        private static readonly OrlenAction<List<T>> s_EmptyOnRelease = EmptyList;
        private static readonly RecyclePool<List<T>> s_Pool = new RecyclePool<List<T>>(null, s_EmptyOnRelease);

        public static List<T> Get() { return s_Pool.Get(); }

        public static void Release(List<T> toRelease) { s_Pool.Release(toRelease); }

        private static void EmptyList(List<T> list) { list.Clear(); }
    }
}
