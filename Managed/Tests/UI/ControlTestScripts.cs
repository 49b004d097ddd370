// Case tables of the selectable controls (colour block, selectable, button, toggle), run by
// UIEventSystemTests.
using System;
using System.Globalization;
using System.Reflection;
using OrlenEngine;
using OrlenEngine.Serialization;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    // A graphic that notes every fade it is asked for as "name:r,g,b,a/seconds" (" alpha" when only
    // the alpha fades), then fades as any graphic does.
    public class FadeRecorder : Graphic
    {
        public override void FadeColorTo(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
        {
            EventLog.Note(string.Format(CultureInfo.InvariantCulture, "{0}:{1:0.###},{2:0.###},{3:0.###},{4:0.###}/{5:0.##}{6}{7}", name,
                                        targetColor.r, targetColor.g, targetColor.b, targetColor.a, duration, useRGB ? "" : " alpha",
                                        ignoreTimeScale ? "" : " scaled"));
            base.FadeColorTo(targetColor, duration, ignoreTimeScale, useAlpha, useRGB);
        }
    }

    public static class ControlKit
    {
        // A control of the type on a UI object of the size at the position, with a fade recorder as
        // its graphic.
        public static T Make<T>(TestScene scene, string name, Vector2 position, Vector2 size, Transform parent = null) where T : Selectable
        {
            RectTransform rect = scene.MakeRect(name, parent, size);
            rect.localPosition = new Vector3(position.x, position.y, 0);
            rect.gameObject.AddComponent<FadeRecorder>();
            return rect.gameObject.AddComponent<T>();
        }

        public static UIPointerEventData Pointer(EventSystem system, GameObject pressed, PointerButton button = PointerButton.Left)
        {
            UIPointerEventData data = new UIPointerEventData(system);
            data.button = button;
            data.pressObject = pressed;
            return data;
        }

        public static string[] FormerNames(Type type, string field)
        {
            FieldInfo info = type.GetField(field, BindingFlags.Instance | BindingFlags.NonPublic);
            object[] attributes = info.GetCustomAttributes(typeof(FormerlySerializedAsAttribute), false);
            string[] names = new string[attributes.Length];
            for (int i = 0; i < attributes.Length; i++)
                names[i] = ((FormerlySerializedAsAttribute)attributes[i]).oldName;
            Array.Sort(names, StringComparer.Ordinal);
            return names;
        }
    }

    public static class ColorBlockCases
    {
        public static string DefaultsAreTheEightBitColoursAndSettersStoreAnything()
        {
            Checks c = new Checks();
            StateColorBlock block = StateColorBlock.DefaultStateColors;
            c.True(block.normalColor.Equals(new Color(1, 1, 1, 1)), "normal is white");
            c.Same(245 / 255f, block.highlightedColor.r, "highlighted 245");
            c.Same(1.0f, block.highlightedColor.a, "highlighted opaque");
            c.Same(200 / 255f, block.pressedColor.g, "pressed 200");
            c.Same(200 / 255f, block.disabledColor.b, "disabled 200");
            c.Same(128 / 255f, block.disabledColor.a, "disabled alpha 128");
            c.Same(1.0f, block.colorMultiplier, "multiplier 1");
            c.Same(0.1f, block.fadeDuration, "fade 0.1 s");
            block.colorMultiplier = 7;
            c.Same(7.0f, block.colorMultiplier, "outside the edited range, stored as given");
            block.colorMultiplier = 0;
            c.Same(0.0f, block.colorMultiplier, "0 too");
            StateColorBlock copy = block;
            copy.fadeDuration = 3;
            c.Same(0.1f, block.fadeDuration, "a value record: the copy changes alone");
            c.Same("highlightedColor m_SelectedColor", string.Join(" ", ControlKit.FormerNames(typeof(StateColorBlock), "m_HighlightedColor")),
                   "the highlighted colour reads both former names");
            c.Same("normalColor", string.Join(" ", ControlKit.FormerNames(typeof(StateColorBlock), "m_NormalColor")), "normal's former name");
            AnimationTriggerNames triggers = new AnimationTriggerNames();
            c.Same("Normal Highlighted Pressed Disabled",
                   triggers.normalTrigger + " " + triggers.highlightedTrigger + " " + triggers.pressedTrigger + " " + triggers.disabledTrigger,
                   "the default trigger names");
            c.Same("highlightedTrigger m_SelectedTrigger", string.Join(" ", ControlKit.FormerNames(typeof(AnimationTriggerNames), "m_HighlightedTrigger")),
                   "the highlighted trigger's former names");
            c.Same("highlightGraphic m_HighlightGraphic", string.Join(" ", ControlKit.FormerNames(typeof(Selectable), "m_TargetGraphic")),
                   "the target graphic's former names");
            return c.Report();
        }
    }

    public static class SelectableCases
    {
        public static string PointerAndSelectionChooseTheStateAndEachStateItsTint()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                Selectable control = ControlKit.Make<Selectable>(scene, "S", Vector2.zero, new Vector2(10, 10));
                GameObject go = control.gameObject;
                EventLog.Take();
                c.True(control.targetGraphic is FadeRecorder, "awake takes the object's graphic");
                c.True(Selectable.AllSelectables.Contains(control), "enabled controls are listed");

                control.OnPointerEnter(ControlKit.Pointer(system, null));
                c.Same("S:0.961,0.961,0.961,1/0.1", EventLog.Take(), "hovering with nothing pressed highlights with a fade");
                control.OnPointerDown(ControlKit.Pointer(system, go));
                c.Same("S:0.961,0.961,0.961,1/0.1 S:0.784,0.784,0.784,1/0.1", EventLog.Take(), "selected by the press, then pressed");
                c.True(system.currentSelection == go, "the press selected it (navigation is not None)");
                control.OnPointerExit(ControlKit.Pointer(system, go));
                c.Same("S:0.961,0.961,0.961,1/0.1", EventLog.Take(), "pressed here, dragged off: highlighted");
                control.OnPointerUp(ControlKit.Pointer(system, go));
                c.Same(1, (int)control.currentSelectionState, "released elsewhere while selected: still highlighted");
                EventLog.Take();

                control.interactable = true;
                c.Same("", EventLog.Take(), "the same value again: no transition");
                control.interactable = false;
                c.Same("S:0.784,0.784,0.784,0.502/0.1", EventLog.Take(), "not interactable shows the disabled tint");
                c.Same(1, (int)control.currentSelectionState, "the state itself never becomes Disabled");
                control.interactable = true;
                EventLog.Take();
                StateColorBlock colors = control.colors;
                colors.colorMultiplier = 2;
                control.colors = colors;
                c.Same("S:1.922,1.922,1.922,2/0.1", EventLog.Take(), "the multiplier scales every channel, alpha too");

                control.enabled = false;
                c.Same("S:1,1,1,1/0", EventLog.Take(), "disabling goes to white at once");
                c.True(!Selectable.AllSelectables.Contains(control), "a disabled control leaves the list");
                control.enabled = true;
                c.Same(0, (int)control.currentSelectionState, "re-enabled it starts normal");
                EventLog.Take();

                control.OnPointerDown(ControlKit.Pointer(system, go, PointerButton.Right));
                control.OnPointerDown(ControlKit.Pointer(system, go, PointerButton.Middle));
                c.Same("", EventLog.Take(), "other buttons press nothing");
            }
            return c.Report();
        }

        public static string APressWithoutNavigationLooksPressedButSelectsNothing()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                Selectable control = ControlKit.Make<Selectable>(scene, "S", Vector2.zero, new Vector2(10, 10));
                NavigationSettings none = control.navigation;
                none.mode = NavigationMode.None;
                control.navigation = none;
                EventLog.Take();
                UIPointerEventData press = ControlKit.Pointer(system, control.gameObject);
                control.OnPointerEnter(press);
                control.OnPointerDown(press);
                c.Same(2, (int)control.currentSelectionState, "pressed");
                c.True(system.currentSelection == null, "not selected");
                control.OnPointerExit(press);
                control.OnPointerUp(ControlKit.Pointer(system, null));
                c.Same(0, (int)control.currentSelectionState, "released elsewhere without the selection: normal");
            }
            return c.Report();
        }

        public static string CanvasGroupsAllowUpToTheFirstThatIgnoresItsParents()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                RectTransform top = scene.MakeRect("Top", null, new Vector2(100, 100));
                RectTransform middle = scene.MakeRect("Middle", top, new Vector2(100, 100));
                Selectable control = ControlKit.Make<Selectable>(scene, "S", Vector2.zero, new Vector2(10, 10), middle);
                CanvasGroup topGroup = top.gameObject.AddComponent<CanvasGroup>();
                CanvasGroup middleGroup = middle.gameObject.AddComponent<CanvasGroup>();
                EventLog.Take();

                topGroup.interactable = false;
                control.gameObject.SendMessage("OnCanvasGroupChanged");
                c.True(!control.IsInteractable(), "a group above that forbids interaction");
                c.Same("S:0.784,0.784,0.784,0.502/0.1", EventLog.Take(), "shows the disabled tint once");
                control.gameObject.SendMessage("OnCanvasGroupChanged");
                c.Same("", EventLog.Take(), "the same walk again changes nothing");
                middleGroup.ignoreParentGroups = true;
                control.gameObject.SendMessage("OnCanvasGroupChanged");
                c.True(control.IsInteractable(), "a group that ignores its parents ends the walk");
                middleGroup.interactable = false;
                control.gameObject.SendMessage("OnCanvasGroupChanged");
                c.True(!control.IsInteractable(), "the ignoring group itself still counts");
            }
            return c.Report();
        }

        public static string NavigationFindsTheNearestAheadByScore()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                Vector2 size = new Vector2(10, 10);
                Selectable origin = ControlKit.Make<Selectable>(scene, "Origin", Vector2.zero, size);
                Selectable near = ControlKit.Make<Selectable>(scene, "Near", new Vector2(20, 2), size);
                ControlKit.Make<Selectable>(scene, "Far", new Vector2(60, 0), size);
                Selectable above = ControlKit.Make<Selectable>(scene, "Above", new Vector2(0, 30), size);
                Selectable behind = ControlKit.Make<Selectable>(scene, "Behind", new Vector2(-30, 0), size);
                c.True(origin.FindNeighbourRight() == near, "nearer wins over straighter but far");
                c.True(origin.FindNeighbourUp() == above, "up");
                c.True(origin.FindNeighbourLeft() == behind, "left");
                c.True(near.FindNeighbourDown() == null, "nothing below Near: beside (dot 0) or behind is never chosen");

                behind.interactable = false;
                c.True(origin.FindNeighbourLeft() == null, "a control that is not interactable is skipped");
                behind.interactable = true;

                NavigationSettings horizontal = origin.navigation;
                horizontal.mode = NavigationMode.Horizontal;
                origin.navigation = horizontal;
                c.True(origin.FindNeighbourUp() == null, "Horizontal ignores up and down");
                c.True(origin.FindNeighbourRight() == near, "and still searches across");

                NavigationSettings explicitOnes = origin.navigation;
                explicitOnes.mode = NavigationMode.Explicit;
                explicitOnes.selectOnLeft = above;
                origin.navigation = explicitOnes;
                c.True(origin.FindNeighbourLeft() == above, "Explicit takes the field as set");
                c.True(origin.FindNeighbourRight() == null, "an empty field gives nothing, whatever lies there");

                origin.navigation = NavigationSettings.DefaultNavigation;
                Selectable upper = ControlKit.Make<Selectable>(scene, "Upper", new Vector2(-10, 80), size);
                Selectable lower = ControlKit.Make<Selectable>(scene, "Lower", new Vector2(10, 80), size);
                Selectable start = ControlKit.Make<Selectable>(scene, "Start", new Vector2(0, 50), size);
                c.True(start.FindNeighbourUp() == upper, "of equal scores the one enabled first");
                upper.enabled = false;
                upper.enabled = true;
                c.True(start.FindNeighbourUp() == lower, "re-enabled, it is listed last");

                UIMoveEventData move = new UIMoveEventData(EventSystem.current);
                move.moveDirection = MoveDirection.Left;
                start.OnMove(move);
                c.True(EventSystem.current.currentSelection != null, "a move selects the neighbour");
            }
            return c.Report();
        }
    }

    public static class ButtonCases
    {
        public static string OnlyThePrimaryButtonOfAUsableButtonClicks()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                Button button = ControlKit.Make<Button>(scene, "B", Vector2.zero, new Vector2(10, 10));
                button.onClick.AddListener(() => EventLog.Note("click"));
                EventLog.Take();
                button.OnPointerClick(ControlKit.Pointer(system, button.gameObject, PointerButton.Right));
                button.OnPointerClick(ControlKit.Pointer(system, button.gameObject, PointerButton.Middle));
                c.Same("", EventLog.Take(), "secondary and middle buttons do not click");
                button.OnPointerClick(ControlKit.Pointer(system, button.gameObject));
                c.Same("click", EventLog.Take(), "the primary button clicks");
                button.interactable = false;
                EventLog.Take();
                button.OnPointerClick(ControlKit.Pointer(system, button.gameObject));
                button.OnSubmit(new UIEventData(system));
                c.Same("", EventLog.Take(), "a button out of use raises nothing");
                button.interactable = true;
                button.gameObject.SetActive(false);
                EventLog.Take();
                button.OnPointerClick(ControlKit.Pointer(system, button.gameObject));
                c.Same("", EventLog.Take(), "an inactive button raises nothing");
            }
            return c.Report();
        }

        // With the default fade of 0.1 s and frames of 0.05 s: the submit's frame and the next one
        // count, the one after shows the current state again.
        public static string ASubmitShowsPressedForTheFadeInRealTime()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                Button button = ControlKit.Make<Button>(scene, "B", Vector2.zero, new Vector2(10, 10));
                button.onClick.AddListener(() => EventLog.Note("click"));
                Frames.WarmClock();
                TestInput.SetTimeScale(0);
                Frames.Next(0.05f);
                EventLog.Take();
                button.OnSubmit(new UIEventData(system));
                c.Same("click B:0.784,0.784,0.784,1/0.1", EventLog.Take(), "the click, then the pressed state");
                Frames.Next(0.05f);
                TestInput.RunCoroutines();
                c.Same("", EventLog.Take(), "still pressed after 0.1 s of real time, whatever the time scale");
                Frames.Next(0.05f);
                TestInput.RunCoroutines();
                c.Same("B:1,1,1,1/0.1", EventLog.Take(), "then the state it is in by then");
                TestInput.SetTimeScale(1);

                StateColorBlock instant = button.colors;
                instant.fadeDuration = 0;
                button.colors = instant;
                EventLog.Take();
                button.OnSubmit(new UIEventData(system));
                c.Same("click B:0.784,0.784,0.784,1/0 B:1,1,1,1/0", EventLog.Take(), "with no fade the routine's first step ends it");

                button.onClick.AddListener(() => button.interactable = false);
                EventLog.Take();
                button.OnSubmit(new UIEventData(system));
                c.Same("click B:0.784,0.784,0.784,0.502/0", EventLog.Take(), "a listener taking it out of use: no pressed state");
            }
            return c.Report();
        }
    }

    public static class ToggleCases
    {
        static Toggle MakeToggle(TestScene scene, string name, ToggleGroup group, bool on)
        {
            Toggle toggle = ControlKit.Make<Toggle>(scene, name, Vector2.zero, new Vector2(10, 10));
            GameObject check = scene.MakeRect(name + "Check", toggle.transform, new Vector2(4, 4)).gameObject;
            toggle.checkGraphic = check.AddComponent<FadeRecorder>();
            toggle.onValueChanged.AddListener(value => EventLog.Note(name + "=" + (value ? "on" : "off")));
            toggle.isOn = on;
            toggle.group = group;
            return toggle;
        }

        public static string AGroupKeepsOneOnUnlessItAllowsSwitchingOff()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                ToggleGroup group = scene.Make("Group").AddComponent<ToggleGroup>();
                Toggle first = MakeToggle(scene, "A", group, true);
                Toggle second = MakeToggle(scene, "B", group, false);
                first.toggleTransition = ToggleTransition.None;
                EventLog.Take();

                first.isOn = false;
                c.True(first.isOn, "the only toggle on stays on");
                c.Same("ACheck:0,0,0,1/0 alpha A=on", EventLog.Take(), "its check is shown again at once and the event says on");
                second.isOn = true;
                c.True(!first.isOn && second.isOn, "one on at a time");
                c.Same("ACheck:0,0,0,0/0 alpha A=off BCheck:0,0,0,1/0.1 alpha B=on", EventLog.Take(), "the first reports off before the second on");
                second.isOn = true;
                c.Same("", EventLog.Take(), "an equal value: no event and no fade");

                group.TurnAllOff();
                c.True(!first.isOn && !second.isOn, "all off");
                c.True(!group.allowSwitchOff, "switch-off is allowed during the call only");
                c.True(!group.AnyOn(), "none on");
                EventLog.Take();

                second.isOn = true;
                second.enabled = false;
                c.True(!group.AnyOn(), "a disabled toggle that is on does not count");
                c.True(second.isOn, "and keeps its value");
                second.enabled = true;
                c.True(group.AnyOn(), "re-enabled it joins again");
                int on = 0;
                foreach (Toggle t in group.TogglesOn())
                    on += t == second ? 1 : 0;
                c.Same(1, on, "the members that are on");

                Toggle stranger = MakeToggle(scene, "C", null, false);
                bool refused = false;
                try { group.TurnOthersOff(stranger); }
                catch (ArgumentException) { refused = true; }
                c.True(refused, "a toggle that is not a member is refused");
            }
            return c.Report();
        }

        public static string ClicksFlipOnlyWithThePrimaryButtonOfAUsableToggle()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                Toggle toggle = MakeToggle(scene, "T", null, false);
                EventLog.Take();
                toggle.OnPointerClick(ControlKit.Pointer(system, toggle.gameObject, PointerButton.Right));
                c.True(!toggle.isOn, "a secondary click flips nothing");
                toggle.OnPointerClick(ControlKit.Pointer(system, toggle.gameObject));
                c.True(toggle.isOn, "the primary click flips it");
                c.Same("TCheck:0,0,0,1/0.1 alpha T=on", EventLog.Take(), "the check fades in over 0.1 s and the event says on");
                toggle.OnSubmit(new UIEventData(system));
                c.True(!toggle.isOn, "a submit flips it back");
                toggle.interactable = false;
                EventLog.Take();
                toggle.OnPointerClick(ControlKit.Pointer(system, toggle.gameObject));
                toggle.OnSubmit(new UIEventData(system));
                c.True(!toggle.isOn, "a toggle out of use does not flip");
                c.Same("", EventLog.Take(), "nor report");
            }
            return c.Report();
        }
    }
}
