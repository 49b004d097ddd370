using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A camera the platform reports.
    [StructLayout(LayoutKind.Sequential)]
    public struct WebCamDevice
    {
        private string m_Name;
        // Bit 0: the camera faces the user.
        private int m_Flags;

        public string name { get { return m_Name; } }
        public bool isFrontFacing { get { return (m_Flags & 1) == 1; } }
    }

    // A texture that a device camera's feed fills while it plays.
    public sealed class WebCamTexture : Texture
    {
        // The default device at its own size and rate.
        public WebCamTexture() { Internal_CreateWebCamTexture(this, "", 0, 0, 0); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateWebCamTexture(WebCamTexture self, string scriptingDevice, int requestedWidth,
                                                                int requestedHeight, int maxFramerate);

        public void Play() { INTERNAL_CALL_Play(this); }
        public void Stop() { INTERNAL_CALL_Stop(this); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_Play(WebCamTexture self);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_Stop(WebCamTexture self);

        public extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern bool didUpdateThisFrame
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern WebCamDevice[] devices
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern string deviceName
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float requestedFPS
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int requestedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int requestedHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
    }
}
