using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public sealed class Time
    {
        // The fixed step while the fixed-step loop runs.
        public static extern float deltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern float unscaledTime
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern float unscaledDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern int frameCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // How fast game time runs against real time; above 100 it is clamped to 100.
        public static extern float timeScale
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
    }
}
