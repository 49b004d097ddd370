// A behaviour the player tests put into the sample scene beside its event system: it takes every
// tap on the screen through a raycaster over the whole screen and logs what reached it.
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;

namespace OrlenTests.UI
{
    public class PlayerTapTarget : MonoBehaviour, PointerDownHandler, PointerClickHandler
    {
        void Start()
        {
            gameObject.AddComponent<RectRaycaster>().AddTarget(gameObject, new Rect(0, 0, 100000, 100000));
        }

        public void OnPointerDown(UIPointerEventData eventData)
        {
            Debug.Log("PlayerTapTarget down at " + eventData.position.x + "," + eventData.position.y + " by " + EventSystem.current.currentModule.GetType().Name);
        }

        public void OnPointerClick(UIPointerEventData eventData)
        {
            Debug.Log("PlayerTapTarget clicked " + eventData.clickCount);
        }
    }
}

namespace OrlenTests.UI
{
    // Listens on the sample scene's badge: taps reach it through the canvas's graphic raycaster.
    public class PlayerBadgeListener : MonoBehaviour
    {
        void Start()
        {
            GameObject badge = GameObject.Find("Badge");
            if (badge == null)
            {
                Debug.LogError("PlayerBadgeListener found no badge");
                return;
            }
            badge.AddComponent<PlayerBadgeTaps>();
        }
    }

    public class PlayerBadgeTaps : MonoBehaviour, PointerClickHandler
    {
        public void OnPointerClick(UIPointerEventData eventData)
        {
            RawImage image = GetComponent<RawImage>();
            Debug.Log("Badge clicked at " + Mathf.RoundToInt(eventData.position.x) + "," + Mathf.RoundToInt(eventData.position.y) + " depth " + image.depth + " by " +
                      eventData.pointerPressRaycast.module.GetType().Name);
        }
    }
}

namespace OrlenTests.UI
{
    // Puts a caption into the sample canvas's row at start, in a font of the machine's, and reports
    // once the row has been laid out around it.
    public class PlayerCaptionWriter : MonoBehaviour
    {
        private OrlenEngine.UI.Text m_Caption;
        private int m_Frames;

        void Start()
        {
            GameObject row = GameObject.Find("Row");
            if (row == null)
            {
                Debug.LogError("PlayerCaptionWriter found no row");
                return;
            }
            GameObject caption = new GameObject("Caption", typeof(RectTransform));
            caption.transform.SetParent(row.transform, false);
            m_Caption = caption.AddComponent<OrlenEngine.UI.Text>();
            m_Caption.font = Font.CreateDynamicFontFromOSFont("DejaVu Sans", 16);
            m_Caption.text = "Orlen";
        }

        void Update()
        {
            if (m_Caption == null || ++m_Frames != 3)
                return;
            Transform row = m_Caption.transform.parent;
            string widths = "";
            for (int i = 0; i < row.childCount; i++)
                widths += (i > 0 ? "," : "") + Mathf.RoundToInt(((RectTransform)row.GetChild(i)).rect.width);
            Debug.Log("Caption " + m_Caption.text + " preferred " + Mathf.RoundToInt(m_Caption.preferredWidth) + " in a row of widths " + widths +
                      " drawn with " + m_Caption.cachedGenerator.vertexCount + " generated vertices");
        }
    }
}

namespace OrlenTests.UI
{
    // Builds one of each control in the sample canvas's lower row at start and logs what the taps
    // of the player test do to them: a button, a toggle, a slider, a scrollbar and a scroll view,
    // left to right, each an image the canvas's raycaster hits.
    public class PlayerControlsPanel : MonoBehaviour
    {
        private ScrollRect m_Scroll;

        static RectTransform Place(string name, Transform parent, Vector2 position, Vector2 size, bool image = true)
        {
            GameObject made = new GameObject(name, typeof(RectTransform));
            RectTransform rect = made.GetComponent<RectTransform>();
            rect.SetParent(parent, false);
            rect.anchorMin = Vector2.zero;
            rect.anchorMax = Vector2.zero;
            rect.pivot = Vector2.zero;
            rect.anchoredPosition = position;
            rect.sizeDelta = size;
            if (image)
                made.AddComponent<Image>();
            return rect;
        }

        // A child that fills its parent.
        static RectTransform Fill(string name, Transform parent, bool image)
        {
            RectTransform rect = Place(name, parent, Vector2.zero, Vector2.zero, image);
            rect.anchorMax = Vector2.one;
            return rect;
        }

        void Start()
        {
            GameObject canvas = GameObject.Find("Canvas");
            if (canvas == null)
            {
                Debug.LogError("PlayerControlsPanel found no canvas");
                return;
            }
            Transform root = canvas.transform;

            Button button = Place("Button", root, new Vector2(100, 100), new Vector2(100, 40)).gameObject.AddComponent<Button>();
            button.onClick.AddListener(() => Debug.Log("Button clicked"));

            RectTransform toggleRect = Place("Toggle", root, new Vector2(250, 100), new Vector2(40, 40));
            Toggle toggle = toggleRect.gameObject.AddComponent<Toggle>();
            toggle.checkGraphic = Fill("Checkmark", toggleRect, true).GetComponent<Image>();
            toggle.onValueChanged.AddListener(on => Debug.Log("Toggle on=" + on));

            RectTransform sliderRect = Place("Slider", root, new Vector2(350, 100), new Vector2(200, 20));
            Slider slider = sliderRect.gameObject.AddComponent<Slider>();
            slider.fillRect = Fill("Fill", Fill("Fill Area", sliderRect, false), true);
            RectTransform handle = Fill("Handle", Fill("Handle Slide Area", sliderRect, false), true);
            handle.sizeDelta = new Vector2(10, 0);
            slider.handleRect = handle;
            slider.onValueChanged.AddListener(v => Debug.Log("Slider value=" + v.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture)));

            RectTransform barRect = Place("Scrollbar", root, new Vector2(600, 100), new Vector2(200, 20));
            Scrollbar bar = barRect.gameObject.AddComponent<Scrollbar>();
            bar.handleRect = Fill("Handle", Fill("Sliding Area", barRect, false), true);
            bar.onValueChanged.AddListener(v => Debug.Log("Scrollbar value=" + v.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture)));

            RectTransform viewRect = Place("Scroll View", root, new Vector2(900, 100), new Vector2(200, 200));
            RectTransform content = Place("Content", viewRect, new Vector2(0, -200), new Vector2(200, 600));
            m_Scroll = viewRect.gameObject.AddComponent<ScrollRect>();
            m_Scroll.content = content;
            m_Scroll.horizontal = false;
            m_Scroll.inertia = false;
            m_Scroll.onValueChanged.AddListener(p => Debug.Log("Scroll view at " + p.y.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture)));
        }
    }
}

namespace OrlenTests.UI
{
    // Puts a standard input field into the sample canvas; once a tap has opened the on-screen
    // keyboard for it, types "hello" there, as a person would, and logs what reaches the field.
    public class PlayerFieldPanel : MonoBehaviour
    {
        private InputField m_Field;
        private bool m_Typed;

        void Start()
        {
            GameObject canvas = GameObject.Find("Canvas");
            if (canvas == null)
            {
                Debug.LogError("PlayerFieldPanel found no canvas");
                return;
            }
            GameObject root = StandardControlFactory.MakeInputField(new StandardControlFactory.ControlSprites());
            RectTransform rect = root.GetComponent<RectTransform>();
            rect.SetParent(canvas.transform, false);
            rect.anchorMin = Vector2.zero;
            rect.anchorMax = Vector2.zero;
            rect.pivot = Vector2.zero;
            rect.anchoredPosition = new Vector2(100, 100);
            m_Field = root.GetComponent<InputField>();
            Font font = Font.CreateDynamicFontFromOSFont("DejaVu Sans", 16);
            foreach (OrlenEngine.UI.Text text in root.GetComponentsInChildren<OrlenEngine.UI.Text>())
                text.font = font;
            m_Field.onValueChange.AddListener(v => Debug.Log("Field value=" + v));
        }

        void Update()
        {
            if (m_Field == null || m_Typed || !m_Field.isFocused)
                return;
            FieldInfo keyboardField = typeof(InputField).GetField("m_Keyboard", BindingFlags.Instance | BindingFlags.NonPublic);
            TouchScreenKeyboard keyboard = (TouchScreenKeyboard)keyboardField.GetValue(m_Field);
            if (keyboard == null || !keyboard.active)
                return;
            Debug.Log("Keyboard opened for the field");
            keyboard.text = "hello";
            m_Typed = true;
        }
    }
}
