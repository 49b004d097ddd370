using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum ColorSpace
    {
        Uninitialized = -1,
        Gamma = 0,
        Linear = 1,
    }

    public sealed class QualitySettings : Object
    {
        // The player settings' colour space as the device allows it.
        public static extern ColorSpace activeColorSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
