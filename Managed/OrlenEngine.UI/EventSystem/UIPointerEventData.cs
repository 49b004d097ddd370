using System;
using System.Collections.Generic;
using System.Text;

namespace OrlenEngine.UI
{
    // One pointer (a mouse button or a finger), kept by its input module from frame to frame.
    public class UIPointerEventData : UIEventData
    {
        private GameObject m_PressObject;

        public UIPointerEventData(EventSystem eventSystem) : base(eventSystem)
        {
            hoverChain = new List<GameObject>();
            pointerId = -1;
            position = Vector2.zero;
            delta = Vector2.zero;
            pressPoint = Vector2.zero;
            clickCount = 0;
            lastClickTime = 0;
            scrollAmount = Vector2.zero;
            applyDragThreshold = true;
            dragging = false;
            button = PointerButton.Left;
        }

        // The object that took the press; the one it held before is kept as lastPressObject.
        public GameObject pressObject
        {
            get { return m_PressObject; }
            set
            {
                if (m_PressObject == value)
                    return;
                lastPressObject = m_PressObject;
                m_PressObject = value;
            }
        }

        public List<GameObject> hoverChain { get; set; }
        public GameObject hoverObject { get; set; }
        public GameObject lastPressObject { get; private set; }
        public GameObject rawPressObject { get; set; }
        public GameObject dragObject { get; set; }
        public UIRaycastResult pointerCurrentRaycast { get; set; }
        public UIRaycastResult pointerPressRaycast { get; set; }
        public bool clickAllowed { get; set; }
        public int pointerId { get; set; }
        public Vector2 position { get; set; }
        public Vector2 delta { get; set; }
        public Vector2 pressPoint { get; set; }

        [Obsolete("Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition")]
        public Vector3 worldPosition { get; set; }

        [Obsolete("Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal")]
        public Vector3 worldNormal { get; set; }

        // Unscaled time of the last press.
        public float lastClickTime { get; set; }
        public int clickCount { get; set; }
        public Vector2 scrollAmount { get; set; }
        public bool applyDragThreshold { get; set; }
        public bool dragging { get; set; }
        public PointerButton button { get; set; }

        public bool IsMoving() { return delta.sqrMagnitude > 0.0f; }
        public bool HasScroll() { return scrollAmount.sqrMagnitude > 0.0f; }

        public Camera hoverCamera { get { return pointerCurrentRaycast.module == null ? null : pointerCurrentRaycast.module.eventCamera; } }
        public Camera pressCamera { get { return pointerPressRaycast.module == null ? null : pointerPressRaycast.module.eventCamera; } }

        public override string ToString()
        {
            return new StringBuilder()
                .AppendLine("position: " + position)
                .AppendLine("delta: " + delta)
                .AppendLine("click allowed: " + clickAllowed)
                .AppendLine("hover object: " + hoverObject)
                .AppendLine("press object: " + pressObject)
                .AppendLine("last press object: " + lastPressObject)
                .AppendLine("drag object: " + dragObject)
                .AppendLine("drag threshold applies: " + applyDragThreshold)
                .AppendLine("current hit:")
                .AppendLine(pointerCurrentRaycast.ToString())
                .AppendLine("press hit:")
                .AppendLine(pointerPressRaycast.ToString())
                .ToString();
        }
    }
}
