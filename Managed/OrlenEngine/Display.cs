using System;

namespace OrlenEngine
{
    public sealed class Display
    {
        public delegate void DisplaysUpdatedDelegate();

        internal IntPtr nativeDisplay;

        public static Display[] displays = new Display[] { new Display() };
        private static Display _mainDisplay = displays[0];
        public static event DisplaysUpdatedDelegate onDisplaysUpdated = null;

        internal Display() { nativeDisplay = IntPtr.Zero; }
        internal Display(IntPtr nativeDisplay) { this.nativeDisplay = nativeDisplay; }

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
    }
}
