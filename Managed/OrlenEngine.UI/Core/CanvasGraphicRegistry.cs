using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The graphics of every canvas, which the graphic raycaster walks. A canvas keeps its set once
    // it had one, even emptied.
    public class CanvasGraphicRegistry
    {
        private static CanvasGraphicRegistry s_Instance;
        private static readonly List<Graphic> s_EmptyList = new List<Graphic>();

        private readonly Dictionary<Canvas, UniqueIndexedList<Graphic>> m_Graphics = new Dictionary<Canvas, UniqueIndexedList<Graphic>>();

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
            graphics = new UniqueIndexedList<Graphic>();
            graphics.Add(graphic);
            instance.m_Graphics.Add(c, graphics);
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
