// Case tables of the physics raycasters, run by UIEventSystemTests (whose driver stands in a 3-D
// world that hits one collider per layer mask). No 2-D collider can be made here: the 2-D hits'
// own steps wait for the 2-D physics.
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // Hands hits of the test's making to the raycasters' append steps.
    public class ProbePhysicsRaycaster : PhysicsRaycaster
    {
        public void Append(RaycastHit[] hits, UIPointerEventData data, List<UIRaycastResult> results) { AppendHits(hits, data, results); }
    }

    public class ProbePhysics2DRaycaster : Physics2DRaycaster
    {
        public void Append(RaycastHit2D[] hits, UIPointerEventData data, List<UIRaycastResult> results) { AppendHits2D(hits, data, results); }
    }

    public static class RaycasterCases
    {
        const BindingFlags kFields = BindingFlags.Instance | BindingFlags.NonPublic;

        static T WithFields<T>(params object[] namesAndValues) where T : struct
        {
            object boxed = new T();
            for (int i = 0; i < namesAndValues.Length; i += 2)
                typeof(T).GetField((string)namesAndValues[i], kFields).SetValue(boxed, namesAndValues[i + 1]);
            return (T)boxed;
        }

        public static string CamerasGiveDepthMaskAndNoHitsWithoutOne()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                PhysicsRaycaster raycaster = scene.Make("Eye").AddComponent<PhysicsRaycaster>();
                Camera camera = raycaster.GetComponent<Camera>();
                c.Same(-1, raycaster.eventMask, "every layer by default");
                c.True(camera != null, "the raycaster brings its camera");
                c.True(raycaster.eventCamera == camera, "its own camera is the event camera");
                camera.depth = -1.5f;
                c.Same(-1, raycaster.depth, "the camera's depth truncated toward zero");
                camera.cullingMask = 6;
                raycaster.eventMask = 3;
                c.Same(2, raycaster.finalEventMask, "the camera's mask and the event mask");
                c.True(RaycasterRegistry.list.Contains(raycaster), "registered while enabled");
                raycaster.enabled = false;
                c.True(!RaycasterRegistry.list.Contains(raycaster), "unregistered when disabled");
                raycaster.enabled = true;
                string text = raycaster.ToString();
                c.True(text.Split('\n').Length == 4 && text.Contains("Eye") && text.Contains("-2147483648"), "four labelled lines: " + text);

                Object.DestroyImmediate(camera);
                c.True(raycaster.GetComponent<Camera>() == null, "the camera is gone");
                c.True(raycaster.eventCamera == null, "no camera here and no main camera");
                c.Same(0xFFFFFF, raycaster.depth, "the depth without a camera");
                c.Same(-1, raycaster.finalEventMask, "the mask without a camera");
                List<UIRaycastResult> results = new List<UIRaycastResult>();
                raycaster.Raycast(new UIPointerEventData(null), results);
                c.Same(0, results.Count, "no camera, no hits");
            }
            return c.Report();
        }

        // The driver's world hits "Layered" for a ray cast with mask 2 and "Everything" for mask -1.
        public static string TheQueryTakesTheFinalMaskAndTheWholeClipRange()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                PhysicsRaycaster raycaster = scene.Make("Eye").AddComponent<PhysicsRaycaster>();
                Camera camera = raycaster.GetComponent<Camera>();
                camera.nearClipPlane = 1;
                camera.farClipPlane = 51;
                camera.cullingMask = 6;
                raycaster.eventMask = 3;
                TestInput.SetWorldHit(2, scene.Make("Layered").AddComponent<MeshCollider>());
                List<UIRaycastResult> results = new List<UIRaycastResult> { new UIRaycastResult() };
                UIPointerEventData data = new UIPointerEventData(null) { position = new Vector2(10, 20) };
                raycaster.Raycast(data, results);
                c.Same(2, results.Count, "one hit appended");
                if (results.Count == 2)
                {
                    c.Same("Layered", results[1].gameObject != null ? results[1].gameObject.name : "null", "the collider of mask 2");
                    c.Same(1.0f, results[1].index, "numbered after the hit already there");
                    c.True(results[1].module == raycaster && results[1].screenPosition == data.position, "the raycaster and the pointer");
                }
                camera.cullingMask = 1;
                results.Clear();
                raycaster.Raycast(data, results);
                c.Same(0, results.Count, "mask 1 hits nothing in this world");
            }
            return c.Report();
        }

        public static string HitsAppendNearestFirstNumberedFromTheListsCount()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                ProbePhysicsRaycaster raycaster = scene.Make("Eye").AddComponent<ProbePhysicsRaycaster>();
                Collider five = scene.Make("Five").AddComponent<MeshCollider>();
                Collider two = scene.Make("Two").AddComponent<MeshCollider>();
                Collider nine = scene.Make("Nine").AddComponent<MeshCollider>();
                RaycastHit[] hits =
                {
                    WithFields<RaycastHit>("m_Distance", 5f, "m_Collider", five, "m_Point", new Vector3(0, 0, 5), "m_Normal", Vector3.back),
                    WithFields<RaycastHit>("m_Distance", 2f, "m_Collider", two),
                    WithFields<RaycastHit>("m_Distance", 9f, "m_Collider", nine),
                };
                List<UIRaycastResult> results = new List<UIRaycastResult> { new UIRaycastResult(), new UIRaycastResult() };
                raycaster.Append(hits, new UIPointerEventData(null), results);
                string order = "";
                for (int i = 2; i < results.Count; i++)
                    order += results[i].gameObject.name + "@" + results[i].index + " ";
                c.Same("Two@2 Five@3 Nine@4 ", order, "by distance, numbered from the list's count");
                c.True(results[3].worldPosition == new Vector3(0, 0, 5) && results[3].worldNormal == Vector3.back, "point and normal");
                c.True(results[3].depth == 0 && results[3].sortingLayer == 0 && results[3].sortingOrder == 0, "no depth or sorting in 3-D");

                ProbePhysics2DRaycaster flat = scene.Make("Flat").AddComponent<ProbePhysics2DRaycaster>();
                flat.Append(new RaycastHit2D[0], new UIPointerEventData(null), results);
                c.Same(5, results.Count, "no 2-D hits append nothing");
            }
            return c.Report();
        }
    }
}
