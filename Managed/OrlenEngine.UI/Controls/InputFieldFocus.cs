using System.Collections;

namespace OrlenEngine.UI
{
    // When the field edits and how its input arrives: activation in the late update after a
    // select, click, submit or press; the on-screen keyboard's text read back each frame where the
    // platform has one, keys in place elsewhere; presses and drags placing the caret, with the
    // timed scroll of a drag outside the text.
    public partial class InputField
    {
        private bool inPlaceEditing { get { return !TouchScreenKeyboard.isSupported; } }

        public void RequestFocus()
        {
            if (m_TextComponent == null || m_TextComponent.font == null || !IsActive() || !IsInteractable())
                return;
            if (m_IsFocused && m_Keyboard != null && !m_Keyboard.active)
            {
                m_Keyboard.active = true;
                m_Keyboard.text = m_Text;
            }
            m_ActivatePending = true;
        }

        private void ActivateNow()
        {
            EventSystem system = EventSystem.current;
            if (system.currentSelection != gameObject)
                system.SetSelection(gameObject);
            if (TouchScreenKeyboard.isSupported)
            {
                if (Input.touchSupported)
                    TouchScreenKeyboard.hideInput = hideMobileInput;
                bool password = m_InputType == InputMode.Password;
                m_Keyboard = TouchScreenKeyboard.Open(m_Text, m_KeyboardType, !password && m_InputType == InputMode.AutoCorrect, multiLine, password,
                                                      false, "");
            }
            else
            {
                Input.imeCompositionMode = IMECompositionMode.On;
                SelectAllOnFocus();
            }
            m_IsFocused = true;
            m_TextAtActivation = text;
            m_WasCanceled = false;
            SetCaretVisible();
            RefreshLabel();
        }

        protected virtual void LateUpdate()
        {
            if (m_ActivatePending)
            {
                m_ActivatePending = false;
                if (!m_IsFocused)
                {
                    ActivateNow();
                    return;
                }
            }
            if (!TouchScreenKeyboard.isSupported || !m_IsFocused)
                return;
            CopyTextPositioning();
            if (m_Keyboard == null || !m_Keyboard.active)
            {
                if (m_Keyboard != null && m_Keyboard.wasCanceled)
                    m_WasCanceled = true;
                HandleDeselect(null);
                return;
            }
            string keyboardText = m_Keyboard.text;
            if (m_Text != keyboardText)
            {
                m_Text = "";
                for (int i = 0; i < keyboardText.Length; i++)
                {
                    char c = keyboardText[i];
                    if (c == '\r' || c == (char)3)
                        c = '\n';
                    c = ValidateTyped(m_Text, m_Text.Length, c);
                    if (m_LineMode == LineMode.MultiLineSubmit && c == '\n')
                    {
                        m_Keyboard.text = m_Text;
                        HandleDeselect(null);
                        return;
                    }
                    if (c != 0)
                        m_Text += c;
                }
                if (m_CharacterLimit > 0 && m_Text.Length > m_CharacterLimit)
                    m_Text = m_Text.Substring(0, m_CharacterLimit);
                int end = m_Text.Length;
                anchorIndex = end;
                focusIndex = end;
                if (m_Text != keyboardText)
                    m_Keyboard.text = m_Text;
                SendValueChangedAndRefreshLabel();
            }
            if (m_Keyboard.done)
            {
                if (m_Keyboard.wasCanceled)
                    m_WasCanceled = true;
                HandleDeselect(null);
            }
        }

        // A cancel restores the text of the activation before the end-edit event.
        public void EndEditing()
        {
            if (!m_IsFocused)
                return;
            m_PressedSeen = false;
            m_IsFocused = false;
            if (m_TextComponent != null && IsInteractable())
            {
                if (m_WasCanceled)
                    text = m_TextAtActivation;
                if (m_Keyboard != null)
                {
                    m_Keyboard.active = false;
                    m_Keyboard = null;
                }
                m_AnchorPosition = m_FocusPosition = 0;
                SendEditEnd();
                Input.imeCompositionMode = IMECompositionMode.Auto;
            }
            QueueCaretRebuild();
        }

        public override void HandleSelect(UIEventData eventData)
        {
            base.HandleSelect(eventData);
            RequestFocus();
        }

        public override void HandleDeselect(UIEventData eventData)
        {
            EndEditing();
            base.HandleDeselect(eventData);
        }

        public virtual void HandleSubmit(UIEventData eventData)
        {
            if (!IsActive() || !IsInteractable() || m_IsFocused)
                return;
            m_ActivatePending = true;
        }

        public virtual void HandleClick(UIPointerEventData eventData)
        {
            if (eventData.button != PointerButton.Left)
                return;
            RequestFocus();
        }

        private bool CanDrag(UIPointerEventData eventData)
        {
            return IsActive() && IsInteractable() && eventData.button == PointerButton.Left && m_TextComponent != null && m_Keyboard == null;
        }

        // A press while focused places the caret; the press that gives the focus keeps the select-all
        // of the activation.
        public override void HandlePress(UIPointerEventData eventData)
        {
            if (!CanDrag(eventData))
                return;
            EventSystem.current.SetSelection(gameObject, eventData);
            bool hadFocus = m_IsFocused;
            base.HandlePress(eventData);
            if (TouchScreenKeyboard.isSupported && (m_Keyboard == null || !m_Keyboard.active))
            {
                HandleSelect(eventData);
                return;
            }
            if (hadFocus)
            {
                int index = CharacterIndexAt(ScreenToTextLocal(eventData.position)) + m_DrawStart;
                anchorIndex = index;
                focusIndex = index;
            }
            RefreshLabel();
            eventData.Use();
        }

        public virtual void HandleDragStart(UIPointerEventData eventData)
        {
            if (CanDrag(eventData))
                m_Dragging = true;
        }

        public virtual void HandleDragEnd(UIPointerEventData eventData)
        {
            if (CanDrag(eventData))
                m_Dragging = false;
        }

        public virtual void HandleDrag(UIPointerEventData eventData)
        {
            if (!CanDrag(eventData))
                return;
            Vector2 local;
            RectTransformUtility.ScreenPointToLocalPointInRectangle(m_TextComponent.rectTransform, eventData.position, eventData.pressCamera, out local);
            focusIndex = CharacterIndexAt(local) + m_DrawStart;
            QueueCaretRebuild();
            m_DragOutside = !RectTransformUtility.RectangleContainsScreenPoint(m_TextComponent.rectTransform, eventData.position, eventData.pressCamera);
            if (m_DragOutside && m_DragCoroutine == null)
                m_DragCoroutine = StartCoroutine(AutoScrollWhileOutside(eventData));
            eventData.Use();
        }

        // While the drag stays outside the text: a line every 0.1 s, or a character every 0.05 s.
        private IEnumerator AutoScrollWhileOutside(UIPointerEventData eventData)
        {
            while (m_Dragging && m_DragOutside)
            {
                Vector2 local;
                RectTransformUtility.ScreenPointToLocalPointInRectangle(m_TextComponent.rectTransform, eventData.position, eventData.pressCamera, out local);
                Rect rect = m_TextComponent.rectTransform.rect;
                if (multiLine)
                {
                    if (local.y > rect.yMax)
                        MoveUp(true, true);
                    else if (local.y < rect.yMin)
                        MoveDown(true, true);
                }
                else
                {
                    if (local.x < rect.xMin)
                        MoveLeft(true, false);
                    else if (local.x > rect.xMax)
                        MoveRight(true, false);
                }
                RefreshLabel();
                yield return new WaitForSeconds(multiLine ? 0.1f : 0.05f);
            }
            m_DragCoroutine = null;
        }

        public void OnBeginDrag(UIPointerEventData eventData) { HandleDragStart(eventData); }
        public void OnDrag(UIPointerEventData eventData) { HandleDrag(eventData); }
        public void OnEndDrag(UIPointerEventData eventData) { HandleDragEnd(eventData); }
        public void OnPointerClick(UIPointerEventData eventData) { HandleClick(eventData); }
        public void OnSubmit(UIEventData eventData) { HandleSubmit(eventData); }

        // A pressed transition seen while focused shows highlighted until the field deactivates.
        protected override void ApplyStateTransition(SelectionState state, bool instant)
        {
            if (m_PressedSeen)
                state = SelectionState.Highlighted;
            else if (state == SelectionState.Pressed)
                m_PressedSeen = true;
            base.ApplyStateTransition(state, instant);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            if (m_Text == null)
                m_Text = string.Empty;
            m_DrawStart = 0;
            m_DrawEnd = m_Text.Length;
            if (m_TextComponent != null)
            {
                m_TextComponent.AddGeometryDirtyListener(QueueCaretRebuild);
                m_TextComponent.AddGeometryDirtyListener(RefreshLabel);
                RefreshLabel();
            }
        }

        protected override void OnDisable()
        {
            m_BlinkCoroutine = null;
            EndEditing();
            if (m_TextComponent != null)
            {
                m_TextComponent.RemoveGeometryDirtyListener(QueueCaretRebuild);
                m_TextComponent.RemoveGeometryDirtyListener(RefreshLabel);
            }
            CanvasRebuildRegistry.DequeueElement(this);
            if (m_CaretRenderer != null)
                m_CaretRenderer.SetMesh(null);
            if (m_CaretMesh != null)
                DestroyImmediate(m_CaretMesh);
            m_CaretMesh = null;
            base.OnDisable();
        }
    }
}
