// What the UI library's case tables share: input the tests set frame by frame through the internal
// calls of the C++ driver (UIEventSystemTests), components that note every event they receive, a
// raycaster over screen rectangles, and the scene each case makes and destroys.
using System;
using System.Runtime.CompilerServices;
using System.Text;
using OrlenEngine;
using OrlenEngine.UI;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    public static class TestInput
    {
        // Key codes of the default navigation and submit axes.
        public const int kReturn = 13;
        public const int kEscape = 27;
        public const int kUpArrow = 273;
        public const int kDownArrow = 274;
        public const int kRightArrow = 275;
        public const int kLeftArrow = 276;

        // A new frame, the given seconds after the last: the clock steps, this frame's key edges,
        // scroll and touches are cleared.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BeginFrame(float seconds);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMouse(float x, float y, bool leftHeld, float scrollY);

        // The left button goes down and up again within this frame.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PressAndReleaseLeft();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetKey(int keyCode, bool held);

        // Phase as the engine reports it: 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddTouch(int fingerId, float x, float y, int phase);

        // The 3-D world hits the collider for rays cast with exactly this layer mask.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetWorldHit(int layerMask, Collider collider);

        // The canvases lay out, run the managed rebuilds and batch, which numbers what they draw.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UpdateCanvases();

        // The transforms the engine's change announcements reached so far in the run.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long AnnouncementVisits();

        // An Animator on the object whose controller has the triggers "Normal", "Highlighted",
        // "Pressed" and "Disabled"; destroyed with the fixture.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddTriggerAnimator(GameObject gameObject);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsTriggerSet(GameObject gameObject, string trigger);

        // The platform value Application.platform answers (-1: the build's, 8); reset after each test.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPlatform(int platform);

        // The time manager's scale; the unscaled delta ignores it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTimeScale(float scale);

        // The frame's pass of the coroutines waiting for the next frame.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunCoroutines();

        // What Screen.dpi answers; 0 (unknown) until set, and again after each test.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenDpi(float dpi);

        // A sprite over part of the texture: its rectangle in sprite pixels, its nine-slice border
        // (left, bottom, right, top), its drawn part in texels and that part's place inside the
        // rectangle. Destroyed with the fixture.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Sprite MakeSprite(Texture2D texture, ref Rect rect, ref Vector4 border, float pixelsPerUnit, ref Rect textureRect,
                                               ref Vector2 textureRectOffset);

        // The built-in "Arial.ttf": dynamic, over the installed DejaVu Sans, its glyph texture set on
        // the material. Destroyed with the fixture.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Font MakeBuiltinFont(Material material);

        // The frame's touches become the engine's and the axes take the keys.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void EndInput();
    }

    // The events the recorders received, in order, as "Object:Kind" words.
    public static class EventLog
    {
        private static readonly StringBuilder s_Log = new StringBuilder();

        public static void Note(string entry)
        {
            if (s_Log.Length > 0)
                s_Log.Append(' ');
            s_Log.Append(entry);
        }

        public static string Take()
        {
            string text = s_Log.ToString();
            s_Log.Length = 0;
            return text;
        }
    }

    // Notes every handler kind; a kind named in useOn marks the record used, one in throwOn throws.
    public class EventRecorder : MonoBehaviour,
        PointerEnterHandler, PointerExitHandler, PointerDownHandler, PointerUpHandler, PointerClickHandler,
        PotentialDragHandler, BeginDragHandler, DragHandler, EndDragHandler, DropHandler, ScrollHandler,
        UpdateSelectedHandler, SelectHandler, DeselectHandler, MoveHandler, SubmitHandler, CancelHandler
    {
        public string useOn = "";
        public string throwOn = "";
        public string label;
        public OrlenAction<UIEventData> during;

        private void Note(string kind, UIEventData data)
        {
            EventLog.Note((string.IsNullOrEmpty(label) ? name : label) + ":" + kind);
            if (during != null)
                during(data);
            if (useOn == kind)
                data.Use();
            if (throwOn == kind)
                throw new InvalidOperationException(name + " failed in " + kind);
        }

        public void OnPointerEnter(UIPointerEventData eventData) { Note("Enter", eventData); }
        public void OnPointerExit(UIPointerEventData eventData) { Note("Exit", eventData); }
        public void OnPointerDown(UIPointerEventData eventData) { Note("Down", eventData); }
        public void OnPointerUp(UIPointerEventData eventData) { Note("Up", eventData); }
        public void OnPointerClick(UIPointerEventData eventData) { Note("Click", eventData); }
        public void OnPotentialDrag(UIPointerEventData eventData) { Note("PotentialDrag", eventData); }
        public void OnBeginDrag(UIPointerEventData eventData) { Note("BeginDrag", eventData); }
        public void OnDrag(UIPointerEventData eventData) { Note("Drag", eventData); }
        public void OnEndDrag(UIPointerEventData eventData) { Note("EndDrag", eventData); }
        public void OnDrop(UIPointerEventData eventData) { Note("Drop", eventData); }
        public void OnScroll(UIPointerEventData eventData) { Note("Scroll", eventData); }
        public void OnUpdateSelected(UIEventData eventData) { Note("UpdateSelected", eventData); }
        public void OnSelect(UIEventData eventData) { Note("Select", eventData); }
        public void OnDeselect(UIEventData eventData) { Note("Deselect", eventData); }
        public void OnMove(UIMoveEventData eventData) { Note("Move:" + eventData.moveDirection, eventData); }
        public void OnSubmit(UIEventData eventData) { Note("Submit", eventData); }
        public void OnCancel(UIEventData eventData) { Note("Cancel", eventData); }
    }

    // Handles presses and clicks only, as a button does.
    public class ClickRecorder : MonoBehaviour, PointerDownHandler, PointerUpHandler, PointerClickHandler
    {
        public void OnPointerDown(UIPointerEventData eventData) { EventLog.Note(name + ":Down"); }
        public void OnPointerUp(UIPointerEventData eventData) { EventLog.Note(name + ":Up"); }
        public void OnPointerClick(UIPointerEventData eventData) { EventLog.Note(name + ":Click" + eventData.clickCount); }
    }

    // Handles enter and exit only.
    public class HoverRecorder : MonoBehaviour, PointerEnterHandler, PointerExitHandler
    {
        public void OnPointerEnter(UIPointerEventData eventData) { EventLog.Note(name + ":Enter"); }
        public void OnPointerExit(UIPointerEventData eventData) { EventLog.Note(name + ":Exit"); }
    }

    // Hits every target whose screen rectangle holds the pointer, in the order they were added.
    public class RectRaycaster : RaycasterBase
    {
        private readonly List<GameObject> m_Targets = new List<GameObject>();
        private readonly List<Rect> m_Rects = new List<Rect>();
        public Camera cameraOverride;
        public int sortOrder = int.MinValue;
        public int renderOrder = int.MinValue;

        public void AddTarget(GameObject target, Rect rect)
        {
            m_Targets.Add(target);
            m_Rects.Add(rect);
        }

        public override Camera eventCamera { get { return cameraOverride; } }
        public override int sortOrderPriority { get { return sortOrder; } }
        public override int renderOrderPriority { get { return renderOrder; } }

        public override void Raycast(UIPointerEventData eventData, List<UIRaycastResult> resultAppendList)
        {
            for (int i = 0; i < m_Targets.Count; i++)
            {
                if (!m_Rects[i].Contains(eventData.position))
                    continue;
                resultAppendList.Add(new UIRaycastResult
                {
                    gameObject = m_Targets[i],
                    module = this,
                    distance = i,
                    index = resultAppendList.Count,
                    screenPosition = eventData.position,
                });
            }
        }
    }

    // The objects one case makes; Dispose destroys them all, which also clears the current event
    // system and the raycaster registry they joined.
    public sealed class TestScene : IDisposable
    {
        private readonly List<GameObject> m_Made = new List<GameObject>();

        // Every case starts with an empty event log, whatever ran before it in the process.
        public TestScene()
        {
            EventLog.Take();
        }

        public GameObject Make(string name, GameObject parent = null)
        {
            GameObject made = new GameObject(name);
            if (parent != null)
                made.transform.SetParent(parent.transform, false);
            m_Made.Add(made);
            return made;
        }

        // A UI object of the given size, centred on its parent.
        public RectTransform MakeRect(string name, Transform parent, Vector2 size)
        {
            GameObject made = new GameObject(name, typeof(RectTransform));
            if (parent != null)
                made.transform.SetParent(parent, false);
            m_Made.Add(made);
            RectTransform rect = made.GetComponent<RectTransform>();
            rect.sizeDelta = size;
            return rect;
        }

        // A root canvas of the given mode, its rectangle the given size.
        public Canvas MakeCanvas(string name, RenderMode mode, Vector2 size)
        {
            Canvas canvas = MakeRect(name, null, size).gameObject.AddComponent<Canvas>();
            canvas.renderMode = mode;
            return canvas;
        }

        public T Recorder<T>(string name, GameObject parent = null) where T : Component
        {
            return Make(name, parent).AddComponent<T>();
        }

        // An event system with the given modules and a raycaster over rectangles on one object.
        public EventSystem MakeEventSystem(params Type[] modules)
        {
            GameObject host = Make("EventSystem");
            EventSystem system = host.AddComponent<EventSystem>();
            foreach (Type module in modules)
                host.AddComponent(module);
            return system;
        }

        public RectRaycaster MakeRaycaster(string name = "Raycaster") { return Make(name).AddComponent<RectRaycaster>(); }

        public void Dispose()
        {
            for (int i = m_Made.Count - 1; i >= 0; i--)
            {
                if (m_Made[i] != null)
                    Object.DestroyImmediate(m_Made[i]);
            }
            m_Made.Clear();
        }
    }

    public static class Frames
    {
        // One frame of the event system after the input of the frame was set.
        public static void Run(EventSystem system)
        {
            TestInput.EndInput();
            system.gameObject.SendMessage("Update");
        }

        // Starts the next frame's input.
        public static void Next(float seconds = 0.1f) { TestInput.BeginFrame(seconds); }

        // Past the clock's first frames, which stand still, take a fixed step and then catch up:
        // from here on each frame's delta is the seconds it was given.
        public static void WarmClock()
        {
            for (int i = 0; i < 3; i++)
                Next(0.1f);
        }
    }
}
