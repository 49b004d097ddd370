// Behaviours whose OnGUI logs each event it sees as "name:type", and the managed side of the GUI's
// events checked from inside the runtime.
using System;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.IMGUI
{
    public class GUILogScript : MonoBehaviour
    {
        public static string log = "";

        // The event type this behaviour uses, -1 for none; what it throws: 0 nothing, 1 an
        // ordinary exception, 2 the exit exception, 3 the exit exception inside another.
        public int useType = -1;
        public int throwKind = 0;
        // The GUI depth this behaviour's layout pass leaves.
        public int depth = 1;

        void OnGUI()
        {
            Event current = Event.current;
            log += (log.Length == 0 ? "" : " ") + gameObject.name + ":" + (int)current.rawType;
            if (current.rawType == EventType.Layout)
                GUIDepth.Set(depth);
            if ((int)current.rawType == useType)
                current.Use();
            switch (throwKind)
            {
                case 1: throw new InvalidOperationException("thrown from OnGUI");
                case 2: throw new ExitGUIException();
                case 3: throw new ArgumentException("wrapped", new ExitGUIException());
            }
        }
    }

    // Layers are ordered by the depth a callback leaves; the test scripts set it natively.
    public static class GUIDepth
    {
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern void Set(int depth);
    }

    public static class GUICases
    {
        public static GameObject MakeBehaviour(string name, int useType, int throwKind, int depth)
        {
            GameObject target = new GameObject(name);
            GUILogScript script = target.AddComponent<GUILogScript>();
            script.useType = useType;
            script.throwKind = throwKind;
            script.depth = depth;
            return target;
        }

        // How many behaviours' layout trees the GUI keeps, read from its private table.
        public static int StoredLayoutCount()
        {
            System.Reflection.FieldInfo field = typeof(GUILayoutUtility).GetField(
                "s_StoredLayouts", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            return ((System.Collections.ICollection)field.GetValue(null)).Count;
        }

        // Whether the scene's mouse events were told the GUI had the pointer; reading clears it.
        public static bool TakeMouseUsedByGUI()
        {
            System.Reflection.FieldInfo field = typeof(Camera).Assembly.GetType("OrlenEngine.SendMouseEvents").GetField(
                "mouseUsedByGUI", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            bool used = (bool)field.GetValue(null);
            field.SetValue(null, false);
            return used;
        }

        public static string TakeLog()
        {
            string taken = GUILogScript.log;
            GUILogScript.log = "";
            return taken;
        }

        static void Key(Checks c, string description, int modifiers, KeyCode keyCode, char character)
        {
            Event e = Event.KeyboardEvent(description);
            c.Same((int)EventType.KeyDown, (int)e.rawType, description + " type");
            c.Same(modifiers, (int)e.modifiers, description + " modifiers");
            c.Same((int)keyCode, (int)e.keyCode, description + " key code");
            c.Same((int)character, (int)e.character, description + " character");
        }

        public static string KeyboardEvents()
        {
            Checks c = new Checks();
            Key(c, "#a", 1, KeyCode.A, '\0');
            Key(c, "a", 0, KeyCode.A, 'a');
            Key(c, "[equals]", 0, KeyCode.KeypadEquals, '=');
            Key(c, "[=]", 0, KeyCode.KeypadEquals, '=');
            Key(c, "[5]", 0, KeyCode.Keypad5, '5');
            Key(c, "up", 64, KeyCode.UpArrow, '\0');
            Key(c, "f12", 64, KeyCode.F12, '\0');
            Key(c, "tab", 0, KeyCode.Tab, '\0');
            Key(c, "[esc]", 0, KeyCode.Escape, '\0');
            Key(c, "&return", 4, KeyCode.Return, '\n');
            Key(c, "space", 0, KeyCode.Space, ' ');
            Key(c, "PageDown", 0, KeyCode.PageDown, '\0'); // a KeyCode member, any case
            Key(c, "^%", 10, KeyCode.None, '\0');          // nothing left to name a key
            Key(c, "", 0, KeyCode.None, '\0');
            return c.Report();
        }

        public static string SkinLookups()
        {
            Checks c = new Checks();
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            c.True(skin.FindStyle("BUTTON") == skin.button, "slot names are found in any letter case");
            c.Same("label", skin.label.name, "a slot's style carries the slot's name");
            GUIStyle custom = new GUIStyle();
            custom.name = "Label";
            skin.customStyles = new GUIStyle[] { custom, null };
            c.True(skin.FindStyle("label") == custom, "a custom style hides the slot of its name in lookups");
            c.True(skin.label != custom, "the slot itself keeps its style");
            c.True(skin.FindStyle("nothing") == null, "an unknown name finds nothing");
            skin.window = null;
            c.True(skin.window != null && skin.window.name == "window", "an emptied slot gets a fresh style of its name");
            bool threw = false;
            try { GUISkin outside = GUI.skin; } catch (ArgumentException) { threw = true; }
            c.True(threw, "GUI.skin outside a GUI pass is refused");
            bool stateThrew = false;
            try { custom.margin.left = 3; } catch (Exception) { stateThrew = true; }
            c.True(!stateThrew && custom.margin.left == 3, "a style's offsets are its own record's");
            Object.DestroyImmediate(skin);
            return c.Report();
        }

        public static string EventValues()
        {
            Checks c = new Checks();
            Event a = Event.KeyboardEvent("#backspace");
            c.Same(8 * 37 | 65, a.GetHashCode(), "a key event's hash");
            Event b = Event.KeyboardEvent("#backspace");
            b.capsLock = true;
            c.True(a.Equals(b), "events differing only in caps lock are equal");
            c.True(!a.Equals(Event.KeyboardEvent("backspace")), "other modifiers differ");
            Event repaint = new Event();
            repaint.type = EventType.Repaint;
            Event other = new Event(repaint);
            c.True(!repaint.Equals(other) && repaint.Equals(repaint), "repaints are equal only to themselves");
            c.Same("", repaint.commandName, "no command name reads empty");
            repaint.commandName = "Copy";
            c.Same("", repaint.commandName, "scripts cannot set the command name");
            Event numeric = new Event();
            numeric.shift = true;
            numeric.numeric = true;
            c.Same(17, (int)numeric.modifiers, "numeric sets bit 4 and keeps shift");
            numeric.capsLock = true;
            numeric.shift = false;
            c.Same(48, (int)numeric.modifiers, "each modifier changes its own bit");
            numeric.mousePosition = new Vector2(3, 4);
            numeric.delta = new Vector2(-1, 2);
            c.True(numeric.mousePosition == new Vector2(3, 4) && numeric.delta == new Vector2(-1, 2), "pointer fields round-trip");
            numeric.Use();
            c.Same((int)EventType.Used, (int)numeric.rawType, "Use makes the event used");
            bool threw = false;
            try { new Event(null); } catch (ArgumentException) { threw = true; }
            c.True(threw, "copying null is refused");
            GUIUtility.systemCopyBuffer = "copied ü";
            c.Same("copied ü", GUIUtility.systemCopyBuffer, "the copy buffer keeps its text");
            return c.Report();
        }
    }
}

namespace OrlenTests.IMGUI
{
    // A label and a button in the top left corner of the player's screen, in white text; a click
    // on the button is logged.
    public class PlayerGUIButton : MonoBehaviour
    {
        GUIStyle style;

        void OnGUI()
        {
            if (style == null)
            {
                style = new GUIStyle();
                style.normal.textColor = new Color(1, 1, 1, 1);
            }
            GUI.Label(new Rect(20, 20, 200, 40), "Hello", style);
            if (GUI.Button(new Rect(20, 80, 200, 40), "Press", style))
                Debug.Log("PlayerGUIButton clicked");
        }
    }
}

namespace OrlenTests.IMGUI
{
    // A window at (20, 20) holding a label and a button in white text; a click on the button is
    // logged with the window's ID.
    public class PlayerGUIWindow : MonoBehaviour
    {
        GUIStyle style;

        void OnGUI()
        {
            if (style == null)
            {
                style = new GUIStyle();
                style.normal.textColor = new Color(1, 1, 1, 1);
            }
            GUI.Window(7, new Rect(20, 20, 260, 140), Contents, "Win");
        }

        void Contents(int id)
        {
            GUI.Label(new Rect(10, 30, 200, 30), "Hello", style);
            if (GUI.Button(new Rect(10, 80, 200, 30), "Press", style))
                Debug.Log("PlayerGUIWindow clicked in window " + id);
        }
    }
}

namespace OrlenTests.IMGUI
{
    // Two overlapping windows: window 1 at (0, 0, 100, 100), window 2 at (50, 50, 100, 100); each
    // function logs "w<id>:<event type>" to the behaviours' log. Window 2's function also tries
    // to open a window of its own when nested is set.
    public class GUIWindowsScript : MonoBehaviour
    {
        public static bool nested;
        public static bool registerSecond = true;
        public static Rect nestedResult;

        void OnGUI()
        {
            GUI.Window(1, new Rect(0, 0, 100, 100), Contents, "One");
            if (registerSecond)
                GUI.Window(2, new Rect(50, 50, 100, 100), Contents, "Two");
        }

        void Contents(int id)
        {
            GUILogScript.log += (GUILogScript.log.Length == 0 ? "" : " ") + "w" + id + ":" + (int)Event.current.rawType;
            if (nested && id == 2)
                nestedResult = GUI.Window(3, new Rect(0, 0, 10, 10), Contents, "Three");
        }
    }

    public static class GUIWindowCases
    {
        public static GameObject MakeWindows()
        {
            GUIWindowsScript.nested = false;
            GUIWindowsScript.registerSecond = true;
            GameObject target = new GameObject("Windows");
            target.AddComponent<GUIWindowsScript>();
            return target;
        }

        public static void SetNested(bool nested) { GUIWindowsScript.nested = nested; }
        public static void SetRegisterSecond(bool register) { GUIWindowsScript.registerSecond = register; }
        public static float NestedResultWidth() { return GUIWindowsScript.nestedResult.width; }
    }
}

namespace OrlenTests.IMGUI
{
    // The automatic layout's groups measured and placed as the layout pass runs them.
    public static class GUILayoutCases
    {
        static GUILayoutEntry Entry(float minWidth, float maxWidth, int stretch)
        {
            GUILayoutEntry entry = new GUILayoutEntry(minWidth, maxWidth, 10, 10, GUIStyle.none);
            entry.stretchWidth = stretch;
            return entry;
        }

        static GUILayoutGroup Row(float spacing, params GUILayoutEntry[] children)
        {
            GUILayoutGroup group = new GUILayoutGroup();
            group.isVertical = false;
            group.spacing = spacing;
            group.entries.AddRange(children);
            return group;
        }

        static string Places(GUILayoutGroup group)
        {
            string text = "";
            foreach (GUILayoutEntry entry in group.entries)
                text += (text.Length == 0 ? "" : " ") + entry.rect.x + "+" + entry.rect.width;
            return text;
        }

        public static string RowsShareWidthByInterpolationAndStretch()
        {
            Checks c = new Checks();
            GUILayoutGroup row = Row(2, Entry(10, 20, 0), Entry(20, 40, 0), Entry(30, 60, 0));
            row.CalcWidth();
            c.Same(64f, row.childMinWidth, "the children's minima with spacing");
            c.Same(124f, row.childMaxWidth, "the children's maxima with spacing");
            row.SetHorizontal(0, 98);
            c.Same("0+15 17+30 49+45", Places(row), "one interpolation factor for every child");

            GUILayoutGroup stretchy = Row(2, Entry(10, 20, 1), Entry(20, 40, 0), Entry(30, 60, 1));
            stretchy.CalcWidth();
            stretchy.SetHorizontal(0, 138);
            c.Same("0+25 27+40 69+65", Places(stretchy), "room past the maxima by stretch weight");
            return c.Report();
        }

        public static string MarginsCollapseAndBecomeTheGroupsOwn()
        {
            Checks c = new Checks();
            GUIStyle a = new GUIStyle();
            a.margin.left = 4;
            a.margin.right = 4;
            GUIStyle b = new GUIStyle();
            b.margin.left = 8;
            b.margin.right = 2;
            GUILayoutEntry first = new GUILayoutEntry(10, 10, 10, 10, a);
            GUILayoutEntry second = new GUILayoutEntry(10, 10, 10, 10, b);
            GUILayoutGroup row = Row(0, first, second);
            row.CalcWidth();
            c.Same(28f, row.minWidth, "the larger neighbouring margin is the gap");
            c.Same(4, row.margin.left, "the first child's outer margin becomes the group's");
            c.Same(2, row.margin.right, "the last child's outer margin becomes the group's");

            // A column counts its children's side margins in its width, a row not its children's
            // top and bottom margins in its height.
            GUILayoutGroup column = new GUILayoutGroup();
            column.entries.Add(new GUILayoutEntry(10, 10, 10, 10, a));
            column.CalcWidth();
            c.Same(10f, column.minWidth, "a single child's side margins move out to the group");
            GUIStyle tall = new GUIStyle();
            tall.margin.top = 5;
            GUILayoutGroup flat = Row(0, new GUILayoutEntry(10, 10, 10, 10, tall));
            flat.CalcHeight();
            c.Same(10f, flat.minHeight, "a row's height leaves out the children's top margins");

            // An empty group is its style's padding wide, whatever options it has.
            GUILayoutGroup empty = new GUILayoutGroup();
            empty.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(50) });
            empty.CalcWidth();
            c.Same(0f, empty.minWidth, "an empty group has no width of its own");
            return c.Report();
        }

        public static string PlacementRoundsHalvesToEven()
        {
            Checks c = new Checks();
            GUILayoutGroup row = Row(0, Entry(2.5f, 2.5f, 0), Entry(1, 1, 0));
            row.CalcWidth();
            row.SetHorizontal(0, 3.5f);
            c.Same("0+2 2+1", Places(row), "2.5 rounds to 2");
            GUILayoutGroup shifted = Row(0, Entry(1, 1, 0));
            shifted.CalcWidth();
            shifted.SetHorizontal(3.5f, 1);
            c.Same("4+1", Places(shifted), "3.5 rounds to 4");
            return c.Report();
        }

        public static string OptionsFixAndBoundSizes()
        {
            Checks c = new Checks();
            GUILayoutEntry entry = new GUILayoutEntry(0, 0, 0, 0, null);
            c.True(entry.style == GUIStyle.none, "a null style is the empty style");
            entry.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(200), GUILayout.Height(100) });
            c.Same(200f, entry.minWidth, "fixed width: minimum");
            c.Same(200f, entry.maxWidth, "fixed width: maximum");
            c.Same(0, entry.stretchWidth, "fixed width does not stretch");
            c.Same(100f, entry.maxHeight, "fixed height");
            bool threw = false;
            try { entry.ApplyOptions(new GUILayoutOption[] { null }); } catch (NullReferenceException) { threw = true; }
            c.True(threw, "a null option is refused");
            return c.Report();
        }

        public static string ScrollGroupsKeepTheirContentAndNeedBars()
        {
            Checks c = new Checks();
            GUIScrollGroup scroll = new GUIScrollGroup();
            scroll.isVertical = false;
            scroll.entries.Add(new GUILayoutEntry(200, 200, 10, 10, GUIStyle.none));
            scroll.CalcWidth();
            c.Same(32f, scroll.minWidth, "a scroll view asks for at most 32 of width");
            c.Same(200f, scroll.calcMinWidth, "its content keeps its own minimum");
            scroll.SetHorizontal(0, 100);
            c.True(scroll.needsHorizontalScrollbar, "content wider than the view needs a bar");
            c.Same(200f, scroll.clientWidth, "the content gets its width");
            c.Same(100f, scroll.rect.width, "the view keeps its own");
            return c.Report();
        }
    }
}
