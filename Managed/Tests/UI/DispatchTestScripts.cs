// Case tables of event dispatch and the event records, run by UIEventSystemTests.
using System;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    public static class DispatchCases
    {
        public static string EveryEligibleHandlerOfAnObjectRunsInComponentOrder()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                GameObject target = scene.Make("Target");
                EventRecorder first = target.AddComponent<EventRecorder>();
                first.label = "first";
                first.useOn = "Click";
                EventRecorder disabled = target.AddComponent<EventRecorder>();
                disabled.label = "disabled";
                disabled.enabled = false;
                EventRecorder failing = target.AddComponent<EventRecorder>();
                failing.label = "failing";
                failing.throwOn = "Click";
                EventRecorder last = target.AddComponent<EventRecorder>();
                last.label = "last";
                UIPointerEventData data = new UIPointerEventData(null);

                c.True(EventDispatcher.SendToObject(target, data, EventDispatcher.pointerClickHandler), "the object handled the click");
                c.Same("first:Click failing:Click last:Click", EventLog.Take(), "used, a disabled one and a throwing one change nothing for the rest");
                c.True(data.used, "the record stays used");

                // A record of the wrong type never reaches a pointer handler; the send still counts.
                c.True(EventDispatcher.SendToObject(target, new UIEventData(null), EventDispatcher.pointerClickHandler), "handlers were there");
                c.Same("", EventLog.Take(), "no handler ran with base data");
                c.True(EventDispatcher.SendToObject(target, new UIEventData(null), EventDispatcher.submitHandler), "submit takes base data");
                c.Same("first:Submit failing:Submit last:Submit", EventLog.Take(), "base data reaches the plain kinds");

                List<UIEventHandler> handlers = new List<UIEventHandler>();
                EventDispatcher.CollectHandlers<PointerClickHandler>(target, handlers);
                EventDispatcher.CollectHandlers<PointerClickHandler>(target, handlers);
                c.Same(6, handlers.Count, "collecting appends");
                c.True(EventDispatcher.HasHandler<PointerClickHandler>(target), "has click handlers");
                c.True(!EventDispatcher.HasHandler<PointerClickHandler>(scene.Make("Bare")), "a bare object has none");
                c.True(!EventDispatcher.IsEligibleHandler<PointerClickHandler>(disabled), "a disabled behaviour is not eligible");
                c.True(!EventDispatcher.IsEligibleHandler<PointerClickHandler>(target.transform), "a component of another kind is not");
                bool missingList = false;
                try { EventDispatcher.CollectHandlers<PointerClickHandler>(target, null); } catch (ArgumentException) { missingList = true; }
                c.True(missingList, "a missing list is an argument error");

                target.SetActive(false);
                c.True(!EventDispatcher.SendToObject(target, data, EventDispatcher.pointerClickHandler), "an inactive object handles nothing");
                c.True(!EventDispatcher.SendToObject(null, data, EventDispatcher.pointerClickHandler), "nor does a null one");
                c.Same("", EventLog.Take(), "nobody was called");
            }
            return c.Report();
        }

        public static string HierarchySendsReachTheNearestHandlerOnly()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                GameObject top = scene.Make("Top");
                top.AddComponent<EventRecorder>();
                GameObject middle = scene.Make("Middle", top);
                middle.AddComponent<EventRecorder>();
                GameObject child = scene.Make("Child", middle);
                UIPointerEventData data = new UIPointerEventData(null);

                c.True(EventDispatcher.SendUpHierarchy(child, data, EventDispatcher.pointerDownHandler) == middle, "the parent handles it");
                c.Same("Middle:Down", EventLog.Take(), "the grandparent is not called");
                c.True(EventDispatcher.FindHandlerObject<PointerDownHandler>(child) == middle, "found without sending");
                c.Same("", EventLog.Take(), "finding sends nothing");
                c.True(EventDispatcher.FindHandlerObject<PointerDownHandler>(null) == null, "a missing root has no handler");
                c.True(EventDispatcher.SendUpHierarchy(scene.Make("Alone"), data, EventDispatcher.pointerDownHandler) == null, "nobody up there");

                List<Transform> chain = new List<Transform> { top.transform };
                EventDispatcher.GetAncestorChain(null, chain);
                c.Same(0, chain.Count, "a null root leaves the chain empty");
                EventDispatcher.GetAncestorChain(child, chain);
                c.True(chain.Count == 3 && chain[0] == child.transform && chain[2] == top.transform, "the chain runs from the root upward");

                // A handler that sends up another hierarchy from inside the walk: the outer send still
                // answers its own handler.
                GameObject otherTop = scene.Make("OtherTop");
                otherTop.AddComponent<EventRecorder>();
                GameObject otherChild = scene.Make("OtherChild", scene.Make("OtherMiddle", otherTop));
                GameObject nestedAnswer = null;
                middle.GetComponent<EventRecorder>().during = d =>
                {
                    nestedAnswer = EventDispatcher.SendUpHierarchy(otherChild, d, EventDispatcher.scrollHandler);
                };
                GameObject outerAnswer = EventDispatcher.SendUpHierarchy(child, data, EventDispatcher.pointerUpHandler);
                c.True(outerAnswer == middle, "the outer walk answers the object that handled it, not " + outerAnswer);
                c.True(nestedAnswer == otherTop, "the nested walk answers its own handler");
                c.Same("Middle:Up OtherTop:Scroll", EventLog.Take(), "each handled once");
                middle.GetComponent<EventRecorder>().during = null;
                c.True(EventDispatcher.SendUpHierarchy(child, data, EventDispatcher.pointerDownHandler) == middle, "the shared chain works afterwards");
                EventLog.Take();
            }
            return c.Report();
        }

        public static string RecordsCheckTheirTypeAndKeepTheirState()
        {
            Checks c = new Checks();
            UIPointerEventData pointer = new UIPointerEventData(null);
            c.True(EventDispatcher.CheckEventData<UIPointerEventData>(pointer) == pointer, "pointer data passes unchanged");
            string refused = "";
            try { EventDispatcher.CheckEventData<UIPointerEventData>(new UIEventData(null)); } catch (ArgumentException e) { refused = e.Message; }
            c.True(refused.Contains("OrlenEngine.UI.UIEventData") && refused.Contains("OrlenEngine.UI.UIPointerEventData"), "base data is refused naming both types: " + refused);
            bool nullRefused = false;
            try { EventDispatcher.CheckEventData<UIPointerEventData>(null); } catch (NullReferenceException) { nullRefused = true; }
            c.True(nullRefused, "missing data is a null reference");

            c.Same(-1, pointer.pointerId, "a new pointer has id -1");
            c.True(pointer.applyDragThreshold && !pointer.dragging && pointer.button == PointerButton.Left, "construction defaults");
            c.True(pointer.hoverChain != null && pointer.hoverChain.Count == 0, "an empty hover chain");
            GameObject a = new GameObject("A");
            pointer.pressObject = a;
            pointer.pressObject = a;
            c.True(pointer.lastPressObject == null, "setting the same press object keeps the last one");
            pointer.pressObject = null;
            c.True(pointer.lastPressObject == a, "a change keeps the old one");
            pointer.Use();
            c.True(pointer.used, "used");
            pointer.Reset();
            c.True(!pointer.used, "reset");
            pointer.delta = new Vector2(0, 0.5f);
            pointer.scrollAmount = Vector2.zero;
            c.True(pointer.IsMoving() && !pointer.HasScroll(), "moving, not scrolling");
            c.True(pointer.hoverCamera == null && pointer.pressCamera == null, "no raycaster, no camera");

            UIRaycastResult hit = new UIRaycastResult { gameObject = a, distance = 3, worldNormal = Vector3.zero };
            c.True(!hit.isValid, "a hit without a raycaster is not valid");
            c.Same("", hit.ToString(), "nor has it a text");
            hit.Clear();
            c.True(!hit.isValid && hit.gameObject == null && hit.distance == 0, "cleared");
            c.True(hit.worldNormal == Vector3.up, "a cleared hit faces up");
            OrlenEngine.Object.DestroyImmediate(a);

            UIMoveEventData move = new UIMoveEventData(null);
            c.True(move.moveDirection == MoveDirection.None && move.moveAmount == Vector2.zero, "a new move points nowhere");
            return c.Report();
        }
    }
}
