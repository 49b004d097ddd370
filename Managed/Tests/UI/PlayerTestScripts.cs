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
