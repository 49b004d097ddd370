using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Every enabled raycaster of the process, in the order they were enabled.
    public static class RaycasterRegistry
    {
        private static readonly List<RaycasterBase> s_Raycasters = new List<RaycasterBase>();

        public static void Add(RaycasterBase raycaster)
        {
            if (s_Raycasters.Contains(raycaster))
                return;
            s_Raycasters.Add(raycaster);
        }

        public static void Remove(RaycasterBase raycaster)
        {
            if (s_Raycasters.Contains(raycaster))
                s_Raycasters.Remove(raycaster);
        }

        public static List<RaycasterBase> list { get { return s_Raycasters; } }
    }
}
