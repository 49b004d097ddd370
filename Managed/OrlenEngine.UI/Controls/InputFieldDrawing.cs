using System.Collections;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // What the field shows: the display string (composition, password mask, placeholder), the
    // slice of it that keeps the caret in view, and the caret and selection quads drawn by a
    // canvas object of the field's own beside the text.
    public partial class InputField
    {
        private const string kCaretObjectSuffix = " Input Caret";
        // Hide flags of the caret object: not saved, not shown in the hierarchy.
        private const int kCaretHideFlags = 52;

        private static readonly List<UICharInfo> s_Characters = new List<UICharInfo>();
        private static readonly List<UILineInfo> s_Lines = new List<UILineInfo>();

        protected Mesh mesh
        {
            get
            {
                if (m_CaretMesh == null)
                    m_CaretMesh = new Mesh();
                return m_CaretMesh;
            }
        }

        protected TextGenerator inputGenerator
        {
            get
            {
                if (m_InputGenerator == null)
                    m_InputGenerator = new TextGenerator();
                return m_InputGenerator;
            }
        }

        private bool selectionInDrawRange
        {
            get { return anchorIndex >= m_DrawStart && anchorIndex <= m_DrawEnd && focusIndex >= m_DrawStart && focusIndex <= m_DrawEnd; }
        }

        // Rebuilds the display string and the slice shown; guarded against the nested call the
        // text's own geometry-dirty listeners make.
        protected void RefreshLabel()
        {
            if (m_TextComponent == null || m_TextComponent.font == null || m_UpdatingLabel)
                return;
            m_UpdatingLabel = true;
            string content = text;
            string full = content;
            string composition = Input.compositionString;
            if (composition.Length > 0)
            {
                int at = Mathf.Min(m_AnchorPosition, content.Length);
                full = content.Substring(0, at) + composition + content.Substring(at);
            }
            string shown = m_InputType == InputMode.Password ? new string(m_AsteriskChar, full.Length) : full;
            bool empty = string.IsNullOrEmpty(full);
            if (m_Placeholder != null)
                m_Placeholder.enabled = empty;
            if (!m_IsFocused)
            {
                m_DrawStart = 0;
                m_DrawEnd = m_Text.Length;
            }
            if (!empty)
            {
                TextGenerationSettings settings = m_TextComponent.BuildGenerationSettings(m_TextComponent.rectTransform.rect.size);
                settings.generateOutOfBounds = true;
                inputGenerator.Populate(shown, settings);
                SetDrawRangeToContain(focusIndex);
                // The keyboard may have shortened the text below the range: the slice stays inside.
                int start = Mathf.Clamp(m_DrawStart, 0, shown.Length);
                int end = Mathf.Clamp(Mathf.Min(m_DrawEnd, shown.Length), start, shown.Length);
                shown = shown.Substring(start, end - start);
                SetCaretVisible();
            }
            m_TextComponent.text = shown;
            QueueCaretRebuild();
            m_UpdatingLabel = false;
        }

        protected void QueueCaretRebuild() { CanvasRebuildRegistry.QueueGraphicRebuild(this); }

        // The draw range --------------------------------------------------------------------------------

        private void SetDrawRangeToContain(int caret)
        {
            TextGenerator generator = inputGenerator;
            Vector2 extents = generator.rectExtents.size;
            generator.GetLines(s_Lines);
            generator.GetCharacters(s_Characters);
            if (multiLine)
            {
                int height = (int)extents.y;
                int caretLine = GetLineOf(caret, generator);
                if (m_DrawEnd <= caret)
                {
                    m_DrawEnd = GetLineEnd(generator, caretLine);
                    for (int i = caretLine; i >= 0 && i < s_Lines.Count; i--)
                    {
                        height -= s_Lines[i].height;
                        if (height < 0)
                            break;
                        m_DrawStart = GetLineStart(generator, i);
                    }
                    return;
                }
                if (m_DrawStart > caret)
                    m_DrawStart = GetLineStart(generator, caretLine);
                int startLine = GetLineOf(m_DrawStart, generator);
                int endLine = startLine;
                m_DrawEnd = GetLineEnd(generator, endLine);
                height -= s_Lines[endLine].height;
                while (true)
                {
                    if (endLine < s_Lines.Count - 1)
                    {
                        endLine++;
                        if (height < s_Lines[endLine].height)
                            break;
                        m_DrawEnd = GetLineEnd(generator, endLine);
                        height -= s_Lines[endLine].height;
                    }
                    else if (startLine > 0)
                    {
                        startLine--;
                        if (height < s_Lines[startLine].height)
                            break;
                        m_DrawStart = GetLineStart(generator, startLine);
                        height -= s_Lines[startLine].height;
                    }
                    else
                        break;
                }
                return;
            }

            int visible = generator.characterCountVisible;
            if (m_DrawEnd > visible)
                m_DrawEnd = visible;
            float width = 0.0f;
            if (caret > m_DrawEnd || (caret == m_DrawEnd && m_DrawStart > 0))
            {
                m_DrawEnd = caret;
                for (m_DrawStart = m_DrawEnd - 1; m_DrawStart >= 0; --m_DrawStart)
                {
                    if (width + s_Characters[m_DrawStart].charWidth > extents.x)
                        break;
                    width += s_Characters[m_DrawStart].charWidth;
                }
                ++m_DrawStart;
            }
            else
            {
                if (caret < m_DrawStart)
                    m_DrawStart = caret;
                m_DrawEnd = m_DrawStart;
            }
            while (m_DrawEnd < visible)
            {
                width += s_Characters[m_DrawEnd].charWidth;
                if (width > extents.x)
                    break;
                ++m_DrawEnd;
            }
        }

        // Lines of a generator ----------------------------------------------------------------------------

        private int GetLineOf(int index, TextGenerator generator)
        {
            if (!multiLine)
                return 0;
            generator.GetLines(s_Lines);
            for (int i = 0; i < s_Lines.Count - 1; i++)
            {
                if (s_Lines[i + 1].startCharIdx > index)
                    return i;
            }
            return Mathf.Max(s_Lines.Count - 1, 0);
        }

        private static int GetLineStart(TextGenerator generator, int line)
        {
            generator.GetLines(s_Lines);
            return s_Lines.Count == 0 ? 0 : s_Lines[Mathf.Clamp(line, 0, s_Lines.Count - 1)].startCharIdx;
        }

        private static int GetLineEnd(TextGenerator generator, int line)
        {
            generator.GetLines(s_Lines);
            line = Mathf.Max(line, 0);
            if (line + 1 < s_Lines.Count)
                return s_Lines[line + 1].startCharIdx;
            return generator.characterCountVisible;
        }

        private static float HeightOfLinesAbove(int endLine, TextGenerator generator)
        {
            generator.GetLines(s_Lines);
            float height = 0.0f;
            for (int i = 0; i < endLine && i < s_Lines.Count; i++)
                height += s_Lines[i].height;
            return height;
        }

        // Caret object and mesh -------------------------------------------------------------------------------

        public virtual void Rebuild(RebuildStage stage)
        {
            if (stage == RebuildStage.LateBeforeRender)
                UpdateCaretGeometry();
        }

        public virtual void OnLayoutRebuilt() { }
        public virtual void OnGraphicRebuilt() { }
        public bool IsElementDestroyed() { return this == null; }
        public Transform GetElementTransform() { return transform; }

        private void UpdateCaretGeometry()
        {
            // Where the on-screen keyboard shows its own input line, nothing is drawn over the field.
            if (!hideMobileInput)
                return;
            if (m_CaretRenderer == null && m_TextComponent != null)
            {
                GameObject caret = new GameObject(transform.name + kCaretObjectSuffix, typeof(RectTransform));
                caret.hideFlags = (HideFlags)kCaretHideFlags;
                caret.transform.SetParent(m_TextComponent.transform.parent);
                caret.transform.SetAsFirstSibling();
                caret.layer = gameObject.layer;
                m_CaretRect = caret.GetComponent<RectTransform>();
                m_CaretRenderer = caret.AddComponent<CanvasRenderer>();
                m_CaretRenderer.SetMaterial(Graphic.defaultGraphicMaterial, Texture2D.whiteTexture);
                caret.AddComponent<LayoutElement>().ignoreLayout = true;
                CopyTextPositioning();
            }
            if (m_CaretRenderer == null)
                return;
            FillCaretMesh(mesh);
            m_CaretRenderer.SetMesh(mesh);
        }

        // The caret object sits where the text does; written only when a value differs.
        private void CopyTextPositioning()
        {
            if (m_TextComponent == null || m_CaretRect == null)
                return;
            RectTransform source = m_TextComponent.rectTransform;
            if (m_CaretRect.localPosition != source.localPosition || m_CaretRect.localRotation != source.localRotation ||
                m_CaretRect.localScale != source.localScale || m_CaretRect.anchorMin != source.anchorMin || m_CaretRect.anchorMax != source.anchorMax ||
                m_CaretRect.anchoredPosition != source.anchoredPosition || m_CaretRect.sizeDelta != source.sizeDelta || m_CaretRect.pivot != source.pivot)
            {
                m_CaretRect.localPosition = source.localPosition;
                m_CaretRect.localRotation = source.localRotation;
                m_CaretRect.localScale = source.localScale;
                m_CaretRect.anchorMin = source.anchorMin;
                m_CaretRect.anchorMax = source.anchorMax;
                m_CaretRect.anchoredPosition = source.anchoredPosition;
                m_CaretRect.sizeDelta = source.sizeDelta;
                m_CaretRect.pivot = source.pivot;
            }
        }

        private void FillCaretMesh(Mesh target)
        {
            using (VertexHelper helper = new VertexHelper())
            {
                if (m_IsFocused)
                {
                    Rect rect = m_TextComponent.rectTransform.rect;
                    Vector2 extents = rect.size;
                    Vector2 pivot = Text.GetAnchorPivot(m_TextComponent.alignment);
                    Vector2 reference = new Vector2(Mathf.Lerp(rect.xMin, rect.xMax, pivot.x), Mathf.Lerp(rect.yMin, rect.yMax, pivot.y));
                    Vector2 offset = m_TextComponent.SnapPointToPixels(reference) - reference + Vector2.Scale(extents, pivot);
                    offset.x = offset.x - Mathf.Floor(0.5f + offset.x);
                    offset.y = offset.y - Mathf.Floor(0.5f + offset.y);
                    if (hasSelection)
                        GenerateSelection(helper, offset);
                    else
                        GenerateCaret(helper, offset);
                }
                helper.WriteToMesh(target);
            }
        }

        private void CreateCaretVerts()
        {
            m_CaretVerts = new UIVertex[4];
            for (int i = 0; i < m_CaretVerts.Length; i++)
            {
                m_CaretVerts[i] = UIVertex.simpleVert;
                m_CaretVerts[i].color = m_TextComponent.color;
                m_CaretVerts[i].uv0 = Vector2.zero;
            }
        }

        private float BestFitHeight(TextGenerator generator)
        {
            return m_TextComponent.bestFit ? generator.fontSizeUsedForBestFit / m_TextComponent.pixelsPerUnit : m_TextComponent.fontSize;
        }

        // A one-unit-wide quad at the caret's character, as tall as the font.
        private void GenerateCaret(VertexHelper helper, Vector2 offset)
        {
            if (!m_CaretVisible)
                return;
            if (m_CaretVerts == null)
                CreateCaretVerts();
            int position = Mathf.Max(0, anchorIndex - m_DrawStart);
            TextGenerator generator = m_TextComponent.cachedGenerator;
            if (generator == null)
                return;
            float pixelsPerUnit = m_TextComponent.pixelsPerUnit;
            float height = BestFitHeight(generator);
            Rect rect = m_TextComponent.rectTransform.rect;
            float x = 0.0f;
            generator.GetCharacters(s_Characters);
            if ((position <= generator.characterCountVisible || position == 0) && position < s_Characters.Count)
                x = s_Characters[position].cursorPos.x;
            x = Mathf.Min(x / pixelsPerUnit, rect.xMax);
            float top = rect.yMax - HeightOfLinesAbove(GetLineOf(position, generator), generator) / pixelsPerUnit;
            m_CaretVerts[0].position = new Vector3(x, top - height, 0);
            m_CaretVerts[1].position = new Vector3(x + 1, top - height, 0);
            m_CaretVerts[2].position = new Vector3(x + 1, top, 0);
            m_CaretVerts[3].position = new Vector3(x, top, 0);
            if (offset != Vector2.zero)
            {
                for (int i = 0; i < m_CaretVerts.Length; i++)
                {
                    UIVertex vertex = m_CaretVerts[i];
                    vertex.position.x += offset.x;
                    vertex.position.y += offset.y;
                    m_CaretVerts[i] = vertex;
                }
            }
            helper.AddQuad(m_CaretVerts);
            Input.compositionCursorPos = new Vector2(x, Screen.height - top);
        }

        // One quad per line the selection covers.
        private void GenerateSelection(VertexHelper helper, Vector2 offset)
        {
            int anchor = Mathf.Max(0, anchorIndex - m_DrawStart);
            int focus = Mathf.Max(0, focusIndex - m_DrawStart);
            int startChar = Mathf.Min(anchor, focus);
            int endChar = Mathf.Max(anchor, focus) - 1;
            TextGenerator generator = m_TextComponent.cachedGenerator;
            float pixelsPerUnit = m_TextComponent.pixelsPerUnit;
            int line = GetLineOf(startChar, generator);
            float height = BestFitHeight(generator);
            TextGenerator full = inputGenerator;
            full.GetLines(s_Lines);
            if (s_Lines.Count > 0)
                height = s_Lines[0].height;
            if (m_TextComponent.bestFit)
                height = full.fontSizeUsedForBestFit;
            int lineEnd = GetLineEnd(generator, line);
            UIVertex vertex = UIVertex.simpleVert;
            vertex.uv0 = Vector2.zero;
            vertex.color = m_SelectionColor;
            Rect rect = m_TextComponent.rectTransform.rect;
            generator.GetCharacters(s_Characters);
            int visible = generator.characterCountVisible;
            for (int c = startChar; c <= endChar && c < visible; c++)
            {
                if (c + 1 != lineEnd && c != endChar)
                    continue;
                float x0 = s_Characters[startChar].cursorPos.x / pixelsPerUnit;
                float top = rect.yMax - HeightOfLinesAbove(line, generator) / pixelsPerUnit;
                float x1 = (s_Characters[c].cursorPos.x + s_Characters[c].charWidth) / pixelsPerUnit;
                float bottom = top - height / pixelsPerUnit;
                if (x1 > rect.xMax || x1 < rect.xMin)
                    x1 = rect.xMax;
                int first = helper.currentVertCount;
                foreach (Vector2 corner in new[] { new Vector2(x0, bottom), new Vector2(x1, bottom), new Vector2(x1, top), new Vector2(x0, top) })
                {
                    vertex.position = new Vector3(corner.x + offset.x, corner.y + offset.y, 0.0f);
                    helper.AddVertex(vertex);
                }
                helper.AddTriangle(first, first + 1, first + 2);
                helper.AddTriangle(first + 2, first + 3, first);
                startChar = c + 1;
                line++;
                lineEnd = GetLineEnd(generator, line);
            }
        }

        // Blink -------------------------------------------------------------------------------------------

        private void SetCaretVisible()
        {
            if (!m_IsFocused)
                return;
            m_CaretVisible = true;
            m_BlinkStartTime = Time.unscaledTime;
            SetCaretActive();
        }

        private void SetCaretActive()
        {
            if (!m_IsFocused)
                return;
            if (m_CaretBlinkRate > 0.0f)
            {
                if (m_BlinkCoroutine == null)
                    m_BlinkCoroutine = StartCoroutine(CaretBlink());
            }
            else
                m_CaretVisible = true;
        }

        // Visible in the first half of each period since the last SetCaretVisible.
        private IEnumerator CaretBlink()
        {
            m_CaretVisible = true;
            yield return null;
            while (m_IsFocused && m_CaretBlinkRate > 0)
            {
                float period = 1.0f / m_CaretBlinkRate;
                bool visible = (Time.unscaledTime - m_BlinkStartTime) % period < period / 2;
                if (m_CaretVisible != visible)
                {
                    m_CaretVisible = visible;
                    UpdateCaretGeometry();
                }
                yield return null;
            }
            m_BlinkCoroutine = null;
        }

        // Pointer mapping ---------------------------------------------------------------------------------

        protected Vector2 ScreenToTextLocal(Vector2 screen)
        {
            Canvas canvas = m_TextComponent.canvas;
            if (canvas == null)
                return screen;
            Vector3 local = Vector3.zero;
            if (canvas.renderMode == RenderMode.ScreenSpaceOverlay)
                local = m_TextComponent.transform.InverseTransformPoint(screen);
            else if (canvas.worldCamera != null)
            {
                Ray ray = canvas.worldCamera.ScreenPointToRay(screen);
                Plane plane = new Plane(m_TextComponent.transform.forward, m_TextComponent.transform.position);
                float distance;
                plane.Raycast(ray, out distance);
                local = m_TextComponent.transform.InverseTransformPoint(ray.GetPoint(distance));
            }
            return new Vector2(local.x, local.y);
        }

        private int LineFromPosition(Vector2 position, TextGenerator generator)
        {
            if (!multiLine)
                return 0;
            float top = m_TextComponent.rectTransform.rect.yMax;
            if (position.y > top)
                return -1;
            generator.GetLines(s_Lines);
            for (int i = 0; i < s_Lines.Count; i++)
            {
                float height = s_Lines[i].height / m_TextComponent.pixelsPerUnit;
                if (position.y <= top && position.y > top - height)
                    return i;
                top -= height;
            }
            return s_Lines.Count;
        }

        // The character whose left half holds the point, in the shown slice.
        protected int CharacterIndexAt(Vector2 position)
        {
            TextGenerator generator = m_TextComponent.cachedGenerator;
            if (generator.lineCount == 0)
                return 0;
            int line = LineFromPosition(position, generator);
            if (line < 0)
                return 0;
            if (line >= generator.lineCount)
                return generator.characterCountVisible;
            int start = GetLineStart(generator, line);
            int end = GetLineEnd(generator, line);
            generator.GetCharacters(s_Characters);
            float pixelsPerUnit = m_TextComponent.pixelsPerUnit;
            for (int i = start; i < end && i < generator.characterCountVisible; i++)
            {
                float x = s_Characters[i].cursorPos.x / pixelsPerUnit;
                float width = s_Characters[i].charWidth / pixelsPerUnit;
                if (position.x - x < x + width - position.x)
                    return i;
            }
            return end;
        }
    }
}
