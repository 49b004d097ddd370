// Case tables of the event system: module choice, selection and the hit order, run by
// UIEventSystemTests.
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // A module whose support and wish to activate the case sets; it notes its life cycle.
    public class ScriptedModule : InputModuleBase
    {
        public bool supported = true;
        public bool wants;
        public bool overPointer;

        public override bool IsSupported() { return supported; }
        public override bool WantsActivation() { return wants && base.WantsActivation(); }
        public override void Process() { EventLog.Note(name + ":Process"); }
        public override void OnBecomeCurrent() { EventLog.Note(name + ":Become"); }
        public override void OnStopBeingCurrent() { EventLog.Note(name + ":Stop"); }
        public override void UpdateModule() { EventLog.Note(name + ":Tick"); }
        public override bool IsPointerOverObject(int pointerId) { return overPointer && pointerId == 7; }
    }

    public class SecondScriptedModule : ScriptedModule
    {
    }

    public static class EventSystemCases
    {
        public static string TheModuleThatWantsInputIsChosenAndProcessesFromTheNextFrame()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem(typeof(ScriptedModule), typeof(SecondScriptedModule));
                system.gameObject.name = "S";
                ScriptedModule first = system.GetComponent<ScriptedModule>();
                SecondScriptedModule second = system.GetComponent<SecondScriptedModule>();
                c.True(EventSystem.current == system, "the first enabled system is current");
                c.True(!system.IsPointerOverObject(7), "no module yet: no pointer is over anything");
                first.supported = false;
                EventLog.Take();

                Frames.Run(system);
                c.True(system.currentModule == second, "the only supported module becomes current");
                c.Same("S:Tick S:Tick S:Become", EventLog.Take(), "every module ticks; the new one does not process in its first frame");
                Frames.Run(system);
                c.Same("S:Tick S:Tick S:Process", EventLog.Take(), "it processes from the second frame on");
                second.overPointer = true;
                c.True(system.IsPointerOverObject(7) && !system.IsPointerOverObject(), "the pointer question goes to the current module");

                // A module that wants activation takes over; a current one that stops wanting stays.
                first.supported = true;
                first.wants = true;
                Frames.Run(system);
                c.True(system.currentModule == first, "the first module that wants input is chosen");
                c.Same("S:Tick S:Tick S:Stop S:Become", EventLog.Take(), "the old one stops before the new one begins");
                first.wants = false;
                Frames.Run(system);
                c.True(system.currentModule == first, "nobody wants input: the current module keeps it");
                c.Same("S:Tick S:Tick S:Process", EventLog.Take(), "and processes");

                // Disabling a module leaves the list; disabling the system stops its module.
                second.enabled = false;
                Frames.Run(system);
                c.Same("S:Tick S:Process", EventLog.Take(), "a disabled module is no longer ticked");
                system.enabled = false;
                c.Same("S:Stop", EventLog.Take(), "the current module stops with the system");
                c.True(system.currentModule == null && EventSystem.current == null, "no module, no current system");
                Frames.Run(system);
                c.Same("", EventLog.Take(), "a system that is not current does nothing");
            }
            return c.Report();
        }

        public static string ASecondSystemStaysIdleUntilEnabledWhileNoneIsCurrent()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem first = scene.MakeEventSystem(typeof(ScriptedModule));
                first.gameObject.name = "A";
                EventSystem second = scene.MakeEventSystem(typeof(ScriptedModule));
                second.gameObject.name = "B";
                EventLog.Take();
                c.True(EventSystem.current == first, "the first stays current");
                first.enabled = false;
                c.True(EventSystem.current == null, "disabling it leaves none current");
                Frames.Run(second);
                c.Same("", EventLog.Take(), "the second was enabled while another was current: idle");
                second.enabled = false;
                second.enabled = true;
                c.True(EventSystem.current == second, "enabled again while none is current, it takes over");
                Frames.Run(second);
                c.Same("B:Tick B:Become", EventLog.Take(), "and works");
            }
            return c.Report();
        }

        public static string SelectionSendsDeselectThenSelectAndRefusesANestedChange()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                EventRecorder a = scene.Recorder<EventRecorder>("A");
                EventLog.Take();
                EventRecorder b = scene.Recorder<EventRecorder>("B");
                system.SetSelection(a.gameObject);
                c.Same("A:Select", EventLog.Take(), "nothing selected before: select only");
                system.SetSelection(a.gameObject);
                c.Same("", EventLog.Take(), "selecting the selected object sends nothing");
                UIEventData record = new UIEventData(system);
                record.selectedObject = b.gameObject;
                c.Same("A:Deselect B:Select", EventLog.Take(), "deselect the old, then select the new");
                c.True(record.selectedObject == b.gameObject && system.currentSelection == b.gameObject, "selected through the record");

                b.during = d => system.SetSelection(a.gameObject);
                system.SetSelection(null);
                c.Same("B:Deselect", EventLog.Take(), "selecting null deselects only; the nested change is refused");
                c.True(system.currentSelection == null, "the selection is what the outer change set");
                c.True(!system.selectionInProgress, "no selection under way afterwards");
                b.during = null;
            }
            return c.Report();
        }

        static UIRaycastResult Hit(RaycasterBase module, int layer = 0, int order = 0, int depth = 0, float distance = 0, float index = 0)
        {
            return new UIRaycastResult { module = module, sortingLayer = layer, sortingOrder = order, depth = depth, distance = distance, index = index };
        }

        // The C++ driver defines sorting layers whose IDs run against their order: ID 10 is the
        // topmost, then ID 30, then the default layer, then ID 20.
        public static string HitsSortByCameraPrioritiesLayerValuesOrderDepthDistanceAndIndex()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectRaycaster near = scene.MakeRaycaster("Near");
                RectRaycaster far = scene.MakeRaycaster("Far");
                Camera front = scene.Make("Front").AddComponent<Camera>();
                Camera back = scene.Make("Back").AddComponent<Camera>();
                front.depth = 1;
                back.depth = 0;
                near.cameraOverride = back;
                far.cameraOverride = front;
                near.sortOrder = 5;

                c.Same(-1, EventSystem.CompareRaycastResults(Hit(far), Hit(near, order: 9)), "the deeper camera first, whatever the orders");
                c.Same(1, EventSystem.CompareRaycastResults(Hit(near, order: 9), Hit(far)), "and the other way round");
                far.cameraOverride = null;
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near), Hit(far, order: 9)), "one camera missing: the higher sort priority first");
                near.sortOrder = int.MinValue;
                far.renderOrder = 3;
                c.Same(1, EventSystem.CompareRaycastResults(Hit(near), Hit(far)), "then the render priority");
                far.renderOrder = int.MinValue;
                c.Same(1, EventSystem.CompareRaycastResults(Hit(near, order: 1), Hit(far, order: 2)), "equal priorities fall through to the hits");

                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, layer: 10), Hit(near, layer: 30)), "layer 10 lies above 30 though its ID is lower");
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, layer: 30), Hit(near, layer: 20)), "layer 30 lies above 20");
                c.Same(1, EventSystem.CompareRaycastResults(Hit(near, layer: 20, order: 50), Hit(near, layer: 10)), "the layer decides before the order");
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, order: 2), Hit(near, order: 1)), "the higher order first");
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, depth: 2), Hit(near, depth: 1, distance: -5)), "the greater depth first");
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, distance: 1, index: 9), Hit(near, distance: 2)), "the nearer hit first");
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, index: 1), Hit(near, index: 2)), "equal distances: the lower index first");
                c.Same(0, EventSystem.CompareRaycastResults(Hit(near, index: 1), Hit(near, index: 1)), "equal in everything");
                c.Same(-1, EventSystem.CompareRaycastResults(Hit(near, distance: float.NaN), Hit(near, distance: 1)), "a NaN distance counts as the smallest");

                // The system's list: every active raycaster's hits, sorted.
                EventSystem system = scene.MakeEventSystem();
                GameObject under = scene.Make("Under"), over = scene.Make("Over"), disabledTarget = scene.Make("Hidden");
                near.AddTarget(under, new Rect(0, 0, 10, 10));
                far.AddTarget(over, new Rect(0, 0, 10, 10));
                far.sortOrder = 1;
                RectRaycaster off = scene.MakeRaycaster("Off");
                off.AddTarget(disabledTarget, new Rect(0, 0, 10, 10));
                off.enabled = false;
                List<UIRaycastResult> hits = new List<UIRaycastResult> { Hit(near) };
                system.RaycastAll(new UIPointerEventData(system) { position = new Vector2(5, 5) }, hits);
                c.Same(2, hits.Count, "the list is emptied first; a disabled raycaster adds nothing");
                c.True(hits.Count == 2 && hits[0].gameObject == over && hits[1].gameObject == under, "the higher priority's hit first");
                c.True(RaycasterRegistry.list.Contains(near) && !RaycasterRegistry.list.Contains(off), "enabled raycasters are registered, disabled ones not");
            }
            return c.Report();
        }
    }
}
