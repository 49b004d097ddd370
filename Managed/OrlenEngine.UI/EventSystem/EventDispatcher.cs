using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Calls one handler kind's operation on a handler with an event record.
    public delegate void HandlerCallback<T>(T handler, UIEventData eventData);

    // Delivers events to the handler components of game objects: to one object, or up the hierarchy
    // to the nearest object that handles the kind. Handler and component lists come from pools and
    // the ancestor chain is shared, so a warm send allocates nothing. Main thread only.
    public static class EventDispatcher
    {
        private static readonly HandlerCallback<PointerEnterHandler> s_PointerEnterHandler = CallPointerEnter;
        private static readonly HandlerCallback<PointerExitHandler> s_PointerExitHandler = CallPointerExit;
        private static readonly HandlerCallback<PointerDownHandler> s_PointerDownHandler = CallPointerDown;
        private static readonly HandlerCallback<PointerUpHandler> s_PointerUpHandler = CallPointerUp;
        private static readonly HandlerCallback<PointerClickHandler> s_PointerClickHandler = CallPointerClick;
        private static readonly HandlerCallback<PotentialDragHandler> s_PotentialDragHandler = CallPotentialDrag;
        private static readonly HandlerCallback<BeginDragHandler> s_BeginDragHandler = CallBeginDrag;
        private static readonly HandlerCallback<DragHandler> s_DragHandler = CallDrag;
        private static readonly HandlerCallback<EndDragHandler> s_EndDragHandler = CallEndDrag;
        private static readonly HandlerCallback<DropHandler> s_DropHandler = CallDrop;
        private static readonly HandlerCallback<ScrollHandler> s_ScrollHandler = CallScroll;
        private static readonly HandlerCallback<UpdateSelectedHandler> s_UpdateSelectedHandler = CallUpdateSelected;
        private static readonly HandlerCallback<SelectHandler> s_SelectHandler = CallSelect;
        private static readonly HandlerCallback<DeselectHandler> s_DeselectHandler = CallDeselect;
        private static readonly HandlerCallback<MoveHandler> s_MoveHandler = CallMove;
        private static readonly HandlerCallback<SubmitHandler> s_SubmitHandler = CallSubmit;
        private static readonly HandlerCallback<CancelHandler> s_CancelHandler = CallCancel;

        private static readonly OrlenAction<List<UIEventHandler>> s_EmptyHandlerList = EmptyHandlerList;
        private static readonly RecyclePool<List<UIEventHandler>> s_HandlerListPool =
            new RecyclePool<List<UIEventHandler>>(null, s_EmptyHandlerList);
        private static readonly List<Transform> s_AncestorChain = new List<Transform>(30);
        // Set while a hierarchy send walks the shared chain; a send from inside one of its
        // handlers walks a borrowed list instead, so the outer walk goes on undisturbed.
        private static bool s_AncestorChainInUse;

        public static HandlerCallback<PointerEnterHandler> pointerEnterHandler { get { return s_PointerEnterHandler; } }
        public static HandlerCallback<PointerExitHandler> pointerExitHandler { get { return s_PointerExitHandler; } }
        public static HandlerCallback<PointerDownHandler> pointerDownHandler { get { return s_PointerDownHandler; } }
        public static HandlerCallback<PointerUpHandler> pointerUpHandler { get { return s_PointerUpHandler; } }
        public static HandlerCallback<PointerClickHandler> pointerClickHandler { get { return s_PointerClickHandler; } }
        public static HandlerCallback<PotentialDragHandler> potentialDragHandler { get { return s_PotentialDragHandler; } }
        public static HandlerCallback<BeginDragHandler> beginDragHandler { get { return s_BeginDragHandler; } }
        public static HandlerCallback<DragHandler> dragHandler { get { return s_DragHandler; } }
        public static HandlerCallback<EndDragHandler> endDragHandler { get { return s_EndDragHandler; } }
        public static HandlerCallback<DropHandler> dropHandler { get { return s_DropHandler; } }
        public static HandlerCallback<ScrollHandler> scrollHandler { get { return s_ScrollHandler; } }
        public static HandlerCallback<UpdateSelectedHandler> updateSelectedHandler { get { return s_UpdateSelectedHandler; } }
        public static HandlerCallback<SelectHandler> selectHandler { get { return s_SelectHandler; } }
        public static HandlerCallback<DeselectHandler> deselectHandler { get { return s_DeselectHandler; } }
        public static HandlerCallback<MoveHandler> moveHandler { get { return s_MoveHandler; } }
        public static HandlerCallback<SubmitHandler> submitHandler { get { return s_SubmitHandler; } }
        public static HandlerCallback<CancelHandler> cancelHandler { get { return s_CancelHandler; } }

        private static void CallPointerEnter(PointerEnterHandler handler, UIEventData eventData) { handler.OnPointerEnter(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallPointerExit(PointerExitHandler handler, UIEventData eventData) { handler.OnPointerExit(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallPointerDown(PointerDownHandler handler, UIEventData eventData) { handler.OnPointerDown(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallPointerUp(PointerUpHandler handler, UIEventData eventData) { handler.OnPointerUp(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallPointerClick(PointerClickHandler handler, UIEventData eventData) { handler.OnPointerClick(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallPotentialDrag(PotentialDragHandler handler, UIEventData eventData) { handler.OnPotentialDrag(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallBeginDrag(BeginDragHandler handler, UIEventData eventData) { handler.OnBeginDrag(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallDrag(DragHandler handler, UIEventData eventData) { handler.OnDrag(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallEndDrag(EndDragHandler handler, UIEventData eventData) { handler.OnEndDrag(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallDrop(DropHandler handler, UIEventData eventData) { handler.OnDrop(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallScroll(ScrollHandler handler, UIEventData eventData) { handler.OnScroll(CheckEventData<UIPointerEventData>(eventData)); }
        private static void CallUpdateSelected(UpdateSelectedHandler handler, UIEventData eventData) { handler.OnUpdateSelected(eventData); }
        private static void CallSelect(SelectHandler handler, UIEventData eventData) { handler.OnSelect(eventData); }
        private static void CallDeselect(DeselectHandler handler, UIEventData eventData) { handler.OnDeselect(eventData); }
        private static void CallMove(MoveHandler handler, UIEventData eventData) { handler.OnMove(CheckEventData<UIMoveEventData>(eventData)); }
        private static void CallSubmit(SubmitHandler handler, UIEventData eventData) { handler.OnSubmit(eventData); }
        private static void CallCancel(CancelHandler handler, UIEventData eventData) { handler.OnCancel(eventData); }

        private static void EmptyHandlerList(List<UIEventHandler> list) { list.Clear(); }

        // The record as the type a handler kind takes; another type is the caller's error.
        public static T CheckEventData<T>(UIEventData data) where T : class
        {
            T typed = data as T;
            if (typed == null)
            {
                if ((object)data == null)
                    throw new NullReferenceException();
                throw new ArgumentException(string.Format("Invalid type: {0} passed to event expecting {1}", data.GetType(), typeof(T)));
            }
            return typed;
        }

        // The root's transform and each ancestor up to the top; nothing for a null root.
        public static void GetAncestorChain(GameObject root, IList<Transform> chain)
        {
            chain.Clear();
            if (root == null)
                return;
            for (Transform t = root.transform; t != null; t = t.parent)
                chain.Add(t);
        }

        // Every eligible handler of the target, in component order; a failing handler is logged and
        // the next one still runs. True when the target had a handler.
        public static bool SendToObject<T>(GameObject target, UIEventData eventData, HandlerCallback<T> callback) where T : UIEventHandler
        {
            List<UIEventHandler> handlers = s_HandlerListPool.Get();
            CollectHandlers<T>(target, handlers);
            for (int i = 0; i < handlers.Count; i++)
            {
                T handler;
                try
                {
                    handler = (T)handlers[i];
                }
                catch (Exception e)
                {
                    Debug.LogException(new Exception(string.Format("Type {0} expected {1} received.", typeof(T).Name, handlers[i].GetType().Name), e));
                    continue;
                }
                try
                {
                    callback(handler, eventData);
                }
                catch (Exception e)
                {
                    Debug.LogException(e);
                }
            }
            int handlerCount = handlers.Count;
            s_HandlerListPool.Release(handlers);
            return handlerCount > 0;
        }

        // The nearest of the root and its ancestors that handles the kind takes the event; it is
        // answered, or null when none handled it.
        public static GameObject SendUpHierarchy<T>(GameObject root, UIEventData eventData, HandlerCallback<T> callback) where T : UIEventHandler
        {
            bool nested = s_AncestorChainInUse;
            List<Transform> chain = nested ? ScratchListPool<Transform>.Get() : s_AncestorChain;
            s_AncestorChainInUse = true;
            try
            {
                GetAncestorChain(root, chain);
                for (int i = 0; i < chain.Count; i++)
                {
                    GameObject candidate = chain[i].gameObject;
                    if (SendToObject(candidate, eventData, callback))
                        return candidate;
                }
                return null;
            }
            finally
            {
                if (nested)
                {
                    ScratchListPool<Transform>.Release(chain);
                }
                else
                {
                    chain.Clear();
                    s_AncestorChainInUse = false;
                }
            }
        }

        public static GameObject FindHandlerObject<T>(GameObject root) where T : UIEventHandler
        {
            if (root == null)
                return null;
            for (Transform t = root.transform; t != null; t = t.parent)
            {
                if (HasHandler<T>(t.gameObject))
                    return t.gameObject;
            }
            return null;
        }

        public static bool HasHandler<T>(GameObject go) where T : UIEventHandler
        {
            List<UIEventHandler> handlers = s_HandlerListPool.Get();
            CollectHandlers<T>(go, handlers);
            int handlerCount = handlers.Count;
            s_HandlerListPool.Release(handlers);
            return handlerCount > 0;
        }

        // Appends the object's eligible handlers of the kind; nothing for a null or inactive object.
        public static void CollectHandlers<T>(GameObject go, IList<UIEventHandler> results) where T : UIEventHandler
        {
            if (results == null)
                throw new ArgumentException("The handler list to fill must not be null.", "results");
            if (go == null || !go.activeInHierarchy)
                return;
            List<Component> components = ScratchListPool<Component>.Get();
            go.GetComponents(components);
            for (int i = 0; i < components.Count; i++)
            {
                if (IsEligibleHandler<T>(components[i]))
                    results.Add(components[i] as UIEventHandler);
            }
            ScratchListPool<Component>.Release(components);
        }

        // A component of the kind that is, when it can be disabled, active and enabled.
        public static bool IsEligibleHandler<T>(Component component) where T : UIEventHandler
        {
            if (!(component is T))
                return false;
            Behaviour behaviour = component as Behaviour;
            if ((object)behaviour != null)
                return behaviour.isActiveAndEnabled;
            return true;
        }
    }
}
