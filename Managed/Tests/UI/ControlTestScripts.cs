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

        // The "value=" entries of a log, without the tints the control's state changes noted.
        public static string ValuesOnly(string log)
        {
            return string.Join(" ", Array.FindAll(log.Split(' '), entry => entry.StartsWith("value=", StringComparison.Ordinal)));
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

        public static string SpriteSwapAndAnimationTransitionsShowTheState()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform rect = scene.MakeRect("S", null, new Vector2(10, 10));
                Image image = rect.gameObject.AddComponent<Image>();
                Selectable control = rect.gameObject.AddComponent<Selectable>();
                Texture2D texture = new Texture2D(4, 4);
                Rect whole = new Rect(0, 0, 4, 4);
                Vector4 border = Vector4.zero;
                Vector2 offset = Vector2.zero;
                Sprite pressed = TestInput.MakeSprite(texture, ref whole, ref border, 100, ref whole, ref offset);
                TransitionSprites sprites = new TransitionSprites();
                sprites.pressedSprite = pressed;
                control.spriteState = sprites;
                control.transition = TransitionKind.SpriteSwap;
                control.OnPointerEnter(ControlKit.Pointer(system, null));
                control.OnPointerDown(ControlKit.Pointer(system, control.gameObject));
                c.True(image.overrideSprite == pressed, "pressed shows the pressed sprite");
                control.OnPointerUp(ControlKit.Pointer(system, control.gameObject));
                c.True(image.overrideSprite == null, "highlighted without a sprite shows the image's own");

                control.transition = TransitionKind.Animation;
                TestInput.AddTriggerAnimator(control.gameObject);
                control.OnPointerDown(ControlKit.Pointer(system, control.gameObject));
                c.True(TestInput.IsTriggerSet(control.gameObject, "Pressed"), "pressed sets its trigger on the Animator");
                control.OnPointerUp(ControlKit.Pointer(system, control.gameObject));
                c.True(TestInput.IsTriggerSet(control.gameObject, "Highlighted"), "highlighted sets its own");
                c.True(!TestInput.IsTriggerSet(control.gameObject, "Pressed"), "after resetting the others");
                control.enabled = false;
                c.True(TestInput.IsTriggerSet(control.gameObject, "Normal"), "disabling fires the normal trigger");
                OrlenEngine.Object.DestroyImmediate(texture);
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

    // A toggle that counts the equality tests made on it, which every search of a list or set of
    // toggles or controls makes.
    public class ComparedToggle : Toggle
    {
        public static long compared;

        public override bool Equals(object other)
        {
            compared++;
            return base.Equals(other);
        }

        public override int GetHashCode() { return base.GetHashCode(); }
    }

    public static class ToggleCases
    {
        // That many toggles join one group, the first on, and leave it as a scene is torn down;
        // the equality tests made on them.
        static long JoinAndLeave(Checks c, int toggles)
        {
            long before = ComparedToggle.compared;
            using (TestScene scene = new TestScene())
            {
                ToggleGroup group = scene.Make("Group").AddComponent<ToggleGroup>();
                System.Collections.Generic.List<ComparedToggle> made = new System.Collections.Generic.List<ComparedToggle>();
                for (int i = 0; i < toggles; i++)
                {
                    ComparedToggle toggle = ControlKit.Make<ComparedToggle>(scene, "T" + i, Vector2.zero, new Vector2(10, 10));
                    toggle.isOn = i == 0;
                    toggle.group = group;
                    made.Add(toggle);
                }
                ComparedToggle first = made[0];
                c.Same("T0", OnesOn(group), toggles + " toggles: the first stays the one on");
                first.enabled = false;
                c.True(!Selectable.AllSelectables.Contains(first) && !group.AnyOn(), toggles + " toggles: the first disabled leaves the group and the list");
                // Half of them leave in the order they came, the rest as the scene goes, from the last.
                for (int i = 1; i < toggles / 2; i++)
                    OrlenEngine.Object.DestroyImmediate(made[i].gameObject);
                first.enabled = true;
                made[toggles - 1].isOn = true;
                c.Same("T" + (toggles - 1), OnesOn(group), toggles + " toggles: the last turned on, the first joined again and turned off");
            }
            return ComparedToggle.compared - before;
        }

        static string OnesOn(ToggleGroup group)
        {
            System.Text.StringBuilder names = new System.Text.StringBuilder();
            foreach (Toggle t in group.TogglesOn())
                names.Append(names.Length > 0 ? " " : "").Append(t.name);
            return names.ToString();
        }

        public static string ManyTogglesJoinAndLeaveAGroupInStepsLinearInThem()
        {
            Checks c = new Checks();
            long small = JoinAndLeave(c, 300);
            long large = JoinAndLeave(c, 600);
            c.GrowsLinearly(small, large, "equality tests");
            return c.Report();
        }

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

                ToggleGroup other = scene.Make("Other").AddComponent<ToggleGroup>();
                Toggle mover = MakeToggle(scene, "M", other, true);
                EventLog.Take();
                mover.group = group;
                c.True(!other.AnyOn(), "a toggle that moves leaves its old group");
                c.True(mover.isOn && !second.isOn, "joining while on turns the new group's others off");
                c.Same("BCheck:0,0,0,0/0.1 alpha B=off MCheck:0,0,0,1/0 alpha", EventLog.Take(), "the other reports off");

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

namespace OrlenTests.UI
{
    public static class SliderCases
    {
        // A 100 × 20 slider at the origin: a fill area with its fill, a slide area with a 10-wide
        // handle, both containers as wide as the slider.
        static Slider MakeSlider(TestScene scene, out RectTransform fill, out RectTransform handle)
        {
            Slider slider = ControlKit.Make<Slider>(scene, "Slider", Vector2.zero, new Vector2(100, 20));
            RectTransform fillArea = scene.MakeRect("Fill Area", slider.transform, new Vector2(100, 20));
            fill = scene.MakeRect("Fill", fillArea, Vector2.zero);
            RectTransform slideArea = scene.MakeRect("Handle Slide Area", slider.transform, new Vector2(100, 20));
            handle = scene.MakeRect("Handle", slideArea, new Vector2(10, 0));
            slider.fillRect = fill;
            slider.handleRect = handle;
            slider.onValueChanged.AddListener(v => EventLog.Note("value=" + v.ToString(CultureInfo.InvariantCulture)));
            return slider;
        }

        public static string ValuesClampRoundAndReportRealChangesOnly()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                RectTransform fill, handle;
                Slider slider = MakeSlider(scene, out fill, out handle);
                EventLog.Take();
                slider.value = 0.25f;
                c.Same("value=0.25", EventLog.Take(), "a change reports once");
                slider.value = 0.25f;
                c.Same("", EventLog.Take(), "the same value: nothing");
                c.Same(0.25f, fill.anchorMax.x, "the fill reaches the value");
                c.Same(0.25f, handle.anchorMin.x, "the handle sits at it");
                c.Same(0.1f, slider.stepSize, "a tenth of the range");

                slider.maxValue = 0.1f;
                c.Same("value=0.1", EventLog.Take(), "a maximum below the value pulls it down, reported once");
                slider.minValue = 0.1f;
                c.Same(0.0f, slider.normalizedValue, "min = max reads 0");
                c.Same(0.0f, fill.anchorMax.x, "and the fill is empty");

                slider.minValue = 0;
                slider.maxValue = 10;
                slider.wholeNumbers = true;
                EventLog.Take();
                slider.value = 2.5f;
                c.Same(2.0f, slider.value, "2.5 is stored as 2 (halves to even)");
                slider.value = 3.5f;
                c.Same(4.0f, slider.value, "3.5 as 4");
                c.Same(1.0f, slider.stepSize, "whole numbers step by 1");

                slider.direction = Slider.SliderDirection.RightToLeft;
                slider.value = 2.5f;
                c.Same(0.8f, fill.anchorMin.x, "reversed, the fill grows from the far end");
                c.Same(0.8f, handle.anchorMax.x, "and the handle with it");
            }
            return c.Report();
        }

        public static string APressOnTheHandleKeepsTheValueAndOnTheTrackJumps()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform fill, handle;
                Slider slider = MakeSlider(scene, out fill, out handle);
                slider.value = 0.5f;
                EventLog.Take();
                UIPointerEventData press = ControlKit.Pointer(system, slider.gameObject);
                press.position = new Vector2(2, 0);
                slider.OnPointerDown(press);
                c.Same(0.5f, slider.value, "on the handle the value stays");
                press.position = new Vector2(22, 0);
                slider.OnDrag(press);
                c.Near(0.7f, slider.value, 1e-5f, "the pressed point of the handle follows the pointer");

                press.position = new Vector2(-30, 0);
                slider.OnPointerDown(press);
                c.Near(0.2f, slider.value, 1e-5f, "on the track the value jumps there");
                slider.OnPotentialDrag(press);
                c.True(!press.applyDragThreshold, "dragging starts at the first movement");

                press.button = PointerButton.Right;
                press.position = new Vector2(40, 0);
                slider.OnPointerDown(press);
                slider.OnDrag(press);
                c.Near(0.2f, slider.value, 1e-5f, "other buttons do not drag");
            }
            return c.Report();
        }

        public static string MovesAlongTheAxisStepTheValueAndAFilledImageKeepsItsAnchors()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform fill, handle;
                Slider slider = MakeSlider(scene, out fill, out handle);
                slider.value = 0.5f;
                system.SetSelection(slider.gameObject);
                UIMoveEventData move = new UIMoveEventData(system);
                move.moveDirection = MoveDirection.Left;
                slider.OnMove(move);
                c.Near(0.4f, slider.value, 1e-5f, "left steps down");
                c.True(system.currentSelection == slider.gameObject, "and keeps the selection");
                slider.direction = Slider.SliderDirection.RightToLeft;
                slider.OnMove(move);
                c.Near(0.5f, slider.value, 1e-5f, "reversed, left steps up");
                move.moveDirection = MoveDirection.Up;
                slider.OnMove(move);
                c.Near(0.5f, slider.value, 1e-5f, "across the axis nothing changes");

                Image image = fill.gameObject.AddComponent<Image>();
                image.drawMode = Image.ImageDrawMode.Filled;
                slider.fillRect = null;
                slider.fillRect = fill;
                slider.value = 0.3f;
                c.Near(0.3f, image.fillAmount, 1e-5f, "a filled image takes the value as its amount");
                c.Same(1.0f, fill.anchorMax.x, "and keeps full anchors");
            }
            return c.Report();
        }
    }

    public static class ScrollbarCases
    {
        // A 100 × 20 bar at the origin with a sliding area and a handle in it.
        static Scrollbar MakeBar(TestScene scene, out RectTransform handle)
        {
            Scrollbar bar = ControlKit.Make<Scrollbar>(scene, "Bar", Vector2.zero, new Vector2(100, 20));
            RectTransform area = scene.MakeRect("Sliding Area", bar.transform, new Vector2(100, 20));
            handle = scene.MakeRect("Handle", area, Vector2.zero);
            bar.handleRect = handle;
            bar.onValueChanged.AddListener(v => EventLog.Note("value=" + v.ToString(CultureInfo.InvariantCulture)));
            return bar;
        }

        public static string StepsQuantiseWhatIsReadAndTheChangeTestComparesTheStoredValue()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                RectTransform handle;
                Scrollbar bar = MakeBar(scene, out handle);
                c.Same(0.1f, bar.stepSize, "no steps: a tenth");
                bar.numberOfSteps = 11;
                c.Same(0.1f, bar.stepSize, "eleven steps: tenths");
                bar.value = 0.33f;
                c.Near(0.3f, bar.value, 1e-6f, "snapped to a tenth");
                bar.numberOfSteps = 3;
                bar.value = 0.25f;
                c.Same(0.0f, bar.value, "0.25 of three steps reads 0 (0.5 rounds to even)");
                bar.value = 0.75f;
                c.Same(1.0f, bar.value, "0.75 reads 1");

                bar.value = 0.3f;
                EventLog.Take();
                bar.value = 0.4f;
                c.Same("value=0.5", EventLog.Take(), "the stepped value is reported");
                bar.value = 0.45f;
                c.Same("value=0.5", EventLog.Take(), "against the stored 0.4 it changed again");
                bar.value = 0.5f;
                EventLog.Take();
                bar.value = 0.6f;
                c.Same("", EventLog.Take(), "0.6 stored, still 0.5 read: nothing");

                bar.numberOfSteps = 0;
                bar.value = 0;
                bar.direction = Scrollbar.ScrollbarDirection.TopToBottom;
                c.Same(0.8f, handle.anchorMin.y, "reversed vertical: value 0 is at the top");
                c.Same(1.0f, handle.anchorMax.y, "up to the top edge");
                c.Same(0.0f, handle.anchorMin.x, "spanning across");
            }
            return c.Report();
        }

        public static string PressingBesideTheHandlePagesEachFrameUntilItIsUnderThePointer()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform handle;
                Scrollbar bar = MakeBar(scene, out handle);
                Frames.WarmClock();
                EventLog.Take();
                UIPointerEventData press = ControlKit.Pointer(system, bar.gameObject);
                press.position = new Vector2(40, 0);
                bar.OnPointerDown(press);
                c.Near(0.2f, bar.value, 1e-5f, "the press pages at once");
                for (int frame = 0; frame < 6; frame++)
                {
                    Frames.Next(0.05f);
                    TestInput.RunCoroutines();
                }
                c.Near(1.0f, bar.value, 1e-5f, "a page a frame until the handle lies under the pointer");
                c.Same("value=0.2 value=0.4 value=0.6 value=0.8 value=1", ControlKit.ValuesOnly(EventLog.Take()), "each page reported");
                bar.OnPointerUp(press);
                bar.value = 0;
                press.position = new Vector2(-45, 0);
                bar.OnPointerDown(press);
                Frames.Next(0.05f);
                TestInput.RunCoroutines();
                c.Same(0.0f, bar.value, "over the handle nothing pages");
                bar.OnPointerUp(press);
            }
            return c.Report();
        }

        public static string DragsMoveTheHandleUnlessItFillsTheBar()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform handle;
                Scrollbar bar = MakeBar(scene, out handle);
                UIPointerEventData drag = ControlKit.Pointer(system, bar.gameObject);
                drag.position = new Vector2(-40, 0);
                bar.OnBeginDrag(drag);
                drag.position = new Vector2(0, 0);
                bar.OnDrag(drag);
                c.Near(0.5f, bar.value, 1e-5f, "the handle's centre follows the pointer over the remaining length");
                bar.size = 1;
                drag.position = new Vector2(30, 0);
                bar.OnDrag(drag);
                c.Near(0.5f, bar.value, 1e-5f, "size 1 leaves no length to drag");

                bar.size = 0.2f;
                UIMoveEventData move = new UIMoveEventData(system);
                move.moveDirection = MoveDirection.Right;
                bar.OnMove(move);
                c.Near(0.6f, bar.value, 1e-5f, "a move along the axis steps by a tenth");
            }
            return c.Report();
        }
    }
}

namespace OrlenTests.UI
{
    public static class ScrollRectCases
    {
        // A 400 × 400 scroll rect at the origin over a content of the size, centred in it.
        static ScrollRect MakeScroll(TestScene scene, Vector2 contentSize, out RectTransform content)
        {
            RectTransform root = scene.MakeRect("Scroll", null, new Vector2(400, 400));
            content = scene.MakeRect("Content", root, contentSize);
            ScrollRect scroll = root.gameObject.AddComponent<ScrollRect>();
            scroll.content = content;
            return scroll;
        }

        static UIPointerEventData At(EventSystem system, float x, float y)
        {
            UIPointerEventData data = ControlKit.Pointer(system, null);
            data.position = new Vector2(x, y);
            return data;
        }

        static void Frame(ScrollRect scroll, float seconds)
        {
            Frames.Next(seconds);
            scroll.gameObject.SendMessage("LateUpdate");
        }

        public static string DragsFollowThePointerAndPastTheEdgeByTheRubberBand()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform content;
                ScrollRect scroll = MakeScroll(scene, new Vector2(400, 1200), out content);
                scroll.horizontal = false;
                Frames.WarmClock();
                scroll.OnBeginDrag(At(system, 0, 0));
                scroll.OnDrag(At(system, 0, -300));
                c.Near(-300.0f, content.anchoredPosition.y, 1e-3f, "within the view the content follows the pointer");
                scroll.OnDrag(At(system, 0, -500));
                c.Near(-448.3516f, content.anchoredPosition.y, 1e-2f, "100 past the edge of 400 goes 48.35 past it");
                scroll.OnEndDrag(At(system, 0, -500));
                for (int frame = 0; frame < 40; frame++)
                    Frame(scroll, 0.05f);
                c.Near(-400.0f, content.anchoredPosition.y, 0.5f, "released, it springs back to the edge");

                content.anchoredPosition = Vector2.zero;
                scroll.movementType = ScrollRect.ScrollMovement.Clamped;
                scroll.OnBeginDrag(At(system, 0, 0));
                scroll.OnDrag(At(system, 0, -500));
                c.Near(-400.0f, content.anchoredPosition.y, 1e-3f, "clamped, it stops at the edge");
                scroll.OnDrag(At(system, 300, -200));
                c.Near(0.0f, content.anchoredPosition.x, 1e-6f, "an axis that does not scroll stays");
                scroll.OnEndDrag(At(system, 0, 0));
            }
            return c.Report();
        }

        public static string InertiaDecaysByTheRateAndStopsBelowOneUnit()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                RectTransform content;
                ScrollRect scroll = MakeScroll(scene, new Vector2(400, 1200), out content);
                scroll.movementType = ScrollRect.ScrollMovement.Unrestricted;
                Frames.WarmClock();
                scroll.velocity = new Vector2(0, 1000);
                for (int frame = 0; frame < 20; frame++)
                    Frame(scroll, 0.05f);
                c.Near(135.0f, scroll.velocity.y, 0.5f, "after a second 0.135 of it is left");
                c.True(content.anchoredPosition.y > 100, "and the content went on moving");
                scroll.velocity = new Vector2(0, 0.9f);
                Frame(scroll, 0.05f);
                c.Same(0.0f, scroll.velocity.y, "below one unit a second it stops");

                scroll.inertia = false;
                scroll.movementType = ScrollRect.ScrollMovement.Clamped;
                content.anchoredPosition = new Vector2(0, 100);
                scroll.velocity = new Vector2(0, 500);
                Vector2 before = content.anchoredPosition;
                Frame(scroll, 0.05f);
                c.True(content.anchoredPosition == before, "without inertia a clamped content never moves by itself");

                scroll.inertia = true;
                scroll.OnBeginDrag(ControlKit.Pointer(EventSystem.current, null));
                scroll.velocity = new Vector2(0, 40);
                Frame(scroll, 0.0f);
                c.Same(40.0f, scroll.velocity.y, "a stalled clock leaves the velocity as it is");
            }
            return c.Report();
        }

        public static string TheWheelAndTheNormalisedPositionMoveTheContent()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventSystem system = scene.MakeEventSystem();
                RectTransform content;
                ScrollRect scroll = MakeScroll(scene, new Vector2(400, 1200), out content);
                scroll.horizontal = false;
                UIPointerEventData wheel = ControlKit.Pointer(system, null);
                wheel.scrollAmount = new Vector2(5, 1);
                scroll.OnScroll(wheel);
                c.Near(5.0f, content.anchoredPosition.y, 1e-4f, "vertical only: the larger horizontal delta scrolls vertically");
                content.anchoredPosition = Vector2.zero;
                wheel.scrollAmount = new Vector2(0, 2);
                scroll.OnScroll(wheel);
                c.Near(-2.0f, content.anchoredPosition.y, 1e-4f, "down is positive in the event, up in the view");

                content.anchoredPosition = Vector2.zero;
                c.Near(0.5f, scroll.verticalNormalizedPosition, 1e-5f, "centred content reads the middle");
                c.Same(0.0f, scroll.horizontalNormalizedPosition, "no wider than the view: 0");
                scroll.velocity = new Vector2(3, 4);
                scroll.normalizedPosition = new Vector2(0.5f, 0.5f);
                c.Same(4.0f, scroll.velocity.y, "already there: no move and no velocity reset");
                scroll.verticalNormalizedPosition = 1;
                c.Near(-400.0f, content.localPosition.y, 1e-3f, "1 puts the content's top at the view's");
                c.Same(0.0f, scroll.velocity.y, "and stops its axis");
            }
            return c.Report();
        }

        public static string BarsFollowTheContentHideWhenNotNeededAndTheViewStaysTheFirst()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                scene.MakeEventSystem();
                RectTransform root = scene.MakeRect("Scroll", null, new Vector2(400, 400));
                RectTransform view = scene.MakeRect("Viewport", root, new Vector2(0, 0));
                view.anchorMin = Vector2.zero;
                view.anchorMax = Vector2.one;
                RectTransform content = scene.MakeRect("Content", view, new Vector2(300, 1200));
                Scrollbar vertical = ControlKit.Make<Scrollbar>(scene, "Vertical", Vector2.zero, new Vector2(20, 400), root);
                Scrollbar horizontal = ControlKit.Make<Scrollbar>(scene, "Horizontal", Vector2.zero, new Vector2(400, 20), root);
                ScrollRect scroll = root.gameObject.AddComponent<ScrollRect>();
                scroll.content = content;
                scroll.viewport = view;
                scroll.verticalScrollbar = vertical;
                scroll.horizontalScrollbar = horizontal;
                scroll.verticalScrollbarVisibility = ScrollRect.BarVisibility.AutoHideAndExpandView;
                scroll.horizontalScrollbarVisibility = ScrollRect.BarVisibility.AutoHideAndExpandView;
                scroll.Rebuild(RebuildStage.BeforeLayout);
                scroll.ApplyHorizontalLayout();
                scroll.ApplyVerticalLayout();
                c.Near(-20.0f, view.sizeDelta.x, 1e-4f, "the view narrows by the vertical bar's width");
                c.Same(0.0f, view.sizeDelta.y, "the content is not wider than the narrowed view: no shortening");
                Frames.WarmClock();
                scroll.gameObject.SendMessage("LateUpdate");
                c.True(vertical.gameObject.activeSelf, "the vertical bar is needed");
                c.True(!horizontal.gameObject.activeSelf, "the horizontal bar hides");
                scroll.Rebuild(RebuildStage.AfterLayout);
                c.Near(400.0f / 1200.0f, vertical.size, 1e-4f, "the bar's size is the view's share of the content");
                c.Near(scroll.verticalNormalizedPosition, vertical.value, 1e-4f, "and its value the position");

                vertical.value = 1;
                c.Near(1.0f, scroll.verticalNormalizedPosition, 1e-4f, "moving the bar moves the content");

                RectTransform other = scene.MakeRect("Other", root, new Vector2(10, 10));
                scroll.viewport = other;
                scroll.verticalNormalizedPosition = 0;
                c.Near(0.0f, scroll.verticalNormalizedPosition, 1e-4f, "the first view stays in use");
                c.Near(-20.0f, view.sizeDelta.x, 1e-4f, "untouched by the change");
            }
            return c.Report();
        }
    }
}

namespace OrlenTests.UI
{
    public static class DropdownCases
    {
        static Dropdown MakeDropdown(TestScene scene, Vector2 canvasSize)
        {
            scene.MakeEventSystem();
            Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.ScreenSpaceOverlay, canvasSize);
            GameObject root = StandardControlFactory.MakeDropdown(new StandardControlFactory.ControlSprites());
            root.transform.SetParent(canvas.transform, false);
            Dropdown dropdown = root.GetComponent<Dropdown>();
            dropdown.onSelectionChanged.AddListener(i => EventLog.Note("selected=" + i));
            return dropdown;
        }

        static void Frames05()
        {
            for (int i = 0; i < 4; i++)
            {
                Frames.Next(0.05f);
                TestInput.RunCoroutines();
            }
        }

        public static string TheIndexClampsAndReportsOnlyChanges()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Dropdown dropdown = MakeDropdown(scene, new Vector2(800, 600));
                c.Same("Option A", dropdown.captionLabel.text, "the first option's caption");
                EventLog.Take();
                dropdown.selectedIndex = 7;
                c.Same(2, dropdown.selectedIndex, "clamped to the last option");
                c.Same("selected=2", EventLog.Take(), "and reported");
                c.Same("Option C", dropdown.captionLabel.text, "the caption follows");
                dropdown.selectedIndex = 2;
                c.Same("", EventLog.Take(), "the same index again: nothing");
                dropdown.options[2].text = null;
                dropdown.options = dropdown.options;
                c.Same("", dropdown.captionLabel.text, "a null text gives an empty caption");
                dropdown.options = new System.Collections.Generic.List<DropdownOption>();
                dropdown.selectedIndex = 0;
                c.Same("", EventLog.Take(), "without options nothing changes");
            }
            return c.Report();
        }

        public static string TheListOpensFromTheTemplateAndGoesAfterItsFade()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Dropdown dropdown = MakeDropdown(scene, new Vector2(800, 600));
                Frames.WarmClock();
                dropdown.selectedIndex = 1;
                dropdown.Show();
                c.True(dropdown.isListOpen, "the list is open");
                GameObject list = GameObject.Find("Dropdown List");
                c.True(list != null && list.activeSelf, "as a clone of the template");
                c.True(!dropdown.listTemplate.gameObject.activeSelf, "the template stays inactive");
                DropdownEntry[] entries = list.GetComponentsInChildren<DropdownEntry>();
                c.Same(3, entries.Length, "one entry per option");
                c.Same("Item 0: Option A", entries[0].name, "named by index and text");
                c.True(entries[1].toggle.isOn && !entries[0].toggle.isOn, "the selected option's toggle is on");
                c.Same(20.0f, entries[0].rect.anchoredPosition.y - entries[1].rect.anchoredPosition.y, "entries 20 apart");
                c.Same(20.0f, entries[1].rect.anchoredPosition.y - entries[2].rect.anchoredPosition.y, "the first at the top");
                c.True(entries[0].toggle.navigation.selectOnDown == entries[1].toggle, "explicit navigation down the list");
                GameObject blocker = GameObject.Find("Blocker");
                c.True(blocker != null, "a blocker behind the list");
                c.Same(29999, blocker.GetComponent<Canvas>().sortingOrder, "just below the list's 30000");

                entries[2].toggle.isOn = true;
                c.Same(2, dropdown.selectedIndex, "choosing an entry selects its option");
                c.True(dropdown.isListOpen, "and closes: the list stays while it fades out");
                dropdown.Show();
                c.True(GameObject.Find("Dropdown List") == list, "a second show while it fades does nothing");
                Frames05();
                c.True(!dropdown.isListOpen, "after the fade the list is gone");
                c.True(GameObject.Find("Blocker") == null, "with the blocker");
            }
            return c.Report();
        }

        public static string AListThatWouldLeaveTheCanvasOpensMirrored()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Dropdown dropdown = MakeDropdown(scene, new Vector2(200, 40));
                dropdown.Show();
                RectTransform list = (RectTransform)GameObject.Find("Dropdown List").transform;
                c.Same(0.0f, list.pivot.y, "mirrored on the vertical axis: it opens upwards");
                c.Same(1.0f, list.anchorMin.y, "from the top of the control");
                dropdown.Hide();
                Frames05();
            }
            return c.Report();
        }

        public static string ATemplateWithoutAnItemToggleNeverOpens()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Dropdown dropdown = MakeDropdown(scene, new Vector2(800, 600));
                dropdown.listTemplate.gameObject.AddComponent<Toggle>();
                dropdown.Show();
                c.True(!dropdown.isListOpen, "refused");
                c.True(!dropdown.listTemplate.gameObject.activeSelf, "the template inactive again");
            }
            return c.Report();
        }
    }

    public static class ControlFactoryCases
    {
        public static string TheTreesHaveTheirPartsAndTextsUnderOneName()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                StandardControlFactory.ControlSprites sprites = new StandardControlFactory.ControlSprites();
                GameObject button = StandardControlFactory.MakeButton(sprites);
                Transform caption = button.transform.GetChild(0);
                c.Same(StandardControlFactory.kTextObjectName, caption.name, "the caption is named Text");
                c.True(caption.GetComponent<OrlenEngine.UI.Text>() != null, "and is a text");
                c.Same(button.layer, caption.gameObject.layer, "on the button's layer");

                GameObject dropdown = StandardControlFactory.MakeDropdown(sprites);
                Transform template = dropdown.transform.Find("Template");
                c.True(template != null && !template.gameObject.activeSelf, "the template is inactive");
                c.Same(1, template.Find("Viewport/Content").childCount, "its content holds one item");
                c.Same(3, dropdown.GetComponent<Dropdown>().options.Count, "three options");

                GameObject field = StandardControlFactory.MakeInputField(sprites);
                OrlenEngine.UI.Text placeholder = field.transform.Find("Placeholder").GetComponent<OrlenEngine.UI.Text>();
                c.Same(0.5f, placeholder.color.a, "the prompt at half the text's alpha");
                c.True(field.GetComponent<InputField>().textComponent.name == StandardControlFactory.kTextObjectName, "the field's text is Text");

                GameObject slider = StandardControlFactory.MakeSlider(sprites);
                c.True(slider.GetComponent<Slider>().handleRect == slider.transform.Find("Handle Slide Area/Handle"), "the slider drives its handle");
                GameObject view = StandardControlFactory.MakeScrollView(sprites);
                c.True(view.GetComponent<ScrollRect>().verticalScrollbar == view.transform.Find("Scrollbar Vertical").GetComponent<Scrollbar>(),
                       "the scroll view's vertical bar");
                c.Same(2, (int)view.transform.Find("Scrollbar Vertical").GetComponent<Scrollbar>().direction, "runs bottom to top");
                c.Same(20.0f, ((RectTransform)view.transform.Find("Scrollbar Vertical")).sizeDelta.x, "turned upright: its thickness across");
                foreach (GameObject made in new[] { button, dropdown, field, slider, view })
                    OrlenEngine.Object.DestroyImmediate(made);
            }
            return c.Report();
        }
    }
}
