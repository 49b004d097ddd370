// Case tables of the standalone input module: mouse presses, clicks and drags, and keyboard
// navigation, frame by frame; run by UIEventSystemTests.
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    // Hands the hover update to a case.
    public class HoverProbeModule : InputModuleBase
    {
        public override void Process() { }
        public void Hover(UIPointerEventData record, GameObject newObject) { UpdateHover(record, newObject); }
    }

    public static class InputModuleCases
    {
        // A scene with a standalone module made current in a first frame.
        static StandaloneInputModule MakeStandalone(TestScene scene, out EventSystem system, out RectRaycaster raycaster)
        {
            system = scene.MakeEventSystem(typeof(StandaloneInputModule));
            StandaloneInputModule module = system.GetComponent<StandaloneInputModule>();
            module.forceModuleActive = true;
            raycaster = scene.MakeRaycaster();
            Mouse(system, 0.1f, -100, -100, false);
            return module;
        }

        static void Mouse(EventSystem system, float seconds, float x, float y, bool held)
        {
            TestInput.BeginFrame(seconds);
            TestInput.SetMouse(x, y, held, 0);
            Frames.Run(system);
        }

        static void Keys(EventSystem system, float seconds, params int[] held)
        {
            TestInput.BeginFrame(seconds);
            TestInput.SetMouse(-100, -100, false, 0);
            foreach (int key in new[] { TestInput.kRightArrow, TestInput.kLeftArrow, TestInput.kUpArrow, TestInput.kReturn, TestInput.kEscape })
                TestInput.SetKey(key, System.Array.IndexOf(held, key) >= 0);
            Frames.Run(system);
        }

        public static string DirectionsHaveADeadZoneAndFavourTheVerticalOnTies()
        {
            Checks c = new Checks();
            float[,] cases = { { 0.3f, 0.4f, 4 }, { 0.7f, 0.7f, 1 }, { -0.7f, 0.1f, 0 }, { 0, -1, 3 }, { 0.61f, 0, 2 }, { 0, 0, 4 } };
            for (int i = 0; i < cases.GetLength(0); i++)
                c.Same((int)cases[i, 2], (int)InputModuleBase.DirectionOfMove(cases[i, 0], cases[i, 1]), "direction of (" + cases[i, 0] + ", " + cases[i, 1] + ")");
            c.Same((int)MoveDirection.Right, (int)InputModuleBase.DirectionOfMove(0.3f, 0, 0.2f), "a smaller dead zone");
            using (TestScene scene = new TestScene())
            {
                GameObject top = scene.Make("Top");
                GameObject left = scene.Make("Left", scene.Make("Middle", top));
                GameObject right = scene.Make("Right", top);
                c.True(InputModuleBase.CommonAncestor(left, right) == top, "siblings' branches meet at the top");
                c.True(InputModuleBase.CommonAncestor(left, scene.Make("Elsewhere")) == null, "separate hierarchies share nothing");
                c.True(InputModuleBase.CommonAncestor(null, right) == null, "null shares nothing");
            }
            return c.Report();
        }

        // Two branches of the given depth below one top; the parent reads their common ancestor
        // took, read from the module's private counter, or -1 with a failed check when it is wrong.
        static long CommonAncestorOfBranches(Checks c, int depth)
        {
            FieldInfo counter = typeof(InputModuleBase).GetField("s_AncestorParentReads", BindingFlags.Static | BindingFlags.NonPublic);
            using (TestScene scene = new TestScene())
            {
                GameObject top = scene.Make("Top");
                GameObject left = top, right = top;
                for (int level = 0; level < depth; level++)
                {
                    left = scene.Make("Left" + level, left);
                    right = scene.Make("Right" + level, right);
                }
                long before = counter != null ? (long)counter.GetValue(null) : -1;
                c.True(InputModuleBase.CommonAncestor(left, right) == top, depth + " deep: the branches meet at the top");
                c.True(InputModuleBase.CommonAncestor(right, left.transform.parent.gameObject) == top, depth + " deep: either way round");
                c.True(InputModuleBase.CommonAncestor(left, left.transform.parent.gameObject) == left.transform.parent.gameObject, depth + " deep: a father is its child's");
                return before < 0 ? -1 : (long)counter.GetValue(null) - before;
            }
        }

        public static string TheCommonAncestorOfDeepBranchesCostsTheirDepths()
        {
            Checks c = new Checks();
            long small = CommonAncestorOfBranches(c, 200);
            long large = CommonAncestorOfBranches(c, 400);
            c.GrowsLinearly(small, large, "parent reads");
            return c.Report();
        }

        // A branch of the given depth and a leaf beside it below one top, a recorder on each: the
        // pointer goes from the branch's end to the leaf, with the branch's end and top listed a
        // second time in its chain. Every object left hears its exit, deepest first, and loses its
        // first entry only, as removing them one by one would; returns the entries read, or -1.
        static long LeaveADeepBranch(Checks c, int depth)
        {
            FieldInfo counter = typeof(InputModuleBase).GetField("s_HoverChainEntryReads", BindingFlags.Static | BindingFlags.NonPublic);
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem(typeof(HoverProbeModule));
                HoverProbeModule module = system.GetComponent<HoverProbeModule>();
                GameObject top = scene.Make("Top");
                top.AddComponent<HoverRecorder>();
                GameObject end = top;
                for (int level = 0; level < depth; level++)
                {
                    end = scene.Make("B" + level, end);
                    end.AddComponent<HoverRecorder>();
                }
                GameObject leaf = scene.Make("Leaf", top);
                leaf.AddComponent<HoverRecorder>();
                UIPointerEventData record = new UIPointerEventData(system);
                module.Hover(record, end);
                GameObject first = top.transform.GetChild(0).gameObject;
                record.hoverChain.Insert(0, end);
                record.hoverChain.Insert(1, first);
                record.hoverChain.Add(end);
                System.Collections.Generic.List<GameObject> expected = new System.Collections.Generic.List<GameObject>(record.hoverChain);
                for (Transform t = end.transform; t != top.transform; t = t.parent)
                    expected.Remove(t.gameObject);
                expected.Add(leaf);
                EventLog.Take();

                long before = counter != null ? (long)counter.GetValue(null) : -1;
                module.Hover(record, leaf);
                long reads = before < 0 ? -1 : (long)counter.GetValue(null) - before;
                string log = EventLog.Take();
                c.True(log.StartsWith("B" + (depth - 1) + ":Exit B" + (depth - 2) + ":Exit") && log.EndsWith("B0:Exit Leaf:Enter"),
                       depth + " deep: exits deepest first, then the enter");
                c.Same(depth + 1, log.Split(' ').Length, depth + " deep: one event an object left or entered");
                bool same = expected.Count == record.hoverChain.Count;
                for (int i = 0; same && i < expected.Count; i++)
                    same = expected[i] == record.hoverChain[i];
                c.True(same, depth + " deep: the chain keeps the second entries and the top, in order, then the leaf");
                return reads;
            }
        }

        public static string LeavingADeepBranchCostsItsDepth()
        {
            Checks c = new Checks();
            long small = LeaveADeepBranch(c, 200);
            long large = LeaveADeepBranch(c, 400);
            c.GrowsLinearly(small, large, "entries read");
            return c.Report();
        }

        public static string ClicksNeedOneTargetAndCountPressesInsideTheWindow()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system;
                RectRaycaster raycaster;
                StandaloneInputModule module = MakeStandalone(scene, out system, out raycaster);
                c.True(system.currentModule == module, "the forced module is current");
                raycaster.AddTarget(scene.Recorder<ClickRecorder>("A").gameObject, new Rect(0, 0, 10, 10));
                raycaster.AddTarget(scene.Recorder<ClickRecorder>("B").gameObject, new Rect(20, 0, 10, 10));
                EventLog.Take();

                Mouse(system, 0.1f, 5, 5, true);
                c.Same("A:Down", EventLog.Take(), "press");
                Mouse(system, 0.1f, 5, 5, false);
                c.Same("A:Up A:Click1", EventLog.Take(), "release over the pressed object clicks");
                Mouse(system, 0.19f, 5, 5, true);
                Mouse(system, 0.1f, 5, 5, false);
                c.Same("A:Down A:Up A:Click2", EventLog.Take(), "0.29 s after the last press: a double click");
                Mouse(system, 0.21f, 5, 5, true);
                Mouse(system, 0.1f, 5, 5, false);
                c.Same("A:Down A:Up A:Click1", EventLog.Take(), "0.31 s after: a single click again");

                Mouse(system, 0.1f, 5, 5, true);
                Mouse(system, 0.1f, 25, 5, false);
                c.Same("A:Down A:Up", EventLog.Take(), "released over another button: pointer-up, no click");

                TestInput.BeginFrame(1);
                TestInput.SetMouse(25, 5, false, 0);
                TestInput.PressAndReleaseLeft();
                Frames.Run(system);
                c.Same("B:Down B:Up B:Click1", EventLog.Take(), "press and release in one frame run both steps");
                c.True(system.IsPointerOverObject(), "the mouse is over a hit object");
            }
            return c.Report();
        }

        public static string DragsBeginAtTheThresholdAndADragElsewhereReleasesThePress()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system;
                RectRaycaster raycaster;
                MakeStandalone(scene, out system, out raycaster);
                EventRecorder handle = scene.Recorder<EventRecorder>("D");
                raycaster.AddTarget(handle.gameObject, new Rect(0, 0, 20, 20));
                EventLog.Take();

                Mouse(system, 0.1f, 5, 5, false);
                c.Same("D:Enter", EventLog.Take(), "entered");
                Mouse(system, 0.1f, 5, 5, true);
                c.Same("D:Down D:PotentialDrag", EventLog.Take(), "press on a drag handler");
                Mouse(system, 0.1f, 8, 5, true);
                c.Same("", EventLog.Take(), "3 px: below the threshold");
                Mouse(system, 0.1f, 9, 8, true);
                c.Same("D:BeginDrag D:Drag", EventLog.Take(), "exactly 5 px from the press begins the drag");
                Mouse(system, 0.1f, 9, 8, true);
                c.Same("", EventLog.Take(), "no movement, no drag event");
                Mouse(system, 0.1f, 9, 8, false);
                c.Same("D:Up D:Click D:EndDrag", EventLog.Take(), "a drag of the pressed object still clicks, then ends");

                // Without the threshold the first movement begins the drag.
                handle.during = d =>
                {
                    UIPointerEventData pointer = d as UIPointerEventData;
                    if (pointer != null && pointer.dragObject != null && !pointer.dragging)
                        pointer.applyDragThreshold = false;
                };
                Mouse(system, 0.1f, 9, 8, true);
                Mouse(system, 0.1f, 10, 8, true);
                c.Same("D:Down D:PotentialDrag D:BeginDrag D:Drag", EventLog.Take(), "1 px begins a drag without the threshold");
                handle.during = null;
                Mouse(system, 0.1f, 10, 8, false);
                EventLog.Take();

                // Pressing a button inside a draggable panel and dragging the panel.
                GameObject panel = scene.Recorder<EventRecorder>("Panel").gameObject;
                GameObject button = scene.Make("Button", panel);
                button.AddComponent<ClickRecorder>();
                raycaster.AddTarget(button, new Rect(40, 0, 20, 20));
                Mouse(system, 0.1f, 45, 5, false);
                EventLog.Take();
                Mouse(system, 0.1f, 45, 5, true);
                c.Same("Button:Down Panel:PotentialDrag", EventLog.Take(), "the button takes the press, the panel the drag");
                Mouse(system, 0.1f, 55, 5, true);
                c.Same("Panel:BeginDrag Button:Up Panel:Drag", EventLog.Take(), "a drag elsewhere releases the pressed button");
                Mouse(system, 0.1f, 55, 5, false);
                c.Same("Panel:Drop Panel:EndDrag", EventLog.Take(), "the release drops instead of clicking");
            }
            return c.Report();
        }

        public static string NavigationGoesToTheSelectionAndRepeatsOnTheClock()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem(typeof(StandaloneInputModule));
                StandaloneInputModule module = system.GetComponent<StandaloneInputModule>();
                c.True(!module.IsSupported(), "no mouse and not forced: not supported");
                c.Same("Cancel", module.cancelButtonName, "the default cancel button");
                c.True(module.repeatRate == 10 && module.repeatStartDelay == 0.5f, "repeat defaults");
                module.forceModuleActive = true;
                EventRecorder selected = scene.Recorder<EventRecorder>("S");
                system.firstSelection = selected.gameObject;
                Keys(system, 0.1f);
                c.Same("S:Select", EventLog.Take(), "becoming current selects the first selection");
                Keys(system, 0.1f);
                c.Same("S:UpdateSelected", EventLog.Take(), "the selection is updated every frame");

                Keys(system, 0.1f, TestInput.kRightArrow);
                c.Same("S:UpdateSelected S:Move:Right", EventLog.Take(), "a move at once");
                string held = "";
                float[] steps = { 0.2f, 0.2f, 0.2f, 0.06f, 0.06f, 0.06f };
                foreach (float step in steps)
                {
                    Keys(system, step, TestInput.kRightArrow);
                    held += EventLog.Take().Contains("Move") ? "M" : ".";
                }
                c.Same("..M.M.", held, "after the start delay, then at the repeat rate");
                Keys(system, 0.1f, TestInput.kUpArrow);
                c.Same("S:UpdateSelected S:Move:Up", EventLog.Take(), "a new direction moves at once");
                Keys(system, 0.3f, TestInput.kUpArrow);
                c.Same("S:UpdateSelected", EventLog.Take(), "and waits the start delay again");
                Keys(system, 0.1f);
                EventLog.Take();

                Keys(system, 0.1f, TestInput.kReturn, TestInput.kEscape);
                c.Same("S:UpdateSelected S:Submit S:Cancel", EventLog.Take(), "submit, then cancel");
                selected.useOn = "UpdateSelected";
                Keys(system, 0.1f);
                Keys(system, 0.1f, TestInput.kReturn, TestInput.kLeftArrow);
                c.Same("S:UpdateSelected S:UpdateSelected", EventLog.Take(), "a used update suppresses move and submit");
                selected.useOn = "";
                system.navigationEnabled = false;
                Keys(system, 0.1f);
                Keys(system, 0.6f, TestInput.kReturn, TestInput.kLeftArrow);
                c.Same("S:UpdateSelected S:UpdateSelected", EventLog.Take(), "without navigation only update-selected is sent");
            }
            return c.Report();
        }
    }
}
