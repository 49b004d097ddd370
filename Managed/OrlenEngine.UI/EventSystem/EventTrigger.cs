using System;
using System.Collections.Generic;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // One value per handler kind, the kind's number; scenes store these values.
    public enum TriggerEventKind
    {
        PointerEnter = 0,
        PointerExit = 1,
        PointerDown = 2,
        PointerUp = 3,
        PointerClick = 4,
        PotentialDrag = 5,
        BeginDrag = 6,
        Drag = 7,
        EndDrag = 8,
        Drop = 9,
        Scroll = 10,
        UpdateSelected = 11,
        Select = 12,
        Deselect = 13,
        Move = 14,
        Submit = 15,
        Cancel = 16,
    }

    [Serializable]
    public class TriggerCallbackEvent : OrlenEvent<UIEventData>
    {
    }

    [Serializable]
    public class TriggerEntry
    {
        public TriggerEventKind eventKind = TriggerEventKind.PointerClick;
        public TriggerCallbackEvent callback = new TriggerCallbackEvent();
    }

    // Wires any UI event kind to the script callbacks of its entries, set up in the scene or by code.
    [ComponentMenu("Event/Event Trigger")]
    public class EventTrigger : MonoBehaviour,
        PointerEnterHandler, PointerExitHandler, PointerDownHandler, PointerUpHandler, PointerClickHandler,
        PotentialDragHandler, BeginDragHandler, DragHandler, EndDragHandler, DropHandler, ScrollHandler,
        UpdateSelectedHandler, SelectHandler, DeselectHandler, MoveHandler, SubmitHandler, CancelHandler
    {
        [SerializeField, FormerlySerializedAs("delegates")]
        private List<TriggerEntry> m_Triggers;

        [Obsolete("Please use triggers instead (OrlenUpgradable) -> triggers", true)]
        public List<TriggerEntry> delegates { get { return triggers; } set { triggers = value; } }

        // Stored data may hold no list: the first read makes an empty one and keeps it.
        public List<TriggerEntry> triggers
        {
            get
            {
                if (m_Triggers == null)
                    m_Triggers = new List<TriggerEntry>();
                return m_Triggers;
            }
            set { m_Triggers = value; }
        }

        // Every entry of the kind, in list order; entries added meanwhile wait for the next event.
        private void ExecuteTrigger(TriggerEventKind id, UIEventData eventData)
        {
            List<TriggerEntry> entries = triggers;
            int count = entries.Count;
            for (int i = 0; i < count; ++i)
            {
                TriggerEntry entry = entries[i];
                if (entry.eventKind == id && entry.callback != null)
                    entry.callback.Invoke(eventData);
            }
        }

        public virtual void OnPointerEnter(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.PointerEnter, eventData); }
        public virtual void OnPointerExit(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.PointerExit, eventData); }
        public virtual void OnPointerDown(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.PointerDown, eventData); }
        public virtual void OnPointerUp(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.PointerUp, eventData); }
        public virtual void OnPointerClick(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.PointerClick, eventData); }
        public virtual void OnPotentialDrag(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.PotentialDrag, eventData); }
        public virtual void OnBeginDrag(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.BeginDrag, eventData); }
        public virtual void OnDrag(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.Drag, eventData); }
        public virtual void OnEndDrag(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.EndDrag, eventData); }
        public virtual void OnDrop(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.Drop, eventData); }
        public virtual void OnScroll(UIPointerEventData eventData) { ExecuteTrigger(TriggerEventKind.Scroll, eventData); }
        public virtual void OnUpdateSelected(UIEventData eventData) { ExecuteTrigger(TriggerEventKind.UpdateSelected, eventData); }
        public virtual void OnSelect(UIEventData eventData) { ExecuteTrigger(TriggerEventKind.Select, eventData); }
        public virtual void OnDeselect(UIEventData eventData) { ExecuteTrigger(TriggerEventKind.Deselect, eventData); }
        public virtual void OnMove(UIMoveEventData eventData) { ExecuteTrigger(TriggerEventKind.Move, eventData); }
        public virtual void OnSubmit(UIEventData eventData) { ExecuteTrigger(TriggerEventKind.Submit, eventData); }
        public virtual void OnCancel(UIEventData eventData) { ExecuteTrigger(TriggerEventKind.Cancel, eventData); }
    }
}
