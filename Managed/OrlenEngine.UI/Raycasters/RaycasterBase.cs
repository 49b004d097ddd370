using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // What lies under a screen position, for the event system; listed in the registry while enabled.
    public abstract class RaycasterBase : UIComponentBase
    {
        // Appends this raycaster's hits to the shared list.
        public abstract void Raycast(UIPointerEventData eventData, List<UIRaycastResult> resultAppendList);

        public abstract Camera eventCamera { get; }

        [Obsolete("Please use sortOrderPriority and renderOrderPriority", false)]
        public virtual int priority { get { return 0; } }

        public virtual int sortOrderPriority { get { return int.MinValue; } }

        public virtual int renderOrderPriority { get { return int.MinValue; } }

        protected override void OnEnable()
        {
            base.OnEnable();
            RaycasterRegistry.Add(this);
        }

        protected override void OnDisable()
        {
            RaycasterRegistry.Remove(this);
            base.OnDisable();
        }

        public override string ToString()
        {
            return "Name: " + gameObject + "\n" +
                   "Event camera: " + eventCamera + "\n" +
                   "Sort order priority: " + sortOrderPriority + "\n" +
                   "Render order priority: " + renderOrderPriority;
        }
    }
}
