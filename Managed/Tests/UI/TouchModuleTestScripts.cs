// Case tables of the touch input module, finger by finger and frame by frame; run by
// UIEventSystemTests.
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    // Taps one record twice, as the mouse-faked path keeps its record from press to press.
    public class ProbeTouchModule : TouchInputModule
    {
        public void TapTwice(GameObject target)
        {
            UIPointerEventData record = new UIPointerEventData(eventSystem);
            record.pointerCurrentRaycast = new UIRaycastResult { gameObject = target };
            HandleTouchPress(record, true, true);
            HandleTouchPress(record, true, true);
        }
    }

    public static class TouchModuleCases
    {
        const int kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCancelled = 4;

        // A touch module made current in a first frame without fingers, a panel that handles
        // drags, enter and exit, and two buttons in it.
        static EventSystem MakeScene(TestScene scene, out RectRaycaster raycaster)
        {
            EventSystem system = scene.MakeEventSystem(typeof(TouchInputModule));
            raycaster = scene.MakeRaycaster();
            GameObject panel = scene.Recorder<EventRecorder>("Panel").gameObject;
            foreach (string name in new[] { "Play", "Quit" })
            {
                GameObject button = scene.Make(name, panel);
                button.AddComponent<ClickRecorder>();
                button.AddComponent<HoverRecorder>();
                raycaster.AddTarget(button, name == "Play" ? new Rect(0, 0, 10, 10) : new Rect(20, 0, 10, 10));
            }
            TouchFrame(system);
            EventLog.Take();
            return system;
        }

        // One frame; each touch is finger, x, y, phase.
        static void TouchFrame(EventSystem system, params float[] touches)
        {
            TestInput.BeginFrame(0.1f);
            for (int i = 0; i < touches.Length; i += 4)
                TestInput.AddTouch((int)touches[i], touches[i + 1], touches[i + 2], (int)touches[i + 3]);
            Frames.Run(system);
        }

        public static string ATapEntersPressesClicksAndLeavesInOrder()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectRaycaster raycaster;
                EventSystem system = MakeScene(scene, out raycaster);
                TouchInputModule module = system.GetComponent<TouchInputModule>();
                c.True(!module.WantsActivation(), "no finger down and not forced: no wish to activate");
                c.True(system.currentModule == module, "current all the same: the only supported module");
                c.True(module.IsSupported(), "touch is always supported");

                TouchFrame(system, 3, 5, 5, kBegan);
                c.Same("Play:Enter Panel:Enter Play:Down Panel:PotentialDrag", EventLog.Take(), "the finger enters at the press");
                c.True(system.IsPointerOverObject(3), "finger 3 is over the button");
                TouchFrame(system, 3, 5, 5, kStationary);
                c.Same("", EventLog.Take(), "a finger that stays sends nothing");
                TouchFrame(system, 3, 5, 5, kEnded);
                c.Same("Play:Up Play:Click1 Play:Exit", EventLog.Take(), "up, click, and one exit to the nearest exit handler");
                c.True(!system.IsPointerOverObject(3), "a lifted finger's record is gone");

                TouchFrame(system, 4, 5, 5, kEnded);
                c.Same("Play:Enter Panel:Enter Play:Down Panel:PotentialDrag Play:Up Play:Click1 Play:Exit", EventLog.Take(),
                       "a touch first seen as it ends presses and releases in one frame");
                TouchFrame(system, 5, 5, 5, kBegan);
                TouchFrame(system, 5, 5, 5, kCancelled);
                c.Same("Play:Enter Panel:Enter Play:Down Panel:PotentialDrag Play:Up Play:Click1 Play:Exit", EventLog.Take(),
                       "a cancelled touch releases like an ended one");
            }
            return c.Report();
        }

        public static string FingersAreIndependentAndSlidingOffCancelsTheClick()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                RectRaycaster raycaster;
                EventSystem system = MakeScene(scene, out raycaster);
                TouchFrame(system, 1, 5, 5, kBegan, 2, 25, 5, kBegan);
                TouchFrame(system, 1, 5, 5, kEnded, 2, 25, 5, kEnded);
                string log = EventLog.Take();
                c.True(log.Contains("Play:Click1") && log.Contains("Quit:Click1"), "two fingers, two clicks: " + log);
                c.True(log.IndexOf("Play:Click1") < log.IndexOf("Quit:Click1"), "in touch order");

                TouchFrame(system, 1, 5, 5, kBegan);
                EventLog.Take();
                TouchFrame(system, 1, 25, 5, kMoved);
                TouchFrame(system, 1, 25, 5, kEnded);
                string slid = EventLog.Take();
                c.True(slid.Contains("Play:Up") && !slid.Contains("Click"), "slid onto another button: pointer-up, no click: " + slid);
            }
            return c.Report();
        }

        public static string AFinishedTapLeavesNoHoverBehind()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem(typeof(ProbeTouchModule));
                GameObject panel = scene.Recorder<HoverRecorder>("Panel").gameObject;
                GameObject button = scene.Make("Button", panel);
                button.AddComponent<ClickRecorder>();
                button.AddComponent<HoverRecorder>();
                EventLog.Take();
                system.GetComponent<ProbeTouchModule>().TapTwice(button);
                c.Same("Button:Enter Panel:Enter Button:Down Button:Up Button:Click1 Button:Exit " +
                       "Button:Enter Panel:Enter Button:Down Button:Up Button:Click2 Button:Exit", EventLog.Take(),
                       "the second tap sends no second exit for the first");
            }
            return c.Report();
        }
    }
}
