// Case tables of the scripts' physics queries and camera textures, run by the engine's tests
// (PhysicsQueryBindingsTests): each returns its failed cases, one a line. The engine side puts a
// ground plane through the origin, facing up, in layer 0 when the table names one.
using System;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Physics
{
    public static class PhysicsQueryCases
    {
        static string Thrown(Action action)
        {
            try { action(); }
            catch (Exception e) { return e.GetType().Name; }
            return "nothing";
        }

        public static string RaysHitTheGroundPlane()
        {
            Checks c = new Checks();
            RaycastHit hit;
            Vector3 above = new Vector3(1.0f, 5.0f, 2.0f);
            c.True(OrlenEngine.Physics.Raycast(above, new Vector3(0.0f, -3.0f, 0.0f), out hit, float.PositiveInfinity, 1,
                                               QueryTriggerInteraction.UseGlobal), "straight down, any distance");
            c.Near(new Vector3(1.0f, 0.0f, 2.0f), hit.point, 1e-5f, "the hit point");
            c.Near(new Vector3(0.0f, 1.0f, 0.0f), hit.normal, 1e-5f, "the plane's normal");
            c.Near(5.0f, hit.distance, 1e-5f, "the distance along the normalised direction");
            c.True(hit.collider == null, "the analytic world has no collider objects");
            c.True(!OrlenEngine.Physics.Raycast(new Ray(above, Vector3.down), out hit, 4.0f, 1), "the plane lies beyond the distance");
            c.True(!OrlenEngine.Physics.Raycast(new Ray(above, Vector3.down), out hit, 10.0f, 2), "a layer mask without the plane's layer");
            c.True(!OrlenEngine.Physics.Raycast(above, Vector3.zero, out hit, 10.0f, 1, QueryTriggerInteraction.UseGlobal),
                   "a zero direction is no ray");
            c.True(!OrlenEngine.Physics.Raycast(new Ray(above, Vector3.up), out hit, 10.0f, 1), "away from the plane");
            RaycastHit[] all = OrlenEngine.Physics.RaycastAll(new Ray(above, Vector3.down), 10.0f, 1);
            c.Same(1, all.Length, "the nearest hit of all");
            c.Same(0, OrlenEngine.Physics.RaycastAll(above, Vector3.zero, 10.0f, 1, QueryTriggerInteraction.Collide).Length,
                   "no hits for a zero direction");
            return c.Report();
        }

        // The engine side puts a wide box collider named "Ground" under the origin, its top at y = 0,
        // into the physics scene.
        public static string RaysHitTheGroundCollider()
        {
            Checks c = new Checks();
            RaycastHit hit;
            Vector3 above = new Vector3(1.0f, 5.0f, 2.0f);
            c.True(OrlenEngine.Physics.Raycast(above, new Vector3(0.0f, -3.0f, 0.0f), out hit, float.PositiveInfinity, 1,
                                               QueryTriggerInteraction.UseGlobal), "straight down, any distance");
            c.Near(new Vector3(1.0f, 0.0f, 2.0f), hit.point, 1e-4f, "the hit point");
            c.Near(new Vector3(0.0f, 1.0f, 0.0f), hit.normal, 1e-4f, "the box's top face");
            c.Near(5.0f, hit.distance, 1e-4f, "the distance along the normalised direction");
            c.True(hit.collider != null && hit.collider.gameObject.name == "Ground", "the hit names the ground's collider");
            c.True(!OrlenEngine.Physics.Raycast(new Ray(above, Vector3.down), out hit, 4.0f, 1), "the box lies beyond the distance");
            c.True(!OrlenEngine.Physics.Raycast(new Ray(above, Vector3.down), out hit, 10.0f, 2), "a layer mask without the box's layer");
            RaycastHit[] all = OrlenEngine.Physics.RaycastAll(new Ray(above, Vector3.down), 10.0f, 1);
            c.Same(1, all.Length, "every hit along the ray");
            c.True(all.Length == 1 && all[0].collider != null && all[0].collider.gameObject.name == "Ground", "the all-hits query names the ground too");
            return c.Report();
        }

        public static string NothingIsHitWithoutAPhysicsScene()
        {
            Checks c = new Checks();
            RaycastHit hit;
            c.True(!OrlenEngine.Physics.Raycast(new Ray(Vector3.up, Vector3.down), out hit, 10.0f, -1), "no physics module");
            c.Same(0, OrlenEngine.Physics.RaycastAll(new Ray(Vector3.up, Vector3.down), 10.0f, -1).Length, "no hits at all");
            RaycastHit2D hit2D = Physics2D.Raycast(Vector2.zero, new Vector2(1.0f, 0.0f), 10.0f, -1);
            c.True(hit2D.collider == null && hit2D.point == Vector2.zero && hit2D.fraction == 0.0f, "a 2-D miss is all zeros");
            c.True(hit2D.rigidbody == null && hit2D.transform == null, "a miss has no body and no transform");
            c.Same(0, Physics2D.RaycastAll(Vector2.zero, new Vector2(1.0f, 0.0f), 10.0f, -1).Length, "no 2-D hits");

            GameObject holder = new GameObject("Collider holder");
            MeshCollider collider = holder.AddComponent<MeshCollider>();
            c.True(collider != null, "a mesh collider is made");
            collider.sharedMesh = new Mesh();
            collider.enabled = false;
            Object.DestroyImmediate(holder);
            c.Same("NullReferenceException", Thrown(() => collider.enabled = true), "a destroyed collider");
            return c.Report();
        }

        static bool Near(Vector2 expected, Vector2 actual, float tolerance)
        {
            return Math.Abs(expected.x - actual.x) <= tolerance && Math.Abs(expected.y - actual.y) <= tolerance;
        }

        // The engine side puts two unit 2-D boxes on the x axis in layer 0: "Near" at x = 2 without
        // a body, "Far" at x = 5, depth 3, with a 2-D body.
        public static string TwoDimensionalRaysAndBodies()
        {
            Checks c = new Checks();
            Vector2 right = new Vector2(1.0f, 0.0f);
            RaycastHit2D hit = Physics2D.Raycast(Vector2.zero, right, 10.0f, -1);
            c.True(hit.collider != null && hit.collider.gameObject.name == "Near", "the nearest box first");
            c.Near(0.15f, hit.fraction, 1e-4f, "its face 1.5 along the 10");
            c.True(Near(new Vector2(1.5f, 0.0f), hit.point, 1e-4f), "the point on its face");
            c.True(Near(new Vector2(-1.0f, 0.0f), hit.normal, 1e-4f), "the face's normal");
            c.True(hit.collider != null && hit.collider.attachedRigidbody == null, "the near box has no body");
            RaycastHit2D[] all = Physics2D.RaycastAll(Vector2.zero, right, 10.0f, -1);
            c.Same(2, all.Length, "both boxes");
            c.True(all.Length == 2 && all[0].collider.gameObject.name == "Near" && all[1].collider.gameObject.name == "Far", "by fraction");
            c.True(all.Length == 2 && all[1].rigidbody != null && all[1].rigidbody.gameObject.name == "Far", "the far box's body");
            RaycastHit2D deep = Physics2D.Raycast(Vector2.zero, right, 10.0f, -1, 2.0f, 4.0f);
            c.True(deep.collider != null && deep.collider.gameObject.name == "Far", "only the far box lies between depths 2 and 4");
            c.True(Physics2D.Raycast(Vector2.zero, right, 1.0f, -1).collider == null, "short of both");
            c.Same(0, Physics2D.RaycastAll(Vector2.zero, right, 10.0f, 2).Length, "a mask without layer 0");
            c.Same(0, Physics2D.RaycastAll(Vector2.zero, Vector2.zero, 10.0f, -1).Length, "a zero direction");

            Collider2D near = hit.collider;
            Object.DestroyImmediate(near);
            c.Same("NullReferenceException", Thrown(() => { Rigidbody2D body = near.attachedRigidbody; }), "a destroyed collider");
            return c.Report();
        }

        // The engine side puts a mesh collider on "Shape" with the mesh "Cube".
        public static string MeshColliderStateFromScripts()
        {
            Checks c = new Checks();
            GameObject shape = GameObject.Find("Shape");
            c.True(shape != null, "the engine's object");
            MeshCollider collider = shape != null ? shape.GetComponent<MeshCollider>() : null;
            c.True(collider != null, "its mesh collider");
            if (collider == null)
                return c.Report();
            collider.sharedMesh = null;
            collider.enabled = false;
            return c.Report();
        }

        public static string CameraTexturesWithoutACamera()
        {
            Checks c = new Checks();
            WebCamTexture texture = new WebCamTexture();
            c.Same("no camera available.", texture.deviceName, "without cameras the placeholder name");
            c.Same(0, texture.requestedWidth, "its own width");
            c.Same(0, texture.requestedHeight, "its own height");
            c.Same(0.0f, texture.requestedFPS, "its own rate");
            c.Same(0, WebCamTexture.devices.Length, "no camera is listed");
            texture.requestedWidth = 640;
            texture.requestedHeight = 480;
            texture.requestedFPS = 30.0f;
            texture.deviceName = "Back Camera";
            c.True(texture.requestedWidth == 640 && texture.requestedHeight == 480 && texture.requestedFPS == 30.0f &&
                   texture.deviceName == "Back Camera", "the requests are kept");
            texture.Play();
            c.True(texture.isPlaying && !texture.didUpdateThisFrame, "it plays without a camera but never updates");
            texture.Stop();
            c.True(!texture.isPlaying, "stopped");
            Object.DestroyImmediate(texture);
            c.Same("NullReferenceException", Thrown(() => texture.Play()), "a destroyed texture");
            return c.Report();
        }

        public static string CameraTexturesWithTwoCameras()
        {
            Checks c = new Checks();
            WebCamDevice[] devices = WebCamTexture.devices;
            c.Same(2, devices.Length, "both cameras");
            if (devices.Length != 2)
                return c.Report();
            c.Same("Cam", devices[0].name, "the first keeps its name");
            c.Same("Cam 1", devices[1].name, "the second gets a number");
            c.True(!devices[0].isFrontFacing && devices[1].isFrontFacing, "the second faces the user");
            WebCamTexture texture = new WebCamTexture();
            c.Same("Cam", texture.deviceName, "the first camera by default");
            Object.DestroyImmediate(texture);
            return c.Report();
        }
    }
}
