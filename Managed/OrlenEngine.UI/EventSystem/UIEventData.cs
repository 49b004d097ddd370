namespace OrlenEngine.UI
{
    public enum MoveDirection
    {
        Left = 0,
        Up = 1,
        Right = 2,
        Down = 3,
        None = 4,
    }

    // The engine's mouse buttons 0, 1 and 2.
    public enum PointerButton
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    }

    // The record every event carries: its event system and whether a handler consumed it.
    public class UIEventData
    {
        protected EventSystem m_EventSystem;
        private bool m_Used;

        public UIEventData(EventSystem eventSystem)
        {
            m_EventSystem = eventSystem;
        }

        public virtual void Reset() { m_Used = false; }
        public virtual void Use() { m_Used = true; }
        public virtual bool used { get { return m_Used; } }

        public InputModuleBase currentModule { get { return m_EventSystem.currentModule; } }

        // Selecting through a record sends the deselect and select events with that record.
        public GameObject selectedObject
        {
            get { return m_EventSystem.currentSelection; }
            set { m_EventSystem.SetSelection(value, this); }
        }
    }

    // A navigation event: the raw input and the direction it gives.
    public class UIMoveEventData : UIEventData
    {
        public UIMoveEventData(EventSystem eventSystem) : base(eventSystem)
        {
            moveAmount = Vector2.zero;
            moveDirection = MoveDirection.None;
        }

        public Vector2 moveAmount { get; set; }
        public MoveDirection moveDirection { get; set; }
    }
}
