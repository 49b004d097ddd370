using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum CameraClearFlags
    {
        Skybox = 1,
        Color = 2,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4,
    }

    [Flags]
    public enum DepthTextureMode
    {
        None = 0,
        Depth = 1,
        DepthNormals = 2,
    }

    public sealed class Camera : Behaviour
    {
        public delegate void CameraCallback(Camera cam);

        public static CameraCallback onPreCull;
        public static CameraCallback onPreRender;
        public static CameraCallback onPostRender;

        // Called by the engine around the rendering of each camera.
        static void FireOnPreCull(Camera cam)
        {
            if (onPreCull != null)
                onPreCull(cam);
        }

        static void FireOnPreRender(Camera cam)
        {
            if (onPreRender != null)
                onPreRender(cam);
        }

        static void FireOnPostRender(Camera cam)
        {
            if (onPostRender != null)
                onPostRender(cam);
        }

        public extern float fieldOfView
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern float nearClipPlane
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float farClipPlane
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float orthographicSize
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool orthographic
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float depth
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float aspect
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int cullingMask
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int eventMask
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern CameraClearFlags clearFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern DepthTextureMode depthTextureMode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public Rect rect
        {
            get
            {
                Rect value;
                INTERNAL_get_rect(out value);
                return value;
            }
            set { INTERNAL_set_rect(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_rect(out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_rect(ref Rect value);

        public Rect pixelRect
        {
            get
            {
                Rect value;
                INTERNAL_get_pixelRect(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_pixelRect(out Rect value);

        public extern RenderTexture targetTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public Matrix4x4 worldToCameraMatrix
        {
            get
            {
                Matrix4x4 value;
                INTERNAL_get_worldToCameraMatrix(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_worldToCameraMatrix(out Matrix4x4 value);

        public Matrix4x4 projectionMatrix
        {
            get
            {
                Matrix4x4 value;
                INTERNAL_get_projectionMatrix(out value);
                return value;
            }
            set { INTERNAL_set_projectionMatrix(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_projectionMatrix(out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_projectionMatrix(ref Matrix4x4 value);

        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_WorldToScreenPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 position, out Vector3 value);

        public Vector3 WorldToViewportPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_WorldToViewportPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_WorldToViewportPoint(Camera self, ref Vector3 position, out Vector3 value);

        public Vector3 ScreenToViewportPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_ScreenToViewportPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_ScreenToViewportPoint(Camera self, ref Vector3 position, out Vector3 value);

        // Only x and y of the point are used.
        public Ray ScreenPointToRay(Vector3 position)
        {
            Ray value;
            INTERNAL_CALL_ScreenPointToRay(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 position, out Ray value);

        public static extern Camera main
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern Camera current
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern int allCamerasCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static Camera[] allCameras
        {
            get
            {
                Camera[] cameras = new Camera[allCamerasCount];
                GetAllCameras(cameras);
                return cameras;
            }
        }

        // Fills the array with the on-screen cameras, then the off-screen ones; returns their number.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern int GetAllCameras(Camera[] cameras);

        // Whether HDR is in effect for this camera (the device and path allow it), not only asked for.
        public extern bool hdr
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // Renders the camera once, now, even while it is disabled.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Render();

        // The same with a replacement shader chosen by tag (null: none).
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void RenderWithShader(Shader shader, string replacementTag);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void CopyFrom(Camera other);

        // The mouse-event raycasts: the mask used is the camera's culling and event masks.
        internal GameObject RaycastTry(Ray ray, float distance, int layerMask)
        {
            return INTERNAL_CALL_RaycastTry(this, ref ray, distance, layerMask, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern GameObject INTERNAL_CALL_RaycastTry(Camera self, ref Ray ray, float distance, int layerMask, int queryTriggerInteraction);

        internal GameObject RaycastTry2D(Ray ray, float distance, int layerMask)
        {
            return INTERNAL_CALL_RaycastTry2D(this, ref ray, distance, layerMask);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern GameObject INTERNAL_CALL_RaycastTry2D(Camera self, ref Ray ray, float distance, int layerMask);
    }
}
