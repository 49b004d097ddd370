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
