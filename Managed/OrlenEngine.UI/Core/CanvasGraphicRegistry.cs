using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The graphics of every canvas, which the graphic raycaster walks. A canvas keeps its set once
    // it had one, even emptied, while it lives; the sets of canvases that are gone are dropped when
    // a new set is made, or every canvas made and destroyed would stay in the map with its set.
    public class CanvasGraphicRegistry
    {
        private static CanvasGraphicRegistry s_Instance;
        private static readonly List<Graphic> s_EmptyList = new List<Graphic>();

        private Dictionary<Canvas, UniqueIndexedList<Graphic>> m_Graphics = new Dictionary<Canvas, UniqueIndexedList<Graphic>>();

        protected CanvasGraphicRegistry() { }

        public static CanvasGraphicRegistry instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new CanvasGraphicRegistry();
                return s_Instance;
            }
        }

        public static void AddGraphic(Canvas c, Graphic graphic)
        {
            if (c == null)
                return;
            UniqueIndexedList<Graphic> graphics;
            if (instance.m_Graphics.TryGetValue(c, out graphics))
            {
                graphics.Add(graphic);
                return;
            }
            instance.DropDestroyedCanvases();
            graphics = new UniqueIndexedList<Graphic>();
            graphics.Add(graphic);
            instance.m_Graphics.Add(c, graphics);
        }

        // How many canvases have a set.
        public static int canvasCount { get { return instance.m_Graphics.Count; } }

        // A destroyed canvas no longer hashes as it was stored, so the map is made again without it.
        private void DropDestroyedCanvases()
        {
            bool anyGone = false;
            foreach (Canvas canvas in m_Graphics.Keys)
                anyGone = anyGone || canvas == null;
            if (!anyGone)
                return;
            Dictionary<Canvas, UniqueIndexedList<Graphic>> kept = new Dictionary<Canvas, UniqueIndexedList<Graphic>>();
            foreach (KeyValuePair<Canvas, UniqueIndexedList<Graphic>> entry in m_Graphics)
                if (entry.Key != null)
                    kept.Add(entry.Key, entry.Value);
            m_Graphics = kept;
        }

        public static void RemoveGraphic(Canvas c, Graphic graphic)
        {
            if (c == null)
                return;
            UniqueIndexedList<Graphic> graphics;
            if (instance.m_Graphics.TryGetValue(c, out graphics))
                graphics.Remove(graphic);
        }

        // Not to be changed by the caller.
        public static IList<Graphic> GraphicsOf(Canvas canvas)
        {
            UniqueIndexedList<Graphic> graphics;
            if (canvas != null && instance.m_Graphics.TryGetValue(canvas, out graphics))
                return graphics;
            return s_EmptyList;
        }
    }
}
