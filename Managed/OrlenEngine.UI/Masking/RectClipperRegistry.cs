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

        private static int s_PassCount;
        private static int s_CurrentPass;

        // The pass running, numbered from 1, or 0 outside one: within a pass nothing moves, so what
        // a mask works out may be kept for the rest of it.
        internal static int currentPass { get { return s_CurrentPass; } }

        public static void ClipAll()
        {
            MaskNotices.FlushClipParents();
            UniqueIndexedList<IRectClipper> clippers = instance.m_Clippers;
            if (++s_PassCount <= 0)
                s_PassCount = 1;
            s_CurrentPass = s_PassCount;
            MaskSearchPass.Begin();
            try
            {
                for (int i = 0; i < clippers.Count; ++i)
                    clippers[i].ApplyClipping();
            }
            finally
            {
                MaskSearchPass.End();
                s_CurrentPass = 0;
            }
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
