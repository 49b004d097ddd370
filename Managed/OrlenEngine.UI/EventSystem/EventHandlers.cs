namespace OrlenEngine.UI
{
    // The seventeen handler kinds a component takes events through; the comment is the kind's
    // number, its fixed place in EventDispatcher and in TriggerEventKind.
    public interface UIEventHandler
    {
    }

    public interface PointerEnterHandler : UIEventHandler { void OnPointerEnter(UIPointerEventData eventData); } // 0
    public interface PointerExitHandler : UIEventHandler { void OnPointerExit(UIPointerEventData eventData); } // 1
    public interface PointerDownHandler : UIEventHandler { void OnPointerDown(UIPointerEventData eventData); } // 2
    public interface PointerUpHandler : UIEventHandler { void OnPointerUp(UIPointerEventData eventData); } // 3
    public interface PointerClickHandler : UIEventHandler { void OnPointerClick(UIPointerEventData eventData); } // 4
    public interface PotentialDragHandler : UIEventHandler { void OnPotentialDrag(UIPointerEventData eventData); } // 5
    public interface BeginDragHandler : UIEventHandler { void OnBeginDrag(UIPointerEventData eventData); } // 6
    public interface DragHandler : UIEventHandler { void OnDrag(UIPointerEventData eventData); } // 7
    public interface EndDragHandler : UIEventHandler { void OnEndDrag(UIPointerEventData eventData); } // 8
    public interface DropHandler : UIEventHandler { void OnDrop(UIPointerEventData eventData); } // 9
    public interface ScrollHandler : UIEventHandler { void OnScroll(UIPointerEventData eventData); } // 10
    public interface UpdateSelectedHandler : UIEventHandler { void OnUpdateSelected(UIEventData eventData); } // 11
    public interface SelectHandler : UIEventHandler { void OnSelect(UIEventData eventData); } // 12
    public interface DeselectHandler : UIEventHandler { void OnDeselect(UIEventData eventData); } // 13
    public interface MoveHandler : UIEventHandler { void OnMove(UIMoveEventData eventData); } // 14
    public interface SubmitHandler : UIEventHandler { void OnSubmit(UIEventData eventData); } // 15
    public interface CancelHandler : UIEventHandler { void OnCancel(UIEventData eventData); } // 16
}
