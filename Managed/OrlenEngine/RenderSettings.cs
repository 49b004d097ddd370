using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum FogMode
    {
        Linear = 1,
        Exponential = 2,
        ExponentialSquared = 3,
    }

    // The scene's render settings that scripts read.
    public sealed class RenderSettings : Object
    {
        public static extern FogMode fogMode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern float fogDensity
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern float fogStartDistance
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern float fogEndDistance
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
