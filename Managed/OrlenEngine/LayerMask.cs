using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A set of layers: bit n stands for layer n. Shares the native layer mask layout, one 32-bit
    // word.
    [StructLayout(LayoutKind.Sequential)]
    public struct LayerMask
    {
        private int m_Mask;

        public int value { get { return m_Mask; } set { m_Mask = value; } }

        public static implicit operator int(LayerMask mask) { return mask.m_Mask; }

        public static implicit operator LayerMask(int intVal)
        {
            LayerMask mask;
            mask.m_Mask = intVal;
            return mask;
        }

        // The name of layer 0 to 31 (empty when unnamed); any other index logs "Layer index out of
        // bounds" and gives the empty string.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern string LayerToName(int layer);

        // -1 when no layer has the name.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern int NameToLayer(string layerName);

        // Names without a layer add nothing.
        public static int GetMask(params string[] layerNames)
        {
            int mask = 0;
            foreach (string name in layerNames)
            {
                int layer = NameToLayer(name);
                if (layer != -1)
                    mask |= 1 << layer;
            }
            return mask;
        }
    }
}
