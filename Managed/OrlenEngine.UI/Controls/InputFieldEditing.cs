namespace OrlenEngine.UI
{
    // Editing in place: the keys of the GUI event queue move the caret and the selection, insert
    // validated characters within the limit, delete, select all and use the clipboard.
    public partial class InputField
    {
        protected enum EditResult
        {
            Continue = 0,
            Finish = 1,
        }

        // The command the GUI's menus send to select all.
        private const string kSelectAllCommand = "SelectAll";

        private static string clipboard
        {
            get { return GUIUtility.systemCopyBuffer; }
            set { GUIUtility.systemCopyBuffer = value; }
        }

        // Drains the GUI event queue while focused: key-downs edit, a select-all command selects.
        public virtual void HandleSelectedUpdate(UIEventData eventData)
        {
            if (!m_IsFocused)
                return;
            bool consumed = false;
            while (Event.PopEvent(m_EventScratch))
            {
                if (m_EventScratch.rawType == EventType.KeyDown)
                {
                    consumed = true;
                    if (HandleKey(m_EventScratch) == EditResult.Finish)
                    {
                        EndEditing();
                        RefreshLabel();
                        break;
                    }
                }
                if ((m_EventScratch.type == EventType.ValidateCommand || m_EventScratch.type == EventType.ExecuteCommand) &&
                    m_EventScratch.commandName == kSelectAllCommand)
                {
                    SelectAll();
                    consumed = true;
                }
            }
            if (consumed)
                RefreshLabel();
            eventData.Use();
        }

        public void OnUpdateSelected(UIEventData eventData) { HandleSelectedUpdate(eventData); }

        public void ProcessKeyEvent(Event evt) { HandleKey(evt); }

        // Control is the command key on the desktop platforms 0, 1 and 3, the control key elsewhere.
        protected EditResult HandleKey(Event evt)
        {
            EventModifiers modifiers = evt.modifiers;
            int platform = Application.platform;
            bool commandIsControl = platform == 0 || platform == 1 || platform == 3;
            bool ctrl = commandIsControl ? (modifiers & EventModifiers.Command) != 0 : (modifiers & EventModifiers.Control) != 0;
            bool shift = (modifiers & EventModifiers.Shift) != 0;
            bool alt = (modifiers & EventModifiers.Alt) != 0;
            bool ctrlOnly = ctrl && !alt && !shift;
            switch ((int)evt.keyCode)
            {
                case 8:
                    Backspace();
                    return EditResult.Continue;
                case 127:
                    ForwardDelete();
                    return EditResult.Continue;
                case 13:
                case 271:
                    if (m_LineMode != LineMode.MultiLineNewline)
                        return EditResult.Finish;
                    break;
                case 27:
                    m_WasCanceled = true;
                    return EditResult.Finish;
                case 97:
                    if (ctrlOnly)
                    {
                        SelectAll();
                        return EditResult.Continue;
                    }
                    break;
                case 99:
                    if (ctrlOnly)
                    {
                        clipboard = m_InputType == InputMode.Password ? "" : SelectedText();
                        return EditResult.Continue;
                    }
                    break;
                case 118:
                    if (ctrlOnly)
                    {
                        AppendString(clipboard);
                        return EditResult.Continue;
                    }
                    break;
                case 120:
                    if (ctrlOnly)
                    {
                        clipboard = m_InputType == InputMode.Password ? "" : SelectedText();
                        DeleteSelection();
                        SendValueChanged();
                        RefreshLabel();
                        return EditResult.Continue;
                    }
                    break;
                case 273:
                    MoveUp(shift, true);
                    return EditResult.Continue;
                case 274:
                    MoveDown(shift, true);
                    return EditResult.Continue;
                case 275:
                    MoveRight(shift, ctrl);
                    return EditResult.Continue;
                case 276:
                    MoveLeft(shift, ctrl);
                    return EditResult.Continue;
                case 278:
                    MoveTextStart(shift);
                    return EditResult.Continue;
                case 279:
                    MoveTextEnd(shift);
                    return EditResult.Continue;
            }
            char c = evt.character;
            if (!multiLine && (c == '\t' || c == '\r' || c == '\n'))
                return EditResult.Continue;
            if (c == (char)3 || (multiLine && c == '\r'))
                c = '\n';
            if (FontCanShow(c))
                AppendChar(c);
            if (c == 0 && CompositionLength > 0)
                RefreshLabel();
            return EditResult.Continue;
        }

        // Typing reaches a field on a platform with an on-screen keyboard only through it.
        protected virtual void AppendChar(char input)
        {
            if (TouchScreenKeyboard.isSupported)
                return;
            char validated = ValidateTyped(text, anchorIndex, input);
            if (validated == 0)
                return;
            Insert(validated);
        }

        // Pasted control characters (below 32) are dropped.
        protected virtual void AppendString(string input)
        {
            if (TouchScreenKeyboard.isSupported)
                return;
            for (int i = 0; i < input.Length; i++)
            {
                if (input[i] >= ' ')
                    AppendChar(input[i]);
            }
        }

        // The limit refuses a character once the selection it replaces is gone.
        private void Insert(char c)
        {
            DeleteSelection();
            if (m_CharacterLimit > 0 && text.Length >= m_CharacterLimit)
                return;
            m_Text = text.Insert(m_AnchorPosition, c.ToString());
            int position = anchorIndex + 1;
            anchorIndex = position;
            focusIndex = position;
            SendValueChanged();
        }

        private void DeleteSelection()
        {
            if (!hasSelection)
                return;
            if (anchorIndex < focusIndex)
            {
                m_Text = text.Substring(0, anchorIndex) + text.Substring(focusIndex, text.Length - focusIndex);
                focusIndex = anchorIndex;
            }
            else
            {
                m_Text = text.Substring(0, focusIndex) + text.Substring(anchorIndex, text.Length - anchorIndex);
                anchorIndex = focusIndex;
            }
        }

        private void Backspace()
        {
            if (hasSelection)
                DeleteSelection();
            else if (anchorIndex > 0)
            {
                m_Text = text.Remove(anchorIndex - 1, 1);
                int position = anchorIndex - 1;
                anchorIndex = position;
                focusIndex = position;
            }
            else
                return;
            SendValueChanged();
            RefreshLabel();
        }

        private void ForwardDelete()
        {
            if (hasSelection)
                DeleteSelection();
            else if (anchorIndex < text.Length)
                m_Text = text.Remove(anchorIndex, 1);
            else
                return;
            SendValueChanged();
            RefreshLabel();
        }

        private string SelectedText()
        {
            if (!hasSelection)
                return "";
            int start = Mathf.Min(anchorIndex, focusIndex);
            int end = Mathf.Max(anchorIndex, focusIndex);
            return text.Substring(start, end - start);
        }

        protected void SelectAll()
        {
            anchorIndex = text.Length;
            focusIndex = 0;
        }

        protected void SelectAllOnFocus() { SelectAll(); }

        // Moves --------------------------------------------------------------------------------------

        private void MoveLeft(bool shift, bool ctrl)
        {
            if (hasSelection && !shift)
            {
                anchorIndex = focusIndex = Mathf.Min(anchorIndex, focusIndex);
                return;
            }
            int target = ctrl ? FindPrevWordStart() : focusIndex - 1;
            MoveTo(target, shift);
        }

        private void MoveRight(bool shift, bool ctrl)
        {
            if (hasSelection && !shift)
            {
                anchorIndex = focusIndex = Mathf.Max(anchorIndex, focusIndex);
                return;
            }
            int target = ctrl ? FindNextWordStart() : focusIndex + 1;
            MoveTo(target, shift);
        }

        private void MoveTo(int target, bool shift)
        {
            if (shift)
                focusIndex = target;
            else
                anchorIndex = focusIndex = target;
        }

        private int FindNextWordStart()
        {
            if (focusIndex + 1 >= text.Length)
                return text.Length;
            int separator = text.IndexOfAny(s_WordSeparators, focusIndex + 1);
            return separator == -1 ? text.Length : separator + 1;
        }

        private int FindPrevWordStart()
        {
            if (focusIndex - 2 < 0)
                return 0;
            int separator = text.LastIndexOfAny(s_WordSeparators, focusIndex - 2);
            return separator == -1 ? 0 : separator + 1;
        }

        private void MoveUp(bool shift) { MoveUp(shift, true); }
        private void MoveDown(bool shift) { MoveDown(shift, true); }

        private void MoveUp(bool shift, bool goToFirst)
        {
            if (hasSelection && !shift)
                anchorIndex = focusIndex = Mathf.Min(anchorIndex, focusIndex);
            int target = multiLine ? LineUpPosition(focusIndex, goToFirst) : 0;
            MoveTo(target, shift);
        }

        private void MoveDown(bool shift, bool goToLast)
        {
            if (hasSelection && !shift)
                anchorIndex = focusIndex = Mathf.Max(anchorIndex, focusIndex);
            int target = multiLine ? LineDownPosition(focusIndex, goToLast) : text.Length;
            MoveTo(target, shift);
        }

        private void MoveTextStart(bool shift)
        {
            if (shift)
                focusIndex = 0;
            else
            {
                anchorIndex = 0;
                focusIndex = anchorIndex;
            }
            RefreshLabel();
        }

        private void MoveTextEnd(bool shift)
        {
            int end = text.Length;
            if (shift)
                focusIndex = end;
            else
            {
                anchorIndex = end;
                focusIndex = anchorIndex;
            }
            RefreshLabel();
        }

        // The lines of the full display string: the first character of the line above (or below)
        // at or right of the position's x.
        private int LineUpPosition(int position, bool goToFirst)
        {
            TextGenerator generator = inputGenerator;
            if (position >= generator.characterCountVisible)
                return 0;
            generator.GetCharacters(s_Characters);
            generator.GetLines(s_Lines);
            float x = s_Characters[position].cursorPos.x;
            int line = GetLineOf(position, generator);
            if (line <= 0)
                return goToFirst ? 0 : position;
            int lineStart = s_Lines[line].startCharIdx - 1;
            for (int i = s_Lines[line - 1].startCharIdx; i < lineStart; i++)
            {
                if (s_Characters[i].cursorPos.x >= x)
                    return i;
            }
            return lineStart;
        }

        private int LineDownPosition(int position, bool goToLast)
        {
            TextGenerator generator = inputGenerator;
            if (position >= generator.characterCountVisible)
                return text.Length;
            generator.GetCharacters(s_Characters);
            generator.GetLines(s_Lines);
            float x = s_Characters[position].cursorPos.x;
            int line = GetLineOf(position, generator);
            if (line + 1 >= s_Lines.Count)
                return goToLast ? text.Length : position;
            int lineEnd = GetLineEnd(generator, line + 1);
            for (int i = s_Lines[line + 1].startCharIdx; i < lineEnd; i++)
            {
                if (s_Characters[i].cursorPos.x >= x)
                    return i;
            }
            return lineEnd;
        }
    }
}
