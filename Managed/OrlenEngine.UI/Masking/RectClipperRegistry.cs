namespace OrlenEngine.UI
{
    // Every enabled rectangular mask, run once per canvas update after layout and before the
    // graphics rebuild, so clipping sees the final layout and graphics the final cull states.
    public class RectClipperRegistry
    {
        private static RectClipperRegistry s_Instance;

        private readonly UniqueIndexedList<IRectClipper> m_Clippers = new UniqueIndexedList<IRectClipper>();

        protected RectClipperRegistry() { }

        public static RectClipperRegistry instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new RectClipperRegistry();
                return s_Instance;
            }
        }

        public static void ClipAll()
        {
            UniqueIndexedList<IRectClipper> clippers = instance.m_Clippers;
            for (int i = 0; i < clippers.Count; ++i)
                clippers[i].ApplyClipping();
        }

        public static void Register(IRectClipper c)
        {
            if (c == null)
                return;
            instance.m_Clippers.Add(c);
        }

        public static void Unregister(IRectClipper c)
        {
            instance.m_Clippers.Remove(c);
        }
    }
}
