using System;
using System.Collections.Generic;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // How a control shows its state.
    public enum TransitionKind
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3,
    }

    public enum SelectionState
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Disabled = 3,
    }

    // The base of every interactive control: its visual state from pointer and selection events,
    // shown by a colour tint, a sprite swap or animation triggers; whether it can be used (its own
    // flag and the canvas groups above it); and navigation to the next control on a move, named
    // or found by a search over every enabled control.
    [ComponentMenu("UI/Selectable", 70)]
    public class Selectable : UIComponentBase,
        PointerDownHandler, PointerUpHandler, PointerEnterHandler, PointerExitHandler, SelectHandler, DeselectHandler, MoveHandler
    {
        private static readonly List<Selectable> s_AllSelectables = new List<Selectable>();

        [FormerlySerializedAs("navigation"), SerializeField] private NavigationSettings m_Navigation = NavigationSettings.DefaultNavigation;
        [FormerlySerializedAs("transition"), SerializeField] private TransitionKind m_Transition = TransitionKind.ColorTint;
        [FormerlySerializedAs("colors"), SerializeField] private StateColorBlock m_Colors = StateColorBlock.DefaultStateColors;
        [FormerlySerializedAs("spriteState"), SerializeField] private TransitionSprites m_SpriteState;
        [FormerlySerializedAs("animationTriggers"), SerializeField] private AnimationTriggerNames m_AnimationTriggers = new AnimationTriggerNames();
        [FieldTooltip("Can the Selectable be interacted with?"), SerializeField] private bool m_Interactable = true;
        [FormerlySerializedAs("highlightGraphic"), FormerlySerializedAs("m_HighlightGraphic"), SerializeField] private Graphic m_TargetGraphic;

        private bool m_GroupsAllowInteraction = true;
        private SelectionState m_CurrentSelectionState = SelectionState.Normal;
        private readonly List<CanvasGroup> m_CanvasGroupCache = new List<CanvasGroup>();

        // The live list of enabled controls, in the order they were enabled.
        public static List<Selectable> AllSelectables { get { return s_AllSelectables; } }

        protected Selectable() { }

        public NavigationSettings navigation
        {
            get { return m_Navigation; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Navigation, value)) OnPropertyChanged(); }
        }
        public TransitionKind transition
        {
            get { return m_Transition; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Transition, value)) OnPropertyChanged(); }
        }
        public StateColorBlock colors
        {
            get { return m_Colors; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Colors, value)) OnPropertyChanged(); }
        }
        public TransitionSprites spriteState
        {
            get { return m_SpriteState; }
            set { if (ValueSetters.SetValueIfChanged(ref m_SpriteState, value)) OnPropertyChanged(); }
        }
        public AnimationTriggerNames animationTriggers
        {
            get { return m_AnimationTriggers; }
            set { if (ValueSetters.SetReferenceIfChanged(ref m_AnimationTriggers, value)) OnPropertyChanged(); }
        }
        public Graphic targetGraphic
        {
            get { return m_TargetGraphic; }
            set { if (ValueSetters.SetReferenceIfChanged(ref m_TargetGraphic, value)) OnPropertyChanged(); }
        }
        public bool interactable
        {
            get { return m_Interactable; }
            set { if (ValueSetters.SetValueIfChanged(ref m_Interactable, value)) OnPropertyChanged(); }
        }
        // The target graphic when it is an image; set without a change test or a transition.
        public Image targetImage
        {
            get { return m_TargetGraphic as Image; }
            set { m_TargetGraphic = value; }
        }

        public bool isPointerInside { get; protected set; }
        public bool isPointerDown { get; protected set; }
        public bool hasSelection { get; protected set; }
        public SelectionState currentSelectionState { get { return m_CurrentSelectionState; } }

        public Animator GetAnimator() { return GetComponent<Animator>(); }

        public virtual bool IsInteractable() { return m_GroupsAllowInteraction && m_Interactable; }

        public bool IsPressed() { return IsActive() && isPointerInside && isPointerDown; }

        [Obsolete("Is Pressed no longer requires eventData", false)]
        protected bool IsPressed(UIEventData eventData) { return IsPressed(); }

        // Lifecycle ------------------------------------------------------------------------------

        protected override void Awake()
        {
            if (m_TargetGraphic == null)
                m_TargetGraphic = GetComponent<Graphic>();
        }

        protected override void OnEnable()
        {
            s_AllSelectables.Add(this);
            m_CurrentSelectionState = hasSelection ? SelectionState.Highlighted : SelectionState.Normal;
            TransitionToCurrentState(true);
        }

        // Searched from both ends at once: a scene torn down disables its controls in about the
        // order they were enabled, or the reverse, so thousands of them each leave in a step or two.
        protected override void OnDisable()
        {
            for (int front = 0, back = s_AllSelectables.Count - 1; front <= back; front++, back--)
            {
                if (s_AllSelectables[front] == this)
                {
                    s_AllSelectables.RemoveAt(front);
                    break;
                }
                if (s_AllSelectables[back] == this)
                {
                    s_AllSelectables.RemoveAt(back);
                    break;
                }
            }
            ClearStateInstantly();
        }

        protected override void OnDidApplyAnimationProperties() { OnPropertyChanged(); }

        // The groups from this object up: one that is not interactable forbids interaction; the walk
        // ends after the first object with a group that forbids or ignores its parents.
        protected override void OnCanvasGroupChanged()
        {
            bool allow = true;
            Transform t = transform;
            while (t != null)
            {
                t.GetComponents(m_CanvasGroupCache);
                bool stop = false;
                for (int i = 0; i < m_CanvasGroupCache.Count; i++)
                {
                    if (!m_CanvasGroupCache[i].interactable)
                    {
                        allow = false;
                        stop = true;
                    }
                    if (m_CanvasGroupCache[i].ignoreParentGroups)
                        stop = true;
                }
                if (stop)
                    break;
                t = t.parent;
            }
            if (allow != m_GroupsAllowInteraction)
            {
                m_GroupsAllowInteraction = allow;
                OnPropertyChanged();
            }
        }

        // State -------------------------------------------------------------------------------------

        protected void OnPropertyChanged() { TransitionToCurrentState(false); }

        protected void TransitionToCurrentState(bool instant)
        {
            SelectionState shown = IsActive() && !IsInteractable() ? SelectionState.Disabled : m_CurrentSelectionState;
            ApplyStateTransition(shown, instant);
        }

        protected void EvaluateAndTransition(UIEventData eventData)
        {
            if (!IsActive())
                return;
            UpdateSelectionState(eventData);
            TransitionToCurrentState(false);
        }

        protected void UpdateSelectionState(UIEventData eventData)
        {
            if (IsPressed())
                m_CurrentSelectionState = SelectionState.Pressed;
            else if (ShouldHighlight(eventData))
                m_CurrentSelectionState = SelectionState.Highlighted;
            else
                m_CurrentSelectionState = SelectionState.Normal;
        }

        protected bool ShouldHighlight(UIEventData eventData)
        {
            if (!IsActive() || IsPressed())
                return false;
            bool highlight = hasSelection;
            UIPointerEventData pointer = eventData as UIPointerEventData;
            if (pointer != null)
            {
                GameObject pressed = pointer.pressObject;
                highlight |= (isPointerDown && !isPointerInside && pressed == gameObject) || // pressed here, moved off
                             (!isPointerDown && isPointerInside && pressed == gameObject) || // released over it
                             (!isPointerDown && isPointerInside && pressed == null);         // hovering, nothing pressed
            }
            else
                highlight |= isPointerInside;
            return highlight;
        }

        protected virtual void ApplyStateTransition(SelectionState state, bool instant)
        {
            Color tint;
            Sprite sprite;
            string trigger;
            switch (state)
            {
                case SelectionState.Highlighted:
                    tint = m_Colors.highlightedColor;
                    sprite = m_SpriteState.highlightedSprite;
                    trigger = m_AnimationTriggers.highlightedTrigger;
                    break;
                case SelectionState.Pressed:
                    tint = m_Colors.pressedColor;
                    sprite = m_SpriteState.pressedSprite;
                    trigger = m_AnimationTriggers.pressedTrigger;
                    break;
                case SelectionState.Disabled:
                    tint = m_Colors.disabledColor;
                    sprite = m_SpriteState.disabledSprite;
                    trigger = m_AnimationTriggers.disabledTrigger;
                    break;
                default:
                    tint = m_Colors.normalColor;
                    sprite = null;
                    trigger = m_AnimationTriggers.normalTrigger;
                    break;
            }
            if (!gameObject.activeInHierarchy)
                return;
            switch (m_Transition)
            {
                case TransitionKind.ColorTint:
                    TintTo(tint * m_Colors.colorMultiplier, instant);
                    break;
                case TransitionKind.SpriteSwap:
                    SwapSprite(sprite);
                    break;
                case TransitionKind.Animation:
                    FireAnimationTrigger(trigger);
                    break;
            }
        }

        // The flags cleared and the look back to plain at once: white, the image's own sprite, the
        // normal trigger. The current state is left as it was.
        protected virtual void ClearStateInstantly()
        {
            string normalTrigger = m_AnimationTriggers.normalTrigger;
            isPointerInside = false;
            isPointerDown = false;
            hasSelection = false;
            switch (m_Transition)
            {
                case TransitionKind.ColorTint:
                    TintTo(Color.white, true);
                    break;
                case TransitionKind.SpriteSwap:
                    SwapSprite(null);
                    break;
                case TransitionKind.Animation:
                    FireAnimationTrigger(normalTrigger);
                    break;
            }
        }

        private void TintTo(Color tint, bool instant)
        {
            if (m_TargetGraphic == null)
                return;
            m_TargetGraphic.FadeColorTo(tint, instant ? 0.0f : m_Colors.fadeDuration, true, true, true);
        }

        private void SwapSprite(Sprite sprite)
        {
            Image image = targetImage;
            if (image != null)
                image.overrideSprite = sprite;
        }

        private void FireAnimationTrigger(string trigger)
        {
            Animator animator = GetAnimator();
            if (animator == null || !animator.isActiveAndEnabled || animator.runtimeAnimatorController == null || string.IsNullOrEmpty(trigger))
                return;
            animator.ResetTrigger(m_AnimationTriggers.normalTrigger);
            animator.ResetTrigger(m_AnimationTriggers.pressedTrigger);
            animator.ResetTrigger(m_AnimationTriggers.highlightedTrigger);
            animator.ResetTrigger(m_AnimationTriggers.disabledTrigger);
            animator.SetTrigger(trigger);
        }

        // Navigation -------------------------------------------------------------------------------

        public virtual Selectable FindNeighbourLeft() { return FindAlongAxis(m_Navigation.selectOnLeft, NavigationMode.Horizontal, Vector3.left); }
        public virtual Selectable FindNeighbourRight() { return FindAlongAxis(m_Navigation.selectOnRight, NavigationMode.Horizontal, Vector3.right); }
        public virtual Selectable FindNeighbourUp() { return FindAlongAxis(m_Navigation.selectOnUp, NavigationMode.Vertical, Vector3.up); }
        public virtual Selectable FindNeighbourDown() { return FindAlongAxis(m_Navigation.selectOnDown, NavigationMode.Vertical, Vector3.down); }

        private Selectable FindAlongAxis(Selectable explicitNeighbour, NavigationMode axisBit, Vector3 axis)
        {
            if (m_Navigation.mode == NavigationMode.Explicit)
                return explicitNeighbour;
            if ((m_Navigation.mode & axisBit) != 0)
                return FindNeighbourInDirection(transform.rotation * axis);
            return null;
        }

        // The enabled, usable control whose centre lies furthest along the direction for its distance
        // (score = along / distance²) from the point where the direction leaves this control's rect;
        // of equal scores the one enabled first. Nothing beside or behind the origin is chosen.
        public Selectable FindNeighbourInDirection(Vector3 dir)
        {
            dir = dir.normalized;
            Vector3 local = Quaternion.Inverse(transform.rotation) * dir;
            Vector3 origin = transform.TransformPoint(PointOnRectEdge(transform as RectTransform, new Vector2(local.x, local.y)));
            float bestScore = float.NegativeInfinity;
            Selectable best = null;
            for (int i = 0; i < s_AllSelectables.Count; i++)
            {
                Selectable candidate = s_AllSelectables[i];
                if (candidate == this || candidate == null)
                    continue;
                if (!candidate.IsInteractable() || candidate.navigation.mode == NavigationMode.None)
                    continue;
                RectTransform rect = candidate.transform as RectTransform;
                Vector3 centre = rect != null ? (Vector3)rect.rect.center : Vector3.zero;
                Vector3 toCandidate = candidate.transform.TransformPoint(centre) - origin;
                float along = Vector3.Dot(dir, toCandidate);
                if (along <= 0)
                    continue;
                float score = along / toCandidate.sqrMagnitude;
                if (score > bestScore)
                {
                    bestScore = score;
                    best = candidate;
                }
            }
            return best;
        }

        // Where a direction leaves the rect: its longer component scaled to ±1 reaches the edge.
        public static Vector3 PointOnRectEdge(RectTransform rect, Vector2 dir)
        {
            if (rect == null)
                return Vector3.zero;
            if (dir != Vector2.zero)
                dir /= Mathf.Max(Mathf.Abs(dir.x), Mathf.Abs(dir.y));
            Rect r = rect.rect;
            Vector2 point = r.center + new Vector2(r.width * dir.x * 0.5f, r.height * dir.y * 0.5f);
            return new Vector3(point.x, point.y, 0.0f);
        }

        protected void NavigateTo(UIEventData eventData, Selectable target)
        {
            if (target != null && target.IsActive())
                eventData.selectedObject = target.gameObject;
        }

        public virtual void Select()
        {
            EventSystem system = EventSystem.current;
            if (system.selectionInProgress)
                return;
            system.SetSelection(gameObject);
        }

        // Handlers -----------------------------------------------------------------------------------

        public virtual void HandleNavigate(UIMoveEventData eventData)
        {
            switch (eventData.moveDirection)
            {
                case MoveDirection.Left:
                    NavigateTo(eventData, FindNeighbourLeft());
                    break;
                case MoveDirection.Up:
                    NavigateTo(eventData, FindNeighbourUp());
                    break;
                case MoveDirection.Right:
                    NavigateTo(eventData, FindNeighbourRight());
                    break;
                case MoveDirection.Down:
                    NavigateTo(eventData, FindNeighbourDown());
                    break;
            }
        }

        public virtual void HandlePress(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            if (IsInteractable() && m_Navigation.mode != NavigationMode.None)
                EventSystem.current.SetSelection(gameObject, eventData);
            isPointerDown = true;
            EvaluateAndTransition(eventData);
        }

        public virtual void HandleRelease(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            isPointerDown = false;
            EvaluateAndTransition(eventData);
        }

        public virtual void HandleHoverEnter(UIPointerEventData eventData)
        {
            isPointerInside = true;
            EvaluateAndTransition(eventData);
        }

        public virtual void HandleHoverExit(UIPointerEventData eventData)
        {
            isPointerInside = false;
            EvaluateAndTransition(eventData);
        }

        public virtual void HandleSelect(UIEventData eventData)
        {
            hasSelection = true;
            EvaluateAndTransition(eventData);
        }

        public virtual void HandleDeselect(UIEventData eventData)
        {
            hasSelection = false;
            EvaluateAndTransition(eventData);
        }

        // The event system's handler interfaces reach the handlers above.
        public void OnPointerDown(UIPointerEventData eventData) { HandlePress(eventData); }
        public void OnPointerUp(UIPointerEventData eventData) { HandleRelease(eventData); }
        public void OnPointerEnter(UIPointerEventData eventData) { HandleHoverEnter(eventData); }
        public void OnPointerExit(UIPointerEventData eventData) { HandleHoverExit(eventData); }
        public void OnSelect(UIEventData eventData) { HandleSelect(eventData); }
        public void OnDeselect(UIEventData eventData) { HandleDeselect(eventData); }
        public void OnMove(UIMoveEventData eventData) { HandleNavigate(eventData); }
    }
}
