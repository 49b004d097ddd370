// A behaviour the player tests put into the sample scene beside its event system: it takes every
// tap on the screen through a raycaster over the whole screen and logs what reached it.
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
