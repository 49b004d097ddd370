// Case tables of the input field: settings and presets, validation, in-place editing (a desktop
// platform value) and the on-screen keyboard (the build's own platform), run by UIEventSystemTests.
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    // Opens the field's protected parts to the cases.
    public class InputFieldProbe : InputField
    {
        public char Validate(string content, int index, char ch) { return ValidateChar(content, index, ch); }
        public TouchScreenKeyboard keyboard { get { return m_Keyboard; } }
        public int drawStart { get { return m_DrawStart; } }
        public void Step() { LateUpdate(); }
        public bool caretVisible { get { return m_CaretVisible; } }
        public int drawEnd { get { return m_DrawEnd; } }
        public int caretVertexCount { get { return mesh.vertices.Length; } }
    }

    public static class InputFieldKit
    {
        // A field over a 200 × 30 text in the built-in font, in an overlay canvas, with its events
        // noted as "value=…" and "end=…".
        public static InputFieldProbe Make(TestScene scene)
        {
            scene.MakeEventSystem();
            Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.ScreenSpaceOverlay, new Vector2(400, 100));
            RectTransform root = scene.MakeRect("Field", canvas.transform, new Vector2(200, 30));
            OrlenEngine.UI.Text text = UIScene.Graphic<OrlenEngine.UI.Text>(scene, "Text", root, new Vector2(200, 30));
            text.font = TextKit.BuiltinFont();
            InputFieldProbe field = root.gameObject.AddComponent<InputFieldProbe>();
            field.textComponent = text;
            field.onValueChange.AddListener(v => EventLog.Note("value=" + v));
            field.onEditEnd.AddListener(v => EventLog.Note("end=" + v));
            return field;
        }

        // Focused as a select and the next late update make it.
        public static void Focus(InputFieldProbe field)
        {
            field.RequestFocus();
            field.Step();
        }

        public static void Key(InputField field, KeyCode code, char character = '\0', EventModifiers modifiers = EventModifiers.None)
        {
            Event key = new Event();
            key.type = EventType.KeyDown;
            key.keyCode = code;
            key.character = character;
            key.modifiers = modifiers;
            field.ProcessKeyEvent(key);
        }

        public static void Type(InputField field, string characters)
        {
            foreach (char c in characters)
                Key(field, KeyCode.None, c);
        }
    }

    public static class InputFieldCases
    {
        public static string PresetsSetFourSettingsAndOwnSettingsMakeThemCustom()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.contentPreset = InputField.ContentPreset.Pin;
                c.Same(0, (int)field.lineMode, "Pin: single line");
                c.Same(2, (int)field.inputType, "password input");
                c.Same(4, (int)field.keyboardType, "the number pad");
                c.Same(1, (int)field.validation, "integer validation");
                c.Same(8, (int)field.contentPreset, "still Pin");
                field.lineMode = InputField.LineMode.MultiLineNewline;
                c.Same(9, (int)field.contentPreset, "a line mode of its own makes Pin Custom");
                field.contentPreset = InputField.ContentPreset.Autocorrected;
                c.Same(1, (int)field.inputType, "Autocorrected: auto-correcting input");
                c.Same(2, (int)field.lineMode, "and the line mode unchanged");
                field.lineMode = InputField.LineMode.SingleLine;
                c.Same(1, (int)field.contentPreset, "the free-line presets stay");
                field.validation = InputField.ValidationKind.Name;
                c.Same(9, (int)field.contentPreset, "any other setting makes it Custom");
                c.Same(0.85f, field.caretBlinkRate, "blinking 0.85 a second");
                c.Same('*', field.asteriskChar, "asterisks");
                c.True(field.selectionColor.Equals(new Color(168f / 255f, 206f / 255f, 1f, 192f / 255f)), "the selection colour");
            }
            return c.Report();
        }

        public static string ValidatorsAcceptTheirCharacters()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                object[][] cases =
                {
                    new object[] { InputField.ValidationKind.Integer, "", 0, '-', '-' },
                    new object[] { InputField.ValidationKind.Integer, "-3", 0, '5', '\0' },
                    new object[] { InputField.ValidationKind.Integer, "3", 1, '-', '\0' },
                    new object[] { InputField.ValidationKind.Integer, "3", 1, '7', '7' },
                    new object[] { InputField.ValidationKind.Integer, "3", 1, '.', '\0' },
                    new object[] { InputField.ValidationKind.Decimal, "1.5", 3, '.', '\0' },
                    new object[] { InputField.ValidationKind.Decimal, "15", 2, '.', '.' },
                    new object[] { InputField.ValidationKind.Alphanumeric, "a", 1, '_', '\0' },
                    new object[] { InputField.ValidationKind.Alphanumeric, "a", 1, 'Z', 'Z' },
                    new object[] { InputField.ValidationKind.Name, "ab ", 3, 'j', 'J' },
                    new object[] { InputField.ValidationKind.Name, "x", 1, 'A', 'a' },
                    new object[] { InputField.ValidationKind.Name, "ab ", 3, ' ', '\0' },
                    new object[] { InputField.ValidationKind.Name, "", 0, 'q', 'Q' },
                    new object[] { InputField.ValidationKind.EmailAddress, "a@b", 3, '@', '\0' },
                    new object[] { InputField.ValidationKind.EmailAddress, "ab", 2, '@', '@' },
                    new object[] { InputField.ValidationKind.EmailAddress, "a.", 2, '.', '\0' },
                    new object[] { InputField.ValidationKind.EmailAddress, "ab", 2, '+', '+' },
                    new object[] { InputField.ValidationKind.None, "", 0, '~', '~' },
                };
                foreach (object[] row in cases)
                {
                    field.validation = (InputField.ValidationKind)row[0];
                    char got = field.Validate((string)row[1], (int)row[2], (char)row[3]);
                    c.Same(((char)row[4]).ToString(), got.ToString(), row[0] + " '" + row[3] + "' at " + row[2] + " of \"" + row[1] + "\"");
                }
            }
            return c.Report();
        }

        public static string AShorterTextMovesTheCaretAndReportsOnce()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.text = "hello";
                field.caretPosition = 5;
                EventLog.Take();
                field.text = "hi";
                c.Same(2, field.caretPosition, "both positions at the new end");
                c.Same(2, field.selectionAnchor, "the anchor too");
                c.Same("value=hi", EventLog.Take(), "one event");
                field.text = "hi";
                c.Same("", EventLog.Take(), "the same text: nothing");
                field.contentPreset = InputField.ContentPreset.Password;
                field.text = "abc";
                c.Same("***", field.textComponent.text, "a password shows asterisks");
            }
            return c.Report();
        }

        // Platform 0: in-place editing, control is the command key.
        public static string KeysEditInPlaceOnADesktopPlatform()
        {
            TestInput.SetPlatform(0);
            try { return KeysEditInPlace(); }
            finally { TestInput.SetPlatform(-1); }
        }

        static string KeysEditInPlace()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.text = "ab";
                InputFieldKit.Focus(field);
                c.True(field.isFocused, "focused in the late update after the request");
                c.Same(2, field.selectionAnchor, "all selected: the anchor at the end");
                c.Same(0, field.selectionFocus, "the focus at the start");
                EventLog.Take();
                InputFieldKit.Type(field, "c");
                c.Same("c", field.text, "typing replaces the selection");
                c.Same(1, field.caretPosition, "the caret after it");
                c.Same("value=c", EventLog.Take(), "one change");

                field.text = "abc";
                field.characterLimit = 3;
                field.caretPosition = 3;
                EventLog.Take();
                InputFieldKit.Type(field, "d");
                c.Same("abc", field.text, "the limit refuses a fourth");
                c.Same("", EventLog.Take(), "without an event");
                field.selectionAnchor = 1;
                field.selectionFocus = 3;
                InputFieldKit.Type(field, "d");
                c.Same("ad", field.text, "a selection is replaced even at the limit");
                field.characterLimit = 0;

                field.text = "hello world";
                field.caretPosition = 0;
                InputFieldKit.Key(field, KeyCode.RightArrow, '\0', EventModifiers.Command);
                c.Same(6, field.caretPosition, "a word right");
                field.caretPosition = 11;
                InputFieldKit.Key(field, KeyCode.LeftArrow, '\0', EventModifiers.Command);
                c.Same(6, field.caretPosition, "a word left");
                field.caretPosition = 1;
                InputFieldKit.Key(field, KeyCode.LeftArrow, '\0', EventModifiers.Command);
                c.Same(0, field.caretPosition, "to the start");
                InputFieldKit.Key(field, KeyCode.DownArrow);
                c.Same(11, field.caretPosition, "down in a single line goes to the end");
                InputFieldKit.Key(field, KeyCode.UpArrow);
                c.Same(0, field.caretPosition, "up to the start");
                InputFieldKit.Key(field, KeyCode.RightArrow, '\0', EventModifiers.Shift);
                c.Same(0, field.selectionAnchor, "shift moves only the focus");
                c.Same(1, field.selectionFocus, "one character");

                field.text = "";
                c.Same(0, field.selectionFocus, "a shorter text pulls the focus of a selection in too");
                InputFieldKit.Key(field, KeyCode.A, 'A', EventModifiers.Command | EventModifiers.Shift);
                c.Same("A", field.text, "command-A with shift types the character");
                InputFieldKit.Key(field, KeyCode.A, 'a', EventModifiers.Command);
                c.Same(1, field.selectionAnchor, "command-A selects all");
                c.Same(0, field.selectionFocus, "from the start");
                GUIUtility.systemCopyBuffer = "x\ty\nz";
                InputFieldKit.Key(field, KeyCode.V, 'v', EventModifiers.Command);
                c.Same("xyz", field.text, "a paste drops tab and newline");
                InputFieldKit.Key(field, KeyCode.Backspace);
                c.Same("xy", field.text, "backspace");
                field.caretPosition = 0;
                InputFieldKit.Key(field, KeyCode.Delete);
                c.Same("y", field.text, "delete");
                field.caretPosition = 0;
                EventLog.Take();
                InputFieldKit.Key(field, KeyCode.Backspace);
                c.Same("", EventLog.Take(), "backspace at the start: no event");

                field.inputType = InputField.InputMode.Password;
                field.text = "secret";
                field.selectionAnchor = 0;
                field.selectionFocus = 6;
                InputFieldKit.Key(field, KeyCode.C, 'c', EventModifiers.Command);
                c.Same("", GUIUtility.systemCopyBuffer, "a password copies nothing");
                field.inputType = InputField.InputMode.Standard;

                field.lineMode = InputField.LineMode.MultiLineNewline;
                field.text = "a";
                field.caretPosition = 1;
                InputFieldKit.Key(field, KeyCode.Return, '\n');
                c.Same("a\n", field.text, "return in a newline field inserts a newline");
                field.lineMode = InputField.LineMode.SingleLine;
                InputFieldKit.Type(field, "\t");
                c.Same("a\n", field.text, "a single line takes no tab");
            }
            return c.Report();
        }

        public static string EscapeRestoresTheTextAtActivationAndEndsTheEdit()
        {
            TestInput.SetPlatform(0);
            try { return EscapeRestores(); }
            finally { TestInput.SetPlatform(-1); }
        }

        static string EscapeRestores()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.text = "keep";
                InputFieldKit.Focus(field);
                InputFieldKit.Type(field, "x");
                EventLog.Take();
                InputFieldKit.Key(field, KeyCode.Escape);
                c.True(field.wasCanceled, "escape cancels");
                field.EndEditing();
                c.Same("value=keep end=keep", EventLog.Take(), "the text of the activation comes back before the end");
                c.True(!field.isFocused, "editing ended");
            }
            return c.Report();
        }

        public static string TheLabelShowsTheSliceAroundTheCaretAndTheCaretObjectWhenNeeded()
        {
            TestInput.SetPlatform(0);
            try { return LabelAndCaret(); }
            finally { TestInput.SetPlatform(-1); }
        }

        static string LabelAndCaret()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                OrlenEngine.UI.Text prompt = UIScene.Graphic<OrlenEngine.UI.Text>(scene, "Prompt", field.transform, new Vector2(200, 30));
                field.placeholder = prompt;
                field.text = "";
                c.True(prompt.enabled, "an empty field shows its placeholder");
                field.text = "x";
                c.True(!prompt.enabled, "content hides it");

                field.textComponent.rectTransform.sizeDelta = new Vector2(30, 30);
                field.text = "abcdefghijklmnopqrstuvwxyz";
                field.caretBlinkRate = 0;
                InputFieldKit.Focus(field);
                c.True(field.caretVisible, "a blink rate of 0 keeps the caret shown");
                InputFieldKit.Key(field, KeyCode.End);
                c.True(field.drawStart > 0, "at the end the tail is shown");
                c.Same(26, field.drawEnd, "up to the last character");
                c.True(field.textComponent.text.Length < 26, "only the slice that fits");
                InputFieldKit.Key(field, KeyCode.Home);
                c.Same(0, field.drawStart, "back at the start the head is shown");

                c.True(GameObject.Find("Field Input Caret") == null, "no caret object before the first geometry update");
                field.Rebuild(RebuildStage.LateBeforeRender);
                c.True(GameObject.Find("Field Input Caret") != null, "then it is made beside the text");
                c.Same(4, field.caretVertexCount, "the caret is one quad");

                field.textComponent.rectTransform.sizeDelta = new Vector2(200, 60);
                field.lineMode = InputField.LineMode.MultiLineNewline;
                field.text = "ab\ncd";
                field.selectionAnchor = 5;
                field.selectionFocus = 0;
                // The canvas update lays the shown text out, then draws the selection over it.
                UIScene.Settle();
                field.Rebuild(RebuildStage.LateBeforeRender);
                c.Same(8, field.caretVertexCount, "a selection over two lines is two quads");
                field.selectionAnchor = 1;
                field.selectionFocus = 0;
                field.Rebuild(RebuildStage.LateBeforeRender);
                c.Same(4, field.caretVertexCount, "inside one line one quad");
            }
            return c.Report();
        }

        public static string OnTheHandheldPlatformTheKeyboardShowsTheTextInstead()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                InputFieldKit.Focus(field);
                field.Rebuild(RebuildStage.LateBeforeRender);
                c.True(GameObject.Find("Field Input Caret") == null, "no caret object while the keyboard's own line shows the text");
                field.hideMobileInput = true;
                field.Rebuild(RebuildStage.LateBeforeRender);
                c.True(GameObject.Find("Field Input Caret") != null, "with the input hidden the field draws its caret");
            }
            return c.Report();
        }

        public static string ANewlineOnTheKeyboardOfASubmitFieldEndsTheEdit()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.lineMode = InputField.LineMode.MultiLineSubmit;
                InputFieldKit.Focus(field);
                EventLog.Take();
                field.keyboard.text = "one\ntwo";
                field.Step();
                c.True(!field.isFocused, "the newline ends the edit");
                c.Same("one", field.text, "keeping the text before it");
                c.Same("end=one", EventLog.Take(), "and reports the end");
            }
            return c.Report();
        }

        public static string ADragOutsideASingleLineFieldExtendsTheSelectionOnTheClock()
        {
            TestInput.SetPlatform(0);
            try { return DragOutside(); }
            finally { TestInput.SetPlatform(-1); }
        }

        static string DragOutside()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.textComponent.rectTransform.sizeDelta = new Vector2(40, 30);
                field.text = "abcdefghijklmnopqrstuvwxyz";
                Frames.WarmClock();
                InputFieldKit.Focus(field);
                field.caretPosition = 0;
                UIPointerEventData drag = ControlKit.Pointer(EventSystem.current, field.gameObject);
                drag.position = new Vector2(150, 50);
                field.OnBeginDrag(drag);
                field.OnDrag(drag);
                int first = field.selectionFocus;
                for (int frame = 0; frame < 4; frame++)
                {
                    Frames.Next(0.05f);
                    TestInput.RunCoroutines();
                }
                c.True(field.selectionFocus > first, "the focus moves right while the pointer stays outside");
                c.True(field.selectionFocus - first <= 5, "a character every 0.05 s");
                c.Same(0, field.selectionAnchor, "the anchor stays");
                field.OnEndDrag(drag);
            }
            return c.Report();
        }

        // The build's platform: the on-screen keyboard carries the text.
        public static string TheKeyboardsTextIsCutToTheLimitAndWrittenBack()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                InputFieldProbe field = InputFieldKit.Make(scene);
                field.characterLimit = 4;
                field.RequestFocus();
                c.True(field.keyboard == null, "the keyboard opens in the next late update");
                field.Step();
                c.True(field.keyboard != null && field.keyboard.active, "then it is open");
                c.True(field.isFocused, "and the field edits");
                EventLog.Take();
                field.keyboard.text = "abcdef";
                field.Step();
                c.Same("abcd", field.text, "the field keeps the first four");
                c.Same("abcd", field.keyboard.text, "and writes them back");
                c.Same("value=abcd", EventLog.Take(), "one change");
                field.keyboard.active = false;
                field.Step();
                c.True(!field.isFocused, "a closed keyboard ends the edit");
                c.Same("end=abcd", EventLog.Take(), "with the end event");
            }
            return c.Report();
        }
    }
}
