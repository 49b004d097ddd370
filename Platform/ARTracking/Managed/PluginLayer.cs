using System.Runtime.CompilerServices;

namespace ArKit
{
    // The kit's native plug-in functions. Calls that pass only numbers keep the functions' own names.
    public static class PluginLayer
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ConfigureFeed(string spec);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void arSetCameraFieldOfView(float degrees);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arInitialize();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void arDeinitialize();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arIsInitialized();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetLastError();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int LoadDataSet(string descriptionPath);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arActivateDataSet(int handle);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arDeactivateDataSet(int handle);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arStartCamera();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arStopCamera();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arStartTracker();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arStopTracker();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int cameraDeviceSetFlashTorchMode(int on);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int cameraDeviceSetFocusMode(int mode);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arSetFrameFormat(int format, int enabled);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int hasSurfaceBeenRecreated();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void arSetSurfaceOrientationIOS(int orientation);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arGetSurfaceOrientation();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arGetTargetCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetTargetName(int targetId);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool GetTargetSize(int targetId, float[] widthAndHeight);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int UpdateQueryState(int frame, int[] ids, int[] statuses, float[] poses);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void GetProjectionMatrix(float nearPlane, float farPlane, float[] matrix);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int arIsRendererReady();
    }

    // The kit's numbers.
    public static class TrackingStatus
    {
        public const int NotFound = -1;
        public const int Unknown = 0;
        public const int Undefined = 1;
        public const int Detected = 2;
        public const int Tracked = 3;
        public const int ExtendedTracked = 4;
    }

    public static class RenderEvents
    {
        public const int SetupRenderer = 101;
        public const int DrawBackground = 102;
        public const int ReleaseRenderer = 105;
    }
}
