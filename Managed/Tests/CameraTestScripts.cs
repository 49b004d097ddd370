// Case tables of the managed camera, run by the script bindings' tests: each returns its failed
// cases, one a line, so an empty text means every case held.
using System;
using OrlenEngine;
using OrlenTests.Api;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Cameras
{
    // Counts its calls; its Start step must have run before the first.
    public sealed class RenderObjectProbe : MonoBehaviour
    {
        public static string log = "";
        public bool started;
        public bool addsAnother;

        void Start() { started = true; }

        void OnRenderObject()
        {
            log += (started ? "" : "unstarted ") + gameObject.name + ";";
            if (addsAnother)
            {
                addsAnother = false;
                GameObject added = new GameObject("Added");
                added.AddComponent<RenderObjectProbe>();
            }
        }
    }

    public static class CameraCases
    {
        static string sEventLog = "";

        // The engine's cull and render send these to every listener.
        public static void WatchCameraEvents()
        {
            sEventLog = "";
            Camera.onPreCull = c => sEventLog += "PreCull " + c.gameObject.name + ";";
            Camera.onPreRender = c => sEventLog += "PreRender " + c.gameObject.name + ";";
            Camera.onPostRender = c => sEventLog += "PostRender " + c.gameObject.name + ";";
        }

        public static string StopWatchingCameraEvents()
        {
            Camera.onPreCull = null;
            Camera.onPreRender = null;
            Camera.onPostRender = null;
            return sEventLog;
        }

        static Camera Make(string name)
        {
            GameObject holder = new GameObject(name);
            return holder.AddComponent<Camera>();
        }

        static string Text(Rect r) { return string.Format("({0}, {1}, {2}, {3})", r.x, r.y, r.width, r.height); }
        static string Text(Vector3 v) { return string.Format("({0:0.###}, {1:0.###}, {2:0.###})", v.x, v.y, v.z); }

        public static string Settings()
        {
            Checks c = new Checks();
            Camera camera = Make("Settings");
            c.Same(60f, camera.fieldOfView, "field of view");
            c.Same(0.3f, camera.nearClipPlane, "near");
            c.Same(1000f, camera.farClipPlane, "far");
            c.Same(0f, camera.depth, "depth");
            c.Same(-1, camera.cullingMask, "culling mask");
            c.Same(-1, camera.eventMask, "event mask");
            c.Same((int)CameraClearFlags.Skybox, (int)camera.clearFlags, "clear flags");
            c.Same("(0, 0, 1, 1)", Text(camera.rect), "viewport");
            c.Same((int)DepthTextureMode.None, (int)camera.depthTextureMode, "depth texture mode");

            camera.nearClipPlane = 2f;
            camera.farClipPlane = 50f;
            camera.cullingMask = 0x0F0;
            camera.clearFlags = CameraClearFlags.Depth;
            camera.depthTextureMode = DepthTextureMode.Depth | DepthTextureMode.DepthNormals;
            c.Same(2f, camera.nearClipPlane, "near stored");
            c.Same(50f, camera.farClipPlane, "far stored");
            c.Same(0x0F0, camera.cullingMask, "culling mask stored");
            c.Same((int)CameraClearFlags.Depth, (int)camera.clearFlags, "clear flags stored");
            c.Same(3, (int)camera.depthTextureMode, "depth texture mode stored");
            // The perspective projection follows the planes: m22 = -(f + n) / (f - n).
            c.Near(-52f / 48f, camera.projectionMatrix.m22, 1e-5f, "projection from the new planes");

            camera.aspect = 2f;
            camera.rect = new Rect(0f, 0f, 0.5f, 0.25f);
            c.Same(2f, camera.aspect, "an explicit aspect survives a viewport change");
            c.Same("(0, 0, 0.5, 0.25)", Text(camera.rect), "viewport stored");

            camera.orthographic = true;
            camera.orthographicSize = 4f;
            c.Near(0.25f, camera.projectionMatrix.m11, 1e-6f, "orthographic height 2 x 4");
            c.Near(0.125f, camera.projectionMatrix.m00, 1e-6f, "orthographic width with aspect 2");

            Matrix4x4 explicitProjection = Matrix4x4.identity;
            explicitProjection.m00 = 3f;
            camera.projectionMatrix = explicitProjection;
            c.Same(3f, camera.projectionMatrix.m00, "an explicit projection is kept");
            c.Near(Matrix4x4.Scale(new Vector3(1f, 1f, -1f)), camera.worldToCameraMatrix, 0f, "the view flips z");
            Object.DestroyImmediate(camera.gameObject);
            return c.Report();
        }

        // The camera draws into the given 1024 x 768 texture from the origin along +z.
        public static string Conversions(RenderTexture target)
        {
            Checks c = new Checks();
            Camera camera = Make("Conversions");
            camera.targetTexture = target;
            c.True(camera.targetTexture == target, "target texture");
            c.Same("(0, 0, 1024, 768)", Text(camera.pixelRect), "pixel rect of the texture");
            c.Same("(512, 384, 10)", Text(camera.WorldToScreenPoint(new Vector3(0f, 0f, 10f))), "screen point ahead");
            c.Same("(0.5, 0.5, 10)", Text(camera.WorldToViewportPoint(new Vector3(0f, 0f, 10f))), "viewport point ahead");
            c.Same("(0.25, 0.75, 5)", Text(camera.ScreenToViewportPoint(new Vector3(256f, 576f, 5f))), "screen to viewport");
            Ray ray = camera.ScreenPointToRay(new Vector3(512f, 384f, 99f));
            c.Same("(0, 0, 0.3)", Text(ray.origin), "ray from the near plane");
            c.Same("(0, 0, 1)", Text(ray.direction), "ray along the view");
            camera.rect = new Rect(0.5f, 0.5f, 1f, 1f);
            c.Same("(512, 384, 512, 384)", Text(camera.pixelRect), "viewport clipped to the texture");
            camera.targetTexture = null;
            c.True(camera.targetTexture == null, "back to the screen");
            Object.DestroyImmediate(camera.gameObject);
            return c.Report();
        }

        public static string Registry()
        {
            Checks c = new Checks();
            int before = Camera.allCamerasCount;
            Camera back = Make("Back");
            Camera front = Make("Front");
            c.Same(before + 2, Camera.allCamerasCount, "two more cameras");
            Camera[] exact = new Camera[Camera.allCamerasCount];
            c.Same(exact.Length, Camera.GetAllCameras(exact), "an array of the count is filled");
            c.True(Array.IndexOf(exact, back) >= 0 && Array.IndexOf(exact, front) > Array.IndexOf(exact, back), "in list order");
            Camera[] longer = new Camera[exact.Length + 1];
            c.Same(exact.Length, Camera.GetAllCameras(longer), "a longer array keeps its tail");
            c.True(longer[exact.Length] == null, "the tail is untouched");
            c.Same("ArgumentException: Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to get the needed size.",
                   Catch.Of(() => Camera.GetAllCameras(new Camera[exact.Length - 1])), "one element short");
            c.Same("NullReferenceException: (null)", Catch.Of(() => Camera.GetAllCameras(null)), "no array");
            c.Same(exact.Length, Camera.allCameras.Length, "allCameras");
            front.enabled = false;
            c.Same(before + 1, Camera.allCamerasCount, "a disabled camera leaves the registry");
            Object.DestroyImmediate(back.gameObject);
            Object.DestroyImmediate(front.gameObject);
            c.Same(before, Camera.allCamerasCount, "destroyed cameras leave it");
            return c.Report();
        }

        public static string Copying()
        {
            Checks c = new Checks();
            Camera source = Make("Source");
            Camera target = Make("Target");
            source.nearClipPlane = 4f;
            source.cullingMask = 6;
            source.transform.position = new Vector3(1f, 2f, 3f);
            target.CopyFrom(null);
            c.Same(0.3f, target.nearClipPlane, "a null source changes nothing");
            target.CopyFrom(source);
            c.Same(4f, target.nearClipPlane, "near copied");
            c.Same(6, target.cullingMask, "mask copied");
            c.Same("(1, 2, 3)", Text(target.transform.position), "position copied");
            Object.DestroyImmediate(source.gameObject);
            c.Same("nothing", Catch.Of(() => target.CopyFrom(source)), "a destroyed source only logs");
            c.Same("NullReferenceException: ", Catch.Of(() => { float f = source.nearClipPlane; }), "a destroyed camera raises");
            Object.DestroyImmediate(target.gameObject);
            return c.Report();
        }

        // A plain render, one with a replacement shader and a non-ASCII tag, one with none; then
        // both calls on a destroyed camera.
        public static string ExplicitRenders(Camera cam, Shader shader)
        {
            Checks c = new Checks();
            cam.Render();
            cam.RenderWithShader(shader, "R\u00e4nder");
            cam.RenderWithShader(null, "");
            Camera gone = Make("Gone");
            Object.DestroyImmediate(gone.gameObject);
            c.Same("NullReferenceException: ", Catch.Of(() => gone.Render()), "a destroyed camera raises");
            c.Same("NullReferenceException: ", Catch.Of(() => gone.RenderWithShader(shader, "x")), "with a shader too");
            c.Same("NullReferenceException: ", Catch.Of(() => { bool h = gone.hdr; }), "and for hdr");
            return c.Report();
        }

        public static bool Hdr(Camera cam) { return cam.hdr; }

        public static Camera MakeCamera(string name) { return Make(name); }

        public static int ActiveColorSpace() { return (int)QualitySettings.activeColorSpace; }

        // Two probes on active objects, the first adding a third while it is called.
        public static void MakeRenderObjectProbes()
        {
            RenderObjectProbe.log = "";
            RenderObjectProbe first = new GameObject("First").AddComponent<RenderObjectProbe>();
            first.addsAnother = true;
            new GameObject("Second").AddComponent<RenderObjectProbe>();
        }

        public static string RenderObjectLog() { return RenderObjectProbe.log; }
    }
}
