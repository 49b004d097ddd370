using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A GUI event over its native record: the properties read and write the record's fields.
    // Event.current is the event GUI code handles now; the engine fills one master event between
    // GUI passes.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        internal IntPtr m_Ptr;

        static Event s_Current;
        static Event s_MasterEvent;
        static Dictionary<string, int> s_KeyNameTable;

        // The key names KeyboardEvent knows, in the order of their cases.
        static readonly string[] s_KeyNames =
        {
            "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
            "[.]", "[/]", "[-]", "[+]", "[=]", "[equals]", "[enter]",
            "up", "down", "left", "right", "insert", "home", "end",
            "pgdown", "page up", "pgup", "page down",
            "backspace", "delete", "tab",
            "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
            "[esc]", "return", "space",
        };

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }

        Event(IntPtr ptr)
        {
            InitPtr(ptr);
        }

        // The compiler runs the base finaliser after this body, also when the clean-up throws.
        ~Event()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void InitCopy(Event other);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void InitPtr(IntPtr ptr);

        public extern EventType rawType
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
        }

        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern EventType GetTypeForControl(int controlID);

        public Vector2 mousePosition
        {
            get
            {
                Vector2 value = Vector2.zero;
                Internal_GetMousePosition(out value);
                return value;
            }
            set { Internal_SetMousePosition(value); }
        }

        public Vector2 delta
        {
            get
            {
                Vector2 value = Vector2.zero;
                Internal_GetMouseDelta(out value);
                return value;
            }
            set { Internal_SetMouseDelta(value); }
        }

        void Internal_SetMousePosition(Vector2 value) { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
        void Internal_SetMouseDelta(Vector2 value) { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Internal_GetMousePosition(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        extern void Internal_GetMouseDelta(out Vector2 value);

        public Ray mouseRay
        {
            get { return new Ray(Vector3.up, Vector3.up); }
            set { }
        }

        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern EventModifiers modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern KeyCode keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        bool GetModifier(EventModifiers bit) { return (modifiers & bit) != 0; }

        void SetModifier(EventModifiers bit, bool value)
        {
            EventModifiers current = modifiers;
            modifiers = value ? current | bit : current & ~bit;
        }

        public bool shift { get { return GetModifier(EventModifiers.Shift); } set { SetModifier(EventModifiers.Shift, value); } }
        public bool control { get { return GetModifier(EventModifiers.Control); } set { SetModifier(EventModifiers.Control, value); } }
        public bool alt { get { return GetModifier(EventModifiers.Alt); } set { SetModifier(EventModifiers.Alt, value); } }
        public bool command { get { return GetModifier(EventModifiers.Command); } set { SetModifier(EventModifiers.Command, value); } }
        public bool numeric { get { return GetModifier(EventModifiers.Numeric); } set { SetModifier(EventModifiers.Numeric, value); } }
        public bool capsLock { get { return GetModifier(EventModifiers.CapsLock); } set { SetModifier(EventModifiers.CapsLock, value); } }
        public bool functionKey { get { return GetModifier(EventModifiers.FunctionKey); } }

        public bool isKey
        {
            get
            {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get { return (int)type < (int)EventType.KeyDown; }
        }

        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value ?? s_MasterEvent;
                Internal_SetNativeEvent(s_Current.m_Ptr);
            }
        }

        // The engine's call before it hands an event to the behaviours' GUI callbacks.
        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
            Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void Internal_SetNativeEvent(IntPtr ptr);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Use();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool PopEvent(Event outEvent);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern int GetEventCount();

        // A key-down event from a description: modifier prefixes ("#" shift, "^" control, "&" alt,
        // "%" command), then a key name, a single character or a KeyCode member name.
        public static Event KeyboardEvent(string key)
        {
            Event evt = new Event();
            evt.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return evt;
            int start = 0;
            bool prefix = true;
            while (prefix && start < key.Length)
            {
                switch (key[start])
                {
                    case '#': evt.modifiers |= EventModifiers.Shift; start++; break;
                    case '^': evt.modifiers |= EventModifiers.Control; start++; break;
                    case '&': evt.modifiers |= EventModifiers.Alt; start++; break;
                    case '%': evt.modifiers |= EventModifiers.Command; start++; break;
                    default: prefix = false; break;
                }
            }
            string name = key.Substring(start, key.Length - start).ToLower(CultureInfo.CurrentCulture);
            if (s_KeyNameTable == null)
            {
                s_KeyNameTable = new Dictionary<string, int>(49);
                for (int i = 0; i < s_KeyNames.Length; i++)
                    s_KeyNameTable.Add(s_KeyNames[i], i);
            }
            int keyCase;
            if (s_KeyNameTable.TryGetValue(name, out keyCase))
            {
                ApplyKeyCase(evt, keyCase);
                return evt;
            }
            if (name.Length == 1)
            {
                evt.character = name[0];
                evt.keyCode = (KeyCode)name[0];
                if (evt.modifiers != EventModifiers.None)
                    evt.character = '\0';
                return evt;
            }
            try
            {
                evt.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), name, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError(StringUtility.Format("Unable to find key name that matches '{0}'", name));
            }
            return evt;
        }

        static void SetFunctionKey(Event evt, bool value)
        {
            EventModifiers current = evt.modifiers;
            evt.modifiers = value ? current | EventModifiers.FunctionKey : current & ~EventModifiers.FunctionKey;
        }

        static void ApplyKeyCase(Event evt, int keyCase)
        {
            if (keyCase <= 9)
            {
                evt.character = (char)('0' + keyCase);
                evt.keyCode = (KeyCode)(256 + keyCase);
                return;
            }
            if (keyCase >= 31 && keyCase <= 45)
            {
                evt.keyCode = (KeyCode)(282 + keyCase - 31);
                SetFunctionKey(evt, true);
                return;
            }
            switch (keyCase)
            {
                case 10: evt.character = '.'; evt.keyCode = KeyCode.KeypadPeriod; break;
                case 11: evt.character = '/'; evt.keyCode = KeyCode.KeypadDivide; break;
                case 12: evt.character = '-'; evt.keyCode = KeyCode.KeypadMinus; break;
                case 13: evt.character = '+'; evt.keyCode = KeyCode.KeypadPlus; break;
                case 14:
                case 15: evt.character = '='; evt.keyCode = KeyCode.KeypadEquals; break;
                case 16: evt.character = '\n'; evt.keyCode = KeyCode.KeypadEnter; break;
                case 17: evt.keyCode = KeyCode.UpArrow; SetFunctionKey(evt, true); break;
                case 18: evt.keyCode = KeyCode.DownArrow; SetFunctionKey(evt, true); break;
                case 19: evt.keyCode = KeyCode.LeftArrow; SetFunctionKey(evt, true); break;
                case 20: evt.keyCode = KeyCode.RightArrow; SetFunctionKey(evt, true); break;
                case 21: evt.keyCode = KeyCode.Insert; SetFunctionKey(evt, true); break;
                case 22: evt.keyCode = KeyCode.Home; SetFunctionKey(evt, true); break;
                case 23: evt.keyCode = KeyCode.End; SetFunctionKey(evt, true); break;
                case 24:
                case 27: evt.keyCode = KeyCode.PageDown; SetFunctionKey(evt, true); break;
                case 25:
                case 26: evt.keyCode = KeyCode.PageUp; SetFunctionKey(evt, true); break;
                case 28: evt.keyCode = KeyCode.Backspace; SetFunctionKey(evt, true); break;
                case 29: evt.keyCode = KeyCode.Delete; SetFunctionKey(evt, true); break;
                case 30: evt.keyCode = KeyCode.Tab; break;
                case 46: evt.keyCode = KeyCode.Escape; break;
                case 47: evt.character = '\n'; evt.keyCode = KeyCode.Return; SetFunctionKey(evt, false); break;
                case 48: evt.character = ' '; evt.keyCode = KeyCode.Space; SetFunctionKey(evt, false); break;
            }
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (int)keyCode;
            if (isMouse)
                hash = mousePosition.GetHashCode();
            return hash * 37 | (int)modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || (modifiers & ~EventModifiers.CapsLock) != (other.modifiers & ~EventModifiers.CapsLock))
                return false;
            if (isKey)
                return keyCode == other.keyCode;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (character == '\0')
                    return StringUtility.Format("Event:{0}   Modifiers:{1}   KeyCode:{2}", type, modifiers, keyCode);
                return "Event:" + type + "   Character:" + (int)character + "   Modifiers:" + modifiers + "   KeyCode:" + keyCode;
            }
            if (isMouse)
                return StringUtility.Format("Event: {0}   Position: {1} Modifiers: {2}", type, mousePosition, modifiers);
            if (type == EventType.ExecuteCommand || type == EventType.ValidateCommand)
                return StringUtility.Format("Event: {0}  \"{1}\"", type, commandName);
            return string.Empty + type;
        }
    }
}
