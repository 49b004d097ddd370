using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A colour or depth buffer of a display or render texture. The display calls fill only the
    // buffer pointer.
    [StructLayout(LayoutKind.Sequential)]
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;
    }

    public sealed class Display
    {
        public delegate void DisplaysUpdatedDelegate();

        // The shell's screen that keys the display's connection; zero for the display made before
        // the engine reported any.
        internal IntPtr nativeDisplay;

        public static Display[] displays = new Display[] { new Display() };
        private static Display _mainDisplay = displays[0];
        public static event DisplaysUpdatedDelegate onDisplaysUpdated = null;

        internal Display() { nativeDisplay = IntPtr.Zero; }
        internal Display(IntPtr nativeDisplay) { this.nativeDisplay = nativeDisplay; }

        public int renderingWidth { get { return Extent(false, false); } }
        public int renderingHeight { get { return Extent(false, true); } }
        public int systemWidth { get { return Extent(true, false); } }
        public int systemHeight { get { return Extent(true, true); } }

        public RenderBuffer colorBuffer { get { return RenderingBuffer(false); } }
        public RenderBuffer depthBuffer { get { return RenderingBuffer(true); } }

        // The native calls fill width and height (colour and depth) together; each property keeps
        // the one it names.
        private int Extent(bool system, bool wantHeight)
        {
            int w = 0, h = 0;
            if (system)
                GetSystemExtImpl(nativeDisplay, out w, out h);
            else
                GetRenderingExtImpl(nativeDisplay, out w, out h);
            return wantHeight ? h : w;
        }

        private RenderBuffer RenderingBuffer(bool wantDepth)
        {
            RenderBuffer color = new RenderBuffer(), depth = new RenderBuffer();
            GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
            return wantDepth ? depth : color;
        }

        public void Activate() { ActivateDisplayImpl(nativeDisplay, 0, 0, 60); }
        public void Activate(int width, int height, int refreshRate) { ActivateDisplayImpl(nativeDisplay, width, height, refreshRate); }
        public void SetParams(int width, int height, int x, int y) { SetParamsImpl(nativeDisplay, width, height, x, y); }
        public void SetRenderingResolution(int w, int h) { SetRenderingResolutionImpl(nativeDisplay, w, h); }

        // Screen coordinates relative to the display under them, with that display's index as z.
        public static Vector3 RelativeMouseAt(Vector3 inputMouseCoordinates)
        {
            int rx = 0, ry = 0;
            int x = (int)inputMouseCoordinates.x;
            int y = (int)inputMouseCoordinates.y;
            int display = RelativeMouseAtImpl(x, y, out rx, out ry);
            return new Vector3((float)rx, (float)ry, (float)display);
        }

        public static Display main { get { return _mainDisplay; } }

        // Called by the engine when the platform's displays change.
        private static void RecreateDisplayList(IntPtr[] nativeDisplay)
        {
            displays = new Display[nativeDisplay.Length];
            for (int i = 0; i < nativeDisplay.Length; ++i)
                displays[i] = new Display(nativeDisplay[i]);
            _mainDisplay = displays[0];
        }

        private static void FireDisplaysUpdated()
        {
            if (onDisplaysUpdated != null)
                onDisplaysUpdated();
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void ActivateDisplayImpl(IntPtr nativeDisplay, int width, int height, int refreshRate);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void SetParamsImpl(IntPtr nativeDisplay, int width, int height, int x, int y);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int RelativeMouseAtImpl(int x, int y, out int rx, out int ry);
    }
}
