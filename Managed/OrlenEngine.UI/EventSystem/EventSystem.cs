using System;
using System.Collections.Generic;
using System.Text;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // Turns input into UI events: once a frame it lets its input modules update, picks the one that
    // handles the frame and lets it process; it holds the selection and answers what lies under a
    // pointer from every registered raycaster. Only the current system does per-frame work.
    [ComponentMenu("Event/Event System")]
    public class EventSystem : UIComponentBase
    {
        private List<InputModuleBase> m_InputModules = new List<InputModuleBase>();
        private InputModuleBase m_CurrentModule;

        [SerializeField, FormerlySerializedAs("m_Selected")]
        private GameObject m_FirstSelection;
        [SerializeField]
        private bool m_NavigationEnabled = true;
        [SerializeField]
        private int m_DragThreshold = 5;

        private GameObject m_CurrentSelection;
        private bool m_SelectionInProgress;
        private UIEventData m_EventDataCache;

        private static EventSystem s_Current;
        private static readonly Comparison<UIRaycastResult> s_RaycastComparer = CompareRaycastResults;

        public static EventSystem current
        {
            get { return s_Current; }
            set { s_Current = value; }
        }

        public bool navigationEnabled
        {
            get { return m_NavigationEnabled; }
            set { m_NavigationEnabled = value; }
        }

        public int dragThreshold
        {
            get { return m_DragThreshold; }
            set { m_DragThreshold = value; }
        }

        public GameObject firstSelection
        {
            get { return m_FirstSelection; }
            set { m_FirstSelection = value; }
        }

        public InputModuleBase currentModule { get { return m_CurrentModule; } }
        public GameObject currentSelection { get { return m_CurrentSelection; } }
        public bool selectionInProgress { get { return m_SelectionInProgress; } }

        [Obsolete("lastSelectedGameObject is no longer supported")]
        public GameObject lastSelectedGameObject { get { return null; } }

        // The live, active input modules of this object, in component order.
        public void RefreshModuleList()
        {
            GetComponents(m_InputModules);
            for (int i = m_InputModules.Count - 1; i >= 0; i--)
            {
                InputModuleBase module = m_InputModules[i];
                if (module == null || !module.IsActive())
                    m_InputModules.RemoveAt(i);
            }
        }

        public void SetSelection(GameObject selected, UIEventData eventData)
        {
            if (m_SelectionInProgress)
            {
                Debug.LogError("Attempting to select " + selected + " while another selection is still being made.");
                return;
            }
            m_SelectionInProgress = true;
            if (selected == m_CurrentSelection)
            {
                m_SelectionInProgress = false;
                return;
            }
            EventDispatcher.SendToObject(m_CurrentSelection, eventData, EventDispatcher.deselectHandler);
            m_CurrentSelection = selected;
            EventDispatcher.SendToObject(m_CurrentSelection, eventData, EventDispatcher.selectHandler);
            m_SelectionInProgress = false;
        }

        public void SetSelection(GameObject selected)
        {
            if (m_EventDataCache == null)
                m_EventDataCache = new UIEventData(this);
            SetSelection(selected, m_EventDataCache);
        }

        // Every registered raycaster's hits for the pointer, nearest and topmost first.
        public void RaycastAll(UIPointerEventData eventData, List<UIRaycastResult> raycastResults)
        {
            raycastResults.Clear();
            List<RaycasterBase> raycasters = RaycasterRegistry.list;
            for (int i = 0; i < raycasters.Count; ++i)
            {
                RaycasterBase raycaster = raycasters[i];
                if (raycaster == null || !raycaster.IsActive())
                    continue;
                raycaster.Raycast(eventData, raycastResults);
            }
            raycastResults.Sort(s_RaycastComparer);
        }

        // Ascending order puts the hit to use first at the front: the deeper camera, then the
        // raycasters' priorities, then the later sorting layer, the higher order, the greater depth,
        // the nearer hit and the lower index.
        public static int CompareRaycastResults(UIRaycastResult lhs, UIRaycastResult rhs)
        {
            if (lhs.module != rhs.module)
            {
                Camera lhsCamera = lhs.module.eventCamera;
                Camera rhsCamera = rhs.module.eventCamera;
                if (lhsCamera != null && rhsCamera != null && lhsCamera.depth != rhsCamera.depth)
                    return lhsCamera.depth < rhsCamera.depth ? 1 : -1;
                if (lhs.module.sortOrderPriority != rhs.module.sortOrderPriority)
                    return rhs.module.sortOrderPriority.CompareTo(lhs.module.sortOrderPriority);
                if (lhs.module.renderOrderPriority != rhs.module.renderOrderPriority)
                    return rhs.module.renderOrderPriority.CompareTo(lhs.module.renderOrderPriority);
            }
            if (lhs.sortingLayer != rhs.sortingLayer)
            {
                int rhsLayerValue = SortingLayer.GetLayerValueFromID(rhs.sortingLayer);
                int lhsLayerValue = SortingLayer.GetLayerValueFromID(lhs.sortingLayer);
                return rhsLayerValue.CompareTo(lhsLayerValue);
            }
            if (lhs.sortingOrder != rhs.sortingOrder)
                return rhs.sortingOrder.CompareTo(lhs.sortingOrder);
            if (lhs.depth != rhs.depth)
                return rhs.depth.CompareTo(lhs.depth);
            if (lhs.distance != rhs.distance)
                return lhs.distance.CompareTo(rhs.distance);
            return lhs.index.CompareTo(rhs.index);
        }

        public bool IsPointerOverObject() { return IsPointerOverObject(-1); }

        public bool IsPointerOverObject(int pointerId)
        {
            if (m_CurrentModule == null)
                return false;
            return m_CurrentModule.IsPointerOverObject(pointerId);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            if (s_Current == null)
                s_Current = this;
        }

        protected override void OnDisable()
        {
            if (m_CurrentModule != null)
            {
                m_CurrentModule.OnStopBeingCurrent();
                m_CurrentModule = null;
            }
            if (s_Current == this)
                s_Current = null;
            base.OnDisable();
        }

        private void TickModules()
        {
            for (int i = 0; i < m_InputModules.Count; i++)
            {
                if (m_InputModules[i] != null)
                    m_InputModules[i].UpdateModule();
            }
        }

        // A module that has just become current processes input from the next frame on.
        protected virtual void Update()
        {
            if (current != this)
                return;
            TickModules();

            bool changedModule = false;
            for (int i = 0; i < m_InputModules.Count; i++)
            {
                InputModuleBase module = m_InputModules[i];
                if (module != null && module.IsSupported() && module.WantsActivation())
                {
                    if (m_CurrentModule != module)
                    {
                        SwitchCurrentModule(module);
                        changedModule = true;
                    }
                    break;
                }
            }
            if (m_CurrentModule == null)
            {
                for (int i = 0; i < m_InputModules.Count; i++)
                {
                    InputModuleBase module = m_InputModules[i];
                    if (module != null && module.IsSupported())
                    {
                        SwitchCurrentModule(module);
                        changedModule = true;
                        break;
                    }
                }
            }
            if (!changedModule && m_CurrentModule != null)
                m_CurrentModule.Process();
        }

        private void SwitchCurrentModule(InputModuleBase module)
        {
            if (m_CurrentModule == module)
                return;
            if (m_CurrentModule != null)
                m_CurrentModule.OnStopBeingCurrent();
            if (module != null)
                module.OnBecomeCurrent();
            m_CurrentModule = module;
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.AppendLine("Selected: " + currentSelection);
            text.AppendLine();
            text.AppendLine();
            text.AppendLine(m_CurrentModule != null ? m_CurrentModule.ToString() : "No module");
            return text.ToString();
        }
    }
}
