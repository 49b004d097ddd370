using System;
using System.Collections;
using System.Collections.Generic;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // One option of a drop-down: a text, an image, both or neither.
    [Serializable]
    public class DropdownOption
    {
        [SerializeField] private string m_Text;
        [SerializeField] private Sprite m_Image;

        public DropdownOption() { }
        public DropdownOption(string text) { m_Text = text; }
        public DropdownOption(Sprite image) { m_Image = image; }
        public DropdownOption(string text, Sprite image) { m_Text = text; m_Image = image; }

        public string text { get { return m_Text; } set { m_Text = value; } }
        public Sprite image { get { return m_Image; } set { m_Image = value; } }
    }

    [Serializable]
    public class DropdownOptionList
    {
        [SerializeField] private List<DropdownOption> m_Options = new List<DropdownOption>();

        public List<DropdownOption> options { get { return m_Options; } set { m_Options = value; } }
    }

    [Serializable]
    public class DropdownSelectionEvent : OrlenEvent<int> { }

    // The component on each entry's toggle of an open list.
    public class DropdownEntry : MonoBehaviour, PointerEnterHandler, CancelHandler
    {
        [SerializeField] private Text m_Label;
        [SerializeField] private Image m_Icon;
        [SerializeField] private RectTransform m_Rect;
        [SerializeField] private Toggle m_Toggle;

        public Text label { get { return m_Label; } set { m_Label = value; } }
        public Image icon { get { return m_Icon; } set { m_Icon = value; } }
        public RectTransform rect { get { return m_Rect; } set { m_Rect = value; } }
        public Toggle toggle { get { return m_Toggle; } set { m_Toggle = value; } }

        public virtual void OnPointerEnter(UIPointerEventData eventData) { EventSystem.current.SetSelection(gameObject); }

        public virtual void OnCancel(UIEventData eventData)
        {
            Dropdown dropdown = GetComponentInParent<Dropdown>();
            if (dropdown)
                dropdown.Hide();
        }
    }

    // Shows the selected option as a caption and, when activated, a list of every option cloned
    // from a template, inside the nearest canvas (mirrored when it would leave it), faded in over a
    // transparent blocker; a choice or a tap on the blocker fades it out and destroys it.
    [ComponentMenu("UI/Dropdown", 35)]
    public class Dropdown : Selectable, PointerClickHandler, SubmitHandler, CancelHandler
    {
        private const float kFadeSeconds = 0.15f;
        private const int kListSortingOrder = 30000;
        private const string kListName = "Dropdown List";
        private const string kBlockerName = "Blocker";

        [SerializeField] private RectTransform m_ListTemplate;
        [SerializeField] private Text m_CaptionLabel;
        [SerializeField] private Image m_CaptionIcon;
        [SerializeField] private Text m_ItemLabel;
        [SerializeField] private Image m_ItemIcon;
        [SerializeField] private int m_SelectedIndex;
        [SerializeField] private DropdownOptionList m_OptionList = new DropdownOptionList();
        [SerializeField] private DropdownSelectionEvent m_OnSelectionChanged = new DropdownSelectionEvent();

        private GameObject m_OpenList;
        private GameObject m_Blocker;
        private readonly List<DropdownEntry> m_Entries = new List<DropdownEntry>();
        private TweenDriver<FloatTweenSpec> m_FadeDriver;
        private bool m_TemplateValid;

        protected Dropdown() { }

        public RectTransform listTemplate { get { return m_ListTemplate; } set { m_ListTemplate = value; RefreshCaption(); } }
        public Text captionLabel { get { return m_CaptionLabel; } set { m_CaptionLabel = value; RefreshCaption(); } }
        public Image captionIcon { get { return m_CaptionIcon; } set { m_CaptionIcon = value; RefreshCaption(); } }
        public Text itemLabel { get { return m_ItemLabel; } set { m_ItemLabel = value; RefreshCaption(); } }
        public Image itemIcon { get { return m_ItemIcon; } set { m_ItemIcon = value; RefreshCaption(); } }
        public List<DropdownOption> options { get { return m_OptionList.options; } set { m_OptionList.options = value; RefreshCaption(); } }
        public DropdownSelectionEvent onSelectionChanged { get { return m_OnSelectionChanged; } set { m_OnSelectionChanged = value; } }
        public bool isListOpen { get { return m_OpenList != null; } }

        // Clamped to the options; the same index again, or no options, changes nothing.
        public int selectedIndex
        {
            get { return m_SelectedIndex; }
            set
            {
                if (Application.isPlaying && (value == m_SelectedIndex || options.Count == 0))
                    return;
                m_SelectedIndex = Mathf.Clamp(value, 0, options.Count - 1);
                RefreshCaption();
                m_OnSelectionChanged.Invoke(m_SelectedIndex);
            }
        }

        protected override void Awake()
        {
            base.Awake();
            m_FadeDriver = new TweenDriver<FloatTweenSpec>();
            m_FadeDriver.Attach(this);
            if (m_CaptionIcon)
                m_CaptionIcon.enabled = m_CaptionIcon.sprite != null;
            if (m_ListTemplate)
                m_ListTemplate.gameObject.SetActive(false);
        }

        private void RefreshCaption()
        {
            if (options.Count == 0)
                return;
            DropdownOption option = options[Mathf.Clamp(m_SelectedIndex, 0, options.Count - 1)];
            if (m_CaptionLabel)
                m_CaptionLabel.text = option != null && option.text != null ? option.text : "";
            if (m_CaptionIcon)
            {
                m_CaptionIcon.sprite = option != null ? option.image : null;
                m_CaptionIcon.enabled = m_CaptionIcon.sprite != null;
            }
        }

        public virtual void OnPointerClick(UIPointerEventData eventData) { Show(); }
        public virtual void OnSubmit(UIEventData eventData) { Show(); }
        public virtual void OnCancel(UIEventData eventData) { Hide(); }

        // The template --------------------------------------------------------------------------------

        private void CheckTemplate()
        {
            m_TemplateValid = false;
            if (!m_ListTemplate)
            {
                Debug.LogError("The dropdown template is not assigned. The template needs to be assigned and must have a child GameObject with a Toggle component serving as the item.", this);
                return;
            }
            GameObject template = m_ListTemplate.gameObject;
            template.SetActive(true);
            Toggle toggle = m_ListTemplate.GetComponentInChildren<Toggle>();
            string fault = null;
            if (toggle == null || toggle.transform == m_ListTemplate)
                fault = "The dropdown template is not valid. The template must have a child GameObject with a Toggle component serving as the item.";
            else if (!(toggle.transform.parent is RectTransform))
                fault = "The dropdown template is not valid. The child GameObject with a Toggle component (the item) must have a RectTransform on its parent.";
            else if (m_ItemLabel != null && !m_ItemLabel.transform.IsChildOf(toggle.transform))
                fault = "The dropdown template is not valid. The Item Text must be on the item GameObject or children of it.";
            else if (m_ItemIcon != null && !m_ItemIcon.transform.IsChildOf(toggle.transform))
                fault = "The dropdown template is not valid. The Item Image must be on the item GameObject or children of it.";
            if (fault != null)
            {
                Debug.LogError(fault, m_ListTemplate);
                template.SetActive(false);
                return;
            }
            DropdownEntry entry = toggle.gameObject.AddComponent<DropdownEntry>();
            entry.label = m_ItemLabel;
            entry.icon = m_ItemIcon;
            entry.toggle = toggle;
            entry.rect = (RectTransform)toggle.transform;
            Canvas canvas = ComponentUtility.FindOrAddComponent<Canvas>(template);
            canvas.overrideSorting = true;
            canvas.sortingOrder = kListSortingOrder;
            ComponentUtility.FindOrAddComponent<GraphicRaycaster>(template);
            ComponentUtility.FindOrAddComponent<CanvasGroup>(template);
            template.SetActive(false);
            m_TemplateValid = true;
        }

        // Opening and closing -------------------------------------------------------------------------------

        public void Show()
        {
            if (!IsActive() || !IsInteractable() || m_OpenList != null)
                return;
            if (!m_TemplateValid)
            {
                CheckTemplate();
                if (!m_TemplateValid)
                    return;
            }
            List<Canvas> canvases = ScratchListPool<Canvas>.Get();
            gameObject.GetComponentsInParent(false, canvases);
            Canvas rootCanvas = canvases.Count > 0 ? canvases[0] : null;
            ScratchListPool<Canvas>.Release(canvases);
            if (rootCanvas == null)
                return;

            m_ListTemplate.gameObject.SetActive(true);
            m_OpenList = MakeListObject(m_ListTemplate.gameObject);
            m_OpenList.name = kListName;
            m_OpenList.SetActive(true);
            RectTransform listRect = (RectTransform)m_OpenList.transform;
            listRect.SetParent(m_ListTemplate.parent, false);

            DropdownEntry templateEntry = m_OpenList.GetComponentInChildren<DropdownEntry>();
            RectTransform content = (RectTransform)templateEntry.rect.parent;
            templateEntry.gameObject.SetActive(true);
            Rect contentRect = content.rect;
            Rect entryRect = templateEntry.rect.rect;
            Vector2 entryPosition = templateEntry.rect.localPosition;
            Vector2 offsetMin = entryRect.min - contentRect.min + entryPosition;
            Vector2 offsetMax = entryRect.max - contentRect.max + entryPosition;
            Vector2 entrySize = entryRect.size;

            m_Entries.Clear();
            Toggle previous = null;
            for (int i = 0; i < options.Count; i++)
            {
                DropdownEntry entry = AddEntry(options[i], templateEntry);
                if (entry == null)
                    continue;
                Toggle toggle = entry.toggle;
                toggle.isOn = i == m_SelectedIndex;
                toggle.onValueChanged.AddListener(on => SelectEntry(toggle));
                if (toggle.isOn)
                    toggle.Select();
                if (previous != null)
                {
                    NavigationSettings before = previous.navigation;
                    NavigationSettings here = toggle.navigation;
                    before.mode = NavigationMode.Explicit;
                    here.mode = NavigationMode.Explicit;
                    before.selectOnDown = toggle;
                    before.selectOnRight = toggle;
                    here.selectOnUp = previous;
                    here.selectOnLeft = previous;
                    previous.navigation = before;
                    toggle.navigation = here;
                }
                previous = toggle;
            }

            content.sizeDelta = new Vector2(content.sizeDelta.x, offsetMin.y + entrySize.y * m_Entries.Count - offsetMax.y);
            float extraSpace = listRect.rect.height - content.rect.height;
            if (extraSpace > 0)
                listRect.sizeDelta = new Vector2(listRect.sizeDelta.x, listRect.sizeDelta.y - extraSpace);

            // A list that would leave the canvas opens mirrored.
            Vector3[] corners = new Vector3[4];
            listRect.GetWorldCorners(corners);
            RectTransform canvasRect = (RectTransform)rootCanvas.transform;
            Rect canvasBounds = canvasRect.rect;
            for (int i = 0; i < 4; i++)
            {
                Vector3 corner = canvasRect.InverseTransformPoint(corners[i]);
                if (!canvasBounds.Contains(corner))
                {
                    RectTransformUtility.FlipLayoutOnAxis(listRect, 0, false, false);
                    RectTransformUtility.FlipLayoutOnAxis(listRect, 1, false, false);
                    break;
                }
            }

            int count = m_Entries.Count;
            for (int k = 0; k < count; k++)
            {
                RectTransform rect = m_Entries[k].rect;
                rect.anchorMin = new Vector2(rect.anchorMin.x, 0);
                rect.anchorMax = new Vector2(rect.anchorMax.x, 0);
                rect.anchoredPosition = new Vector2(rect.anchoredPosition.x,
                                                    offsetMin.y + entrySize.y * (count - 1 - k) + entrySize.y * rect.pivot.y);
                rect.sizeDelta = new Vector2(rect.sizeDelta.x, entrySize.y);
            }

            FadeList(kFadeSeconds, 0.0f, 1.0f);
            m_ListTemplate.gameObject.SetActive(false);
            templateEntry.gameObject.SetActive(false);
            m_Blocker = MakeBlocker(rootCanvas);
        }

        private DropdownEntry AddEntry(DropdownOption option, DropdownEntry templateEntry)
        {
            DropdownEntry entry = MakeEntryObject(templateEntry);
            entry.rect.SetParent(templateEntry.rect.parent, false);
            entry.gameObject.SetActive(true);
            entry.gameObject.name = "Item " + m_Entries.Count + (option.text != null ? ": " + option.text : "");
            if (entry.toggle != null)
                entry.toggle.isOn = false;
            if (entry.label)
                entry.label.text = option.text;
            if (entry.icon)
            {
                entry.icon.sprite = option.image;
                entry.icon.enabled = entry.icon.sprite != null;
            }
            m_Entries.Add(entry);
            return entry;
        }

        // Child 0 of the entries' parent is the template's own entry: child c is option c - 1.
        private void SelectEntry(Toggle toggle)
        {
            if (!toggle.isOn)
                toggle.isOn = true;
            Transform parent = toggle.transform.parent;
            for (int c = 0; c < parent.childCount; c++)
            {
                if (parent.GetChild(c) != toggle.transform)
                    continue;
                if (c >= 1)
                {
                    selectedIndex = c - 1;
                    Hide();
                }
                return;
            }
        }

        public void Hide()
        {
            if (m_OpenList != null)
            {
                FadeList(kFadeSeconds, 0.0f);
                StartCoroutine(ListTeardownRoutine(kFadeSeconds));
            }
            if (m_Blocker != null)
            {
                RemoveBlocker(m_Blocker);
                m_Blocker = null;
            }
            Select();
        }

        private IEnumerator ListTeardownRoutine(float delay)
        {
            yield return new WaitForSeconds(delay);
            for (int i = 0; i < m_Entries.Count; i++)
            {
                if (m_Entries[i] != null)
                    RemoveEntryObject(m_Entries[i]);
            }
            m_Entries.Clear();
            if (m_OpenList != null)
                RemoveListObject(m_OpenList);
            m_OpenList = null;
        }

        // The list's alpha over the duration, on real time.
        private void FadeList(float duration, float alpha)
        {
            CanvasGroup group = m_OpenList != null ? m_OpenList.GetComponent<CanvasGroup>() : null;
            FadeList(duration, group != null ? group.alpha : 1.0f, alpha);
        }

        private void FadeList(float duration, float start, float end)
        {
            if (end.Equals(start))
                return;
            FloatTweenSpec spec = new FloatTweenSpec { duration = duration, startValue = start, targetValue = end, ignoreTimeScale = true };
            spec.AddChangeListener(SetListAlpha);
            m_FadeDriver.Run(spec);
        }

        private void SetListAlpha(float alpha)
        {
            if (m_OpenList == null)
                return;
            CanvasGroup group = m_OpenList.GetComponent<CanvasGroup>();
            if (group != null)
                group.alpha = alpha;
        }

        // Construction steps a derived drop-down may change -------------------------------------------------

        // A transparent full-canvas button just below the list that closes it.
        protected virtual GameObject MakeBlocker(Canvas rootCanvas)
        {
            GameObject blocker = new GameObject(kBlockerName, typeof(RectTransform));
            RectTransform rect = (RectTransform)blocker.transform;
            rect.SetParent(rootCanvas.transform, false);
            rect.anchorMin = Vector2.zero;
            rect.anchorMax = Vector2.one;
            rect.sizeDelta = Vector2.zero;
            Canvas canvas = blocker.AddComponent<Canvas>();
            canvas.overrideSorting = true;
            Canvas listCanvas = m_OpenList.GetComponent<Canvas>();
            canvas.sortingLayerID = listCanvas.sortingLayerID;
            canvas.sortingOrder = listCanvas.sortingOrder - 1;
            blocker.AddComponent<GraphicRaycaster>();
            blocker.AddComponent<Image>().color = Color.clear;
            blocker.AddComponent<Button>().onClick.AddListener(Hide);
            return blocker;
        }

        protected virtual void RemoveBlocker(GameObject blocker) { Destroy(blocker); }

        protected virtual GameObject MakeListObject(GameObject template) { return (GameObject)Instantiate(template); }

        protected virtual void RemoveListObject(GameObject list) { Destroy(list); }

        protected virtual DropdownEntry MakeEntryObject(DropdownEntry templateEntry) { return (DropdownEntry)Instantiate(templateEntry); }

        protected virtual void RemoveEntryObject(DropdownEntry entry) { }
    }
}
