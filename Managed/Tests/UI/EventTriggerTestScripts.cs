// Case tables of the event trigger, run by UIEventSystemTests.
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    public static class EventTriggerCases
    {
        static TriggerEntry Entry(TriggerEventKind kind, string note)
        {
            TriggerEntry entry = new TriggerEntry { eventKind = kind };
            entry.callback.AddListener(d => EventLog.Note(note));
            return entry;
        }

        public static string EntriesOfTheKindFireInListOrder()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                EventTrigger trigger = scene.Make("Trigger").AddComponent<EventTrigger>();
                UIPointerEventData data = new UIPointerEventData(null);
                trigger.OnPointerClick(data);
                c.Same("", EventLog.Take(), "no entries ignore every event");
                c.True(trigger.triggers != null && trigger.triggers.Count == 0, "the absent list is made on first use");

                TriggerEntry fresh = new TriggerEntry();
                c.Same(4, (int)fresh.eventKind, "a new entry reacts to kind 4");
                c.Same(4, (int)TriggerEventKind.PointerClick, "kind 4 is the click");
                c.Same(14, (int)TriggerEventKind.Move, "kind 14 is the move");
                c.Same(16, (int)TriggerEventKind.Cancel, "kind 16 is the cancel");
                fresh.callback.AddListener(d => EventLog.Note("fresh"));
                trigger.triggers.Add(Entry(TriggerEventKind.PointerClick, "first"));
                trigger.triggers.Add(Entry(TriggerEventKind.Submit, "submit"));
                trigger.triggers.Add(new TriggerEntry { eventKind = TriggerEventKind.PointerClick, callback = null });
                trigger.triggers.Add(fresh);
                TriggerEntry adder = Entry(TriggerEventKind.PointerClick, "adder");
                adder.callback.AddListener(d => trigger.triggers.Add(Entry(TriggerEventKind.PointerClick, "late")));
                trigger.triggers.Add(adder);

                c.True(EventDispatcher.SendToObject(trigger.gameObject, data, EventDispatcher.pointerClickHandler), "the trigger handles clicks");
                c.Same("first fresh adder", EventLog.Take(), "in list order; a null callback is skipped; an entry added meanwhile waits");
                trigger.OnPointerClick(data);
                c.Same("first fresh adder late", EventLog.Take(), "the added entry fires next time");
                trigger.OnSubmit(new UIEventData(null));
                c.Same("submit", EventLog.Take(), "other kinds fire their own entries only");
                fresh.eventKind = TriggerEventKind.Select;
                trigger.triggers.RemoveRange(4, trigger.triggers.Count - 4);
                trigger.OnSelect(new UIEventData(null));
                c.Same("fresh", EventLog.Take(), "a changed kind follows the entry");
                trigger.OnPointerClick(data);
                c.True(!data.used, "the trigger leaves the record's used flag alone");
                EventLog.Take();
            }
            return c.Report();
        }
    }
}
