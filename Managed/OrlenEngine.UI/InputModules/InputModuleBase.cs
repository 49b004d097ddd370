using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // An input module reads the engine's raw input once a frame and turns it into UI events; the
    // event system on its object picks one module a frame to process. It keeps one hit list and
    // one record of each plain kind, reset before every use.
    [NeedsComponents(typeof(EventSystem))]
    public abstract class InputModuleBase : UIComponentBase
    {
        // The default dead zone of navigation input.
        public const float kDefaultMoveDeadZone = 0.6f;

        protected List<UIRaycastResult> m_RaycastResultCache = new List<UIRaycastResult>();
        private UIMoveEventData m_MoveRecord;
        private EventSystem m_EventSystem;
        private UIEventData m_PlainRecord;

        protected EventSystem eventSystem { get { return m_EventSystem; } }

        protected override void OnEnable()
        {
            base.OnEnable();
            m_EventSystem = GetComponent<EventSystem>();
            m_EventSystem.RefreshModuleList();
        }

        protected override void OnDisable()
        {
            m_EventSystem.RefreshModuleList();
            base.OnDisable();
        }

        public abstract void Process();

        protected virtual UIMoveEventData MakeMoveRecord(float x, float y, float moveDeadZone)
        {
            if (m_MoveRecord == null)
                m_MoveRecord = new UIMoveEventData(m_EventSystem);
            m_MoveRecord.Reset();
            m_MoveRecord.moveAmount = new Vector2(x, y);
            m_MoveRecord.moveDirection = DirectionOfMove(x, y, moveDeadZone);
            return m_MoveRecord;
        }

        protected virtual UIEventData ReuseBaseRecord()
        {
            if (m_PlainRecord == null)
                m_PlainRecord = new UIEventData(m_EventSystem);
            m_PlainRecord.Reset();
            return m_PlainRecord;
        }

        public virtual bool IsPointerOverObject(int pointerId) { return false; }

        public virtual bool WantsActivation() { return enabled && gameObject.activeInHierarchy; }

        public virtual void OnStopBeingCurrent() { }

        public virtual void OnBecomeCurrent() { }

        public virtual void UpdateModule() { }

        public virtual bool IsSupported() { return true; }

        protected static UIRaycastResult FirstValidHit(List<UIRaycastResult> candidates)
        {
            for (int i = 0; i < candidates.Count; ++i)
            {
                if (candidates[i].gameObject != null)
                    return candidates[i];
            }
            return new UIRaycastResult();
        }

        public static MoveDirection DirectionOfMove(float x, float y) { return DirectionOfMove(x, y, kDefaultMoveDeadZone); }

        public static MoveDirection DirectionOfMove(float x, float y, float deadZone)
        {
            if (x * x + y * y < deadZone * deadZone)
                return MoveDirection.None;
            if (Mathf.Abs(x) > Mathf.Abs(y))
                return x > 0 ? MoveDirection.Right : MoveDirection.Left;
            return y > 0 ? MoveDirection.Up : MoveDirection.Down;
        }

        private static readonly HashSet<Transform> s_AncestorsOfB = new HashSet<Transform>();
        private static long s_AncestorParentReads;

        // The nearest object both hierarchies share, or null: b's ancestors are set aside once and
        // a's looked up in them, so two deep branches cost their depths, not their product.
        public static GameObject CommonAncestor(GameObject a, GameObject b)
        {
            if (a == null || b == null)
                return null;
            try
            {
                for (Transform t2 = b.transform; t2 != null; t2 = t2.parent)
                {
                    s_AncestorParentReads++;
                    s_AncestorsOfB.Add(t2);
                }
                for (Transform t1 = a.transform; t1 != null; t1 = t1.parent)
                {
                    s_AncestorParentReads++;
                    if (s_AncestorsOfB.Contains(t1))
                        return t1.gameObject;
                }
                return null;
            }
            finally
            {
                s_AncestorsOfB.Clear();
            }
        }

        private static readonly HashSet<GameObject> s_LeftObjects = new HashSet<GameObject>();
        private static long s_HoverChainEntryReads;

        // Drops the first entry of each object in the set, the rest kept in order, in one pass: what
        // removing them one by one gives, without a search of the chain for each.
        private static void RemoveFirstOfEach(List<GameObject> chain, HashSet<GameObject> objects)
        {
            int kept = 0;
            for (int i = 0; i < chain.Count; ++i)
            {
                s_HoverChainEntryReads++;
                GameObject entry = chain[i];
                if (objects.Count > 0 && objects.Remove(entry))
                    continue;
                chain[kept++] = entry;
            }
            chain.RemoveRange(kept, chain.Count - kept);
        }

        // Sends exit to the objects the pointer left and enter to those it entered; moving between
        // two children of one parent neither leaves nor enters the parent.
        protected void UpdateHover(UIPointerEventData record, GameObject newObject)
        {
            if (newObject == null || record.hoverObject == null)
            {
                for (int i = 0; i < record.hoverChain.Count; ++i)
                    EventDispatcher.SendToObject(record.hoverChain[i], record, EventDispatcher.pointerExitHandler);
                record.hoverChain.Clear();
                if (newObject == null)
                {
                    record.hoverObject = null;
                    return;
                }
            }
            if (record.hoverObject == newObject && newObject)
                return;

            GameObject common = CommonAncestor(record.hoverObject, newObject);
            if (record.hoverObject != null)
            {
                try
                {
                    for (Transform t = record.hoverObject.transform; t != null; t = t.parent)
                    {
                        if (common != null && common.transform == t)
                            break;
                        EventDispatcher.SendToObject(t.gameObject, record, EventDispatcher.pointerExitHandler);
                        s_LeftObjects.Add(t.gameObject);
                    }
                    RemoveFirstOfEach(record.hoverChain, s_LeftObjects);
                }
                finally
                {
                    s_LeftObjects.Clear();
                }
            }
            record.hoverObject = newObject;
            for (Transform t = newObject.transform; t != null && t.gameObject != common; t = t.parent)
            {
                EventDispatcher.SendToObject(t.gameObject, record, EventDispatcher.pointerEnterHandler);
                record.hoverChain.Add(t.gameObject);
            }
        }
    }
}
