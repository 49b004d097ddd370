// The objects the mouse-event tests point at: each logs the mouse messages it receives as
// "object:message", and the cameras they are seen through.
using OrlenEngine;
using OrlenTests.Api;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.MouseEvents
{
    public class MouseLogScript : MonoBehaviour
    {
        public static string log = "";

        void Note(string message) { log += (log.Length == 0 ? "" : " ") + gameObject.name + ":" + message; }

        void OnMousePressed() { Note("Pressed"); }
        void OnMouseReleased() { Note("Released"); }
        void OnMouseClicked() { Note("Clicked"); }
        void OnMouseDragged() { Note("Dragged"); }
        void OnMouseEntered() { Note("Entered"); }
        void OnMouseHovered() { Note("Hovered"); }
        void OnMouseLeft() { Note("Left"); }
    }

    public static class MouseEventCases
    {
        public static GameObject MakeTarget(string name)
        {
            GameObject target = new GameObject(name);
            target.AddComponent<MouseLogScript>();
            return target;
        }

        // A camera that sees and sends events for the layers in `mask`; cameras of equal depth are
        // listed in the order they were made.
        public static Camera MakeCamera(string name, int mask)
        {
            Camera camera = new GameObject(name).AddComponent<Camera>();
            camera.cullingMask = mask;
            return camera;
        }

        public static void AddGUILayer(Camera camera) { camera.gameObject.AddComponent<GUILayer>(); }

        public static void SetClearFlags(Camera camera, int flags) { camera.clearFlags = (CameraClearFlags)flags; }

        public static string TakeLog()
        {
            string taken = MouseLogScript.log;
            MouseLogScript.log = "";
            return taken;
        }

        public static string GUILayerHitTest()
        {
            Checks c = new Checks();
            GUILayer layer = MakeCamera("Layered", -1).gameObject.AddComponent<GUILayer>();
            c.True(layer != null, "a camera takes a GUI layer");
            c.True(layer.HitTest(new Vector3(10, 10, 0)) == null, "no element lies under the point");
            Object.DestroyImmediate(layer.gameObject);
            c.Same("NullReferenceException", Catch.Of(() => layer.HitTest(Vector3.zero)).Split(':')[0], "a destroyed layer");
            return c.Report();
        }
    }
}
