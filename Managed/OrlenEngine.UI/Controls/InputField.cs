using System;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The control that edits one string: it shows the content through a Text, takes keys (or the
    // on-screen keyboard where the platform has one) while focused and reports edits. This file
    // holds its settings, shared state, content presets and character validation; editing is in
    // InputFieldEditing.cs, drawing in InputFieldDrawing.cs, focus and pointers in InputFieldFocus.cs.
    [ComponentMenu("UI/Input Field", 31)]
    public partial class InputField : Selectable, UpdateSelectedHandler, BeginDragHandler, DragHandler, EndDragHandler, PointerClickHandler,
        SubmitHandler, ICanvasRebuildable
    {
        public enum ContentPreset
        {
            Standard = 0,
            Autocorrected = 1,
            IntegerNumber = 2,
            DecimalNumber = 3,
            Alphanumeric = 4,
            Name = 5,
            EmailAddress = 6,
            Password = 7,
            Pin = 8,
            Custom = 9,
        }

        public enum InputMode
        {
            Standard = 0,
            AutoCorrect = 1,
            Password = 2,
        }

        public enum LineMode
        {
            SingleLine = 0,
            MultiLineSubmit = 1,  // a newline typed on the on-screen keyboard ends editing
            MultiLineNewline = 2, // return inserts a newline
        }

        public enum ValidationKind
        {
            None = 0,
            Integer = 1,
            Decimal = 2,
            Alphanumeric = 3,
            Name = 4,
            EmailAddress = 5,
        }

        [Serializable]
        public class EditEndEvent : OrlenEvent<string> { }

        [Serializable]
        public class ValueChangedEvent : OrlenEvent<string> { }

        // The character to insert at charIndex of text for addedChar; 0 rejects it.
        public delegate char ValidateCharacterCallback(string text, int charIndex, char addedChar);

        private static readonly char[] s_WordSeparators = { ' ', '.', ',' };
        // What the validators compare against.
        private const string kDecimalPoint = ".";
        private const string kApostrophe = "'";
        private const string kFurtherEmailCharacters = "!#$%&'*+-/=?^_`{|}~";

        [FormerlySerializedAs("text"), SerializeField] protected Text m_TextComponent;
        [SerializeField] protected Graphic m_Placeholder;
        [SerializeField] private ContentPreset m_ContentPreset = ContentPreset.Standard;
        [FormerlySerializedAs("inputType"), SerializeField] private InputMode m_InputType = InputMode.Standard;
        [FormerlySerializedAs("asteriskChar"), SerializeField] private char m_AsteriskChar = '*';
        [FormerlySerializedAs("keyboardType"), SerializeField] private TouchScreenKeyboardType m_KeyboardType = TouchScreenKeyboardType.Default;
        [SerializeField] private LineMode m_LineMode = LineMode.SingleLine;
        [FormerlySerializedAs("hideMobileInput"), SerializeField] private bool m_HideMobileInput = false;
        [FormerlySerializedAs("validation"), SerializeField] private ValidationKind m_Validation = ValidationKind.None;
        [FormerlySerializedAs("characterLimit"), SerializeField] private int m_CharacterLimit = 0;
        [FormerlySerializedAs("m_OnSubmit"), FormerlySerializedAs("onSubmit"), SerializeField] private EditEndEvent m_OnEditEnd = new EditEndEvent();
        [FormerlySerializedAs("onValueChange"), SerializeField] private ValueChangedEvent m_OnValueChange = new ValueChangedEvent();
        [FormerlySerializedAs("onValidateInput"), SerializeField] private ValidateCharacterCallback m_OnValidateInput;
        [FormerlySerializedAs("selectionColor"), SerializeField] private Color m_SelectionColor = new Color(168f / 255f, 206f / 255f, 255f / 255f, 192f / 255f);
        [FormerlySerializedAs("mValue"), SerializeField] protected string m_Text = string.Empty;
        [FieldRange(0f, 4f), SerializeField] private float m_CaretBlinkRate = 0.85f;

        protected TouchScreenKeyboard m_Keyboard;
        protected int m_AnchorPosition;
        protected int m_FocusPosition;
        private RectTransform m_CaretRect;
        protected UIVertex[] m_CaretVerts;
        private TextGenerator m_InputGenerator;
        private CanvasRenderer m_CaretRenderer;
        private bool m_UpdatingLabel;
        private Mesh m_CaretMesh;
        private bool m_IsFocused;
        private bool m_ActivatePending;
        private bool m_Dragging;
        private bool m_DragOutside;
        protected bool m_CaretVisible;
        private Coroutine m_BlinkCoroutine;
        private float m_BlinkStartTime;
        protected int m_DrawStart;
        protected int m_DrawEnd;
        private Coroutine m_DragCoroutine;
        private string m_TextAtActivation = string.Empty;
        private bool m_WasCanceled;
        private bool m_PressedSeen;
        private readonly Event m_EventScratch = new Event();

        protected InputField() { }

        // Settings ------------------------------------------------------------------------------------

        public Text textComponent { get { return m_TextComponent; } set { ValueSetters.SetReferenceIfChanged(ref m_TextComponent, value); } }
        public Graphic placeholder { get { return m_Placeholder; } set { ValueSetters.SetReferenceIfChanged(ref m_Placeholder, value); } }
        public Color selectionColor { get { return m_SelectionColor; } set { ValueSetters.SetColorIfChanged(ref m_SelectionColor, value); } }
        public EditEndEvent onEditEnd { get { return m_OnEditEnd; } set { ValueSetters.SetReferenceIfChanged(ref m_OnEditEnd, value); } }
        public ValueChangedEvent onValueChange { get { return m_OnValueChange; } set { ValueSetters.SetReferenceIfChanged(ref m_OnValueChange, value); } }
        public ValidateCharacterCallback onValidateInput { get { return m_OnValidateInput; } set { ValueSetters.SetReferenceIfChanged(ref m_OnValidateInput, value); } }
        // The current content is not cut to a new limit.
        public int characterLimit { get { return m_CharacterLimit; } set { ValueSetters.SetValueIfChanged(ref m_CharacterLimit, value); } }
        public char asteriskChar { get { return m_AsteriskChar; } set { ValueSetters.SetValueIfChanged(ref m_AsteriskChar, value); } }

        public float caretBlinkRate
        {
            get { return m_CaretBlinkRate; }
            set
            {
                if (!ValueSetters.SetValueIfChanged(ref m_CaretBlinkRate, value) || !m_IsFocused)
                    return;
                if (m_CaretBlinkRate > 0)
                {
                    if (m_BlinkCoroutine == null)
                        m_BlinkCoroutine = StartCoroutine(CaretBlink());
                }
                else
                    m_CaretVisible = true;
            }
        }

        public ContentPreset contentPreset
        {
            get { return m_ContentPreset; }
            set
            {
                if (ValueSetters.SetValueIfChanged(ref m_ContentPreset, value))
                    ApplyContentPreset();
            }
        }

        // A line mode of its own turns every preset but the two free-line ones into Custom.
        public LineMode lineMode
        {
            get { return m_LineMode; }
            set
            {
                if (!ValueSetters.SetValueIfChanged(ref m_LineMode, value))
                    return;
                if (m_ContentPreset != ContentPreset.Standard && m_ContentPreset != ContentPreset.Autocorrected)
                    m_ContentPreset = ContentPreset.Custom;
            }
        }

        public InputMode inputType
        {
            get { return m_InputType; }
            set { if (ValueSetters.SetValueIfChanged(ref m_InputType, value)) SetToCustom(); }
        }

        public TouchScreenKeyboardType keyboardType
        {
            get { return m_KeyboardType; }
            set { if (ValueSetters.SetValueIfChanged(ref m_KeyboardType, value)) SetToCustom(); }
        }

        public ValidationKind validation
        {
            get { return m_Validation; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Validation, value)) SetToCustom(); }
        }

        // Honoured only on the platforms with an on-screen keyboard that can hide its input line.
        public bool hideMobileInput
        {
            get
            {
                switch (Application.platform)
                {
                    case 8:
                    case 11:
                    case 22:
                    case 23:
                        return m_HideMobileInput;
                }
                return true;
            }
            set { ValueSetters.SetValueIfChanged(ref m_HideMobileInput, value); }
        }

        public bool isFocused { get { return m_IsFocused; } }
        public bool wasCanceled { get { return m_WasCanceled; } }
        public bool multiLine { get { return m_LineMode == LineMode.MultiLineNewline || m_LineMode == LineMode.MultiLineSubmit; } }

        private void SetToCustom()
        {
            if (m_ContentPreset != ContentPreset.Custom)
                m_ContentPreset = ContentPreset.Custom;
        }

        // The preset writes its four settings directly, so it stays the preset.
        private void ApplyContentPreset()
        {
            switch (m_ContentPreset)
            {
                case ContentPreset.Standard:
                    SetPreset(m_LineMode, InputMode.Standard, TouchScreenKeyboardType.Default, ValidationKind.None);
                    break;
                case ContentPreset.Autocorrected:
                    SetPreset(m_LineMode, InputMode.AutoCorrect, TouchScreenKeyboardType.Default, ValidationKind.None);
                    break;
                case ContentPreset.IntegerNumber:
                    SetPreset(LineMode.SingleLine, InputMode.Standard, TouchScreenKeyboardType.NumberPad, ValidationKind.Integer);
                    break;
                case ContentPreset.DecimalNumber:
                    SetPreset(LineMode.SingleLine, InputMode.Standard, TouchScreenKeyboardType.NumbersAndPunctuation, ValidationKind.Decimal);
                    break;
                case ContentPreset.Alphanumeric:
                    SetPreset(LineMode.SingleLine, InputMode.Standard, TouchScreenKeyboardType.ASCIICapable, ValidationKind.Alphanumeric);
                    break;
                case ContentPreset.Name:
                    SetPreset(LineMode.SingleLine, InputMode.Standard, TouchScreenKeyboardType.Default, ValidationKind.Name);
                    break;
                case ContentPreset.EmailAddress:
                    SetPreset(LineMode.SingleLine, InputMode.Standard, TouchScreenKeyboardType.EmailAddress, ValidationKind.EmailAddress);
                    break;
                case ContentPreset.Password:
                    SetPreset(LineMode.SingleLine, InputMode.Password, TouchScreenKeyboardType.Default, ValidationKind.None);
                    break;
                case ContentPreset.Pin:
                    SetPreset(LineMode.SingleLine, InputMode.Password, TouchScreenKeyboardType.NumberPad, ValidationKind.Integer);
                    break;
            }
        }

        private void SetPreset(LineMode line, InputMode input, TouchScreenKeyboardType keyboard, ValidationKind kind)
        {
            m_LineMode = line;
            m_InputType = input;
            m_KeyboardType = keyboard;
            m_Validation = kind;
        }

        // Content and positions ------------------------------------------------------------------------

        // The keyboard's text while it edits this selected field, else the stored content.
        public string text
        {
            get
            {
                if (m_Keyboard != null && m_Keyboard.active && TouchScreenKeyboard.isSupported && EventSystem.current != null &&
                    EventSystem.current.currentSelection == gameObject)
                    return m_Keyboard.text;
                return m_Text;
            }
            set
            {
                string content = value ?? string.Empty;
                if (text == content)
                    return;
                m_Text = content;
                if (m_Keyboard != null)
                    m_Keyboard.text = m_Text;
                if (m_AnchorPosition > m_Text.Length)
                    m_AnchorPosition = m_FocusPosition = m_Text.Length;
                // A selection's focus past the new end would cut outside the text.
                else if (m_FocusPosition > m_Text.Length)
                    m_FocusPosition = m_Text.Length;
                SendValueChangedAndRefreshLabel();
            }
        }

        private static int CompositionLength { get { return Input.compositionString.Length; } }

        protected int anchorIndex
        {
            get { return m_AnchorPosition + CompositionLength; }
            set { m_AnchorPosition = value; ClampPosition(ref m_AnchorPosition); }
        }

        protected int focusIndex
        {
            get { return m_FocusPosition + CompositionLength; }
            set { m_FocusPosition = value; ClampPosition(ref m_FocusPosition); }
        }

        protected new bool hasSelection { get { return anchorIndex != focusIndex; } }

        // Set only while no IME composition is in progress.
        public int selectionAnchor
        {
            get { return anchorIndex; }
            set
            {
                if (CompositionLength != 0)
                    return;
                anchorIndex = value;
            }
        }

        public int selectionFocus
        {
            get { return focusIndex; }
            set
            {
                if (CompositionLength != 0)
                    return;
                focusIndex = value;
            }
        }

        public int caretPosition
        {
            get { return focusIndex; }
            set
            {
                selectionAnchor = value;
                selectionFocus = value;
            }
        }

        protected void ClampPosition(ref int position)
        {
            if (position < 0)
                position = 0;
            else if (position > text.Length)
                position = text.Length;
        }

        private void SendValueChanged()
        {
            if (m_OnValueChange != null)
                m_OnValueChange.Invoke(text);
        }

        private void SendEditEnd()
        {
            if (m_OnEditEnd != null)
                m_OnEditEnd.Invoke(m_Text);
        }

        private void SendValueChangedAndRefreshLabel()
        {
            SendValueChanged();
            RefreshLabel();
        }

        // Validation ------------------------------------------------------------------------------------

        // The character typed at index of text through the script's callback when one is set, else
        // the validation kind; 0 drops it.
        private char ValidateTyped(string content, int index, char ch)
        {
            if (m_OnValidateInput != null)
                return m_OnValidateInput(content, index, ch);
            if (m_Validation != ValidationKind.None)
                return ValidateChar(content, index, ch);
            return ch;
        }

        protected char ValidateChar(string content, int index, char ch)
        {
            if (m_Validation == ValidationKind.None || !enabled)
                return ch;
            switch (m_Validation)
            {
                case ValidationKind.Integer:
                case ValidationKind.Decimal:
                    // Nothing may be typed in front of a minus sign.
                    if (index == 0 && content.Length > 0 && content[0] == '-')
                        return (char)0;
                    if (ch >= '0' && ch <= '9')
                        return ch;
                    if (ch == '-' && index == 0)
                        return ch;
                    if (ch == '.' && m_Validation == ValidationKind.Decimal && !content.Contains(kDecimalPoint))
                        return ch;
                    return (char)0;
                case ValidationKind.Alphanumeric:
                    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
                        return ch;
                    return (char)0;
                case ValidationKind.Name:
                    return ValidateNameChar(content, index, ch);
                case ValidationKind.EmailAddress:
                    return ValidateEmailChar(content, index, ch);
            }
            return (char)0;
        }

        private static char Neighbour(string content, int index, char whenEmpty)
        {
            if (content.Length == 0)
                return whenEmpty;
            return content[Mathf.Clamp(index, 0, content.Length - 1)];
        }

        private static char ValidateNameChar(string content, int index, char ch)
        {
            char before = Neighbour(content, index, ' ');
            char after = Neighbour(content, index + 1, '\n');
            if (char.IsLetter(ch))
            {
                if (char.IsLower(ch) && before == ' ')
                    return char.ToUpper(ch);
                if (char.IsUpper(ch) && before != ' ' && before != '\'')
                    return char.ToLower(ch);
                return ch;
            }
            if (ch == ' ')
                return before != ' ' && before != '\'' && after != ' ' && after != '\'' ? ch : (char)0;
            if (ch == '\'')
                return before != ' ' && before != '\'' && after != '\'' && !content.Contains(kApostrophe) ? ch : (char)0;
            return (char)0;
        }

        private static char ValidateEmailChar(string content, int index, char ch)
        {
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
                return ch;
            if (ch == '@' && content.IndexOf('@') == -1)
                return ch;
            if (kFurtherEmailCharacters.IndexOf(ch) != -1)
                return ch;
            if (ch == '.')
            {
                char before = Neighbour(content, index, ' ');
                char after = Neighbour(content, index + 1, ' ');
                return before != '.' && after != '.' ? ch : (char)0;
            }
            return (char)0;
        }

        // Tab and newline always; delete never; anything else when the font has a glyph for it.
        protected bool FontCanShow(char ch)
        {
            if (ch == 127)
                return false;
            if (ch == '\t' || ch == '\n')
                return true;
            return m_TextComponent != null && m_TextComponent.font != null && m_TextComponent.font.HasCharacter(ch);
        }
    }
}
