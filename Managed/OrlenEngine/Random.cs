using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public sealed class Random
    {
        // Both bounds inclusive, in either order.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern float Range(float min, float max);

        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
