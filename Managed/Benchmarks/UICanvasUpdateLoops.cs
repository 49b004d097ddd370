using OrlenEngine;
using OrlenEngine.UI;

namespace OrlenBenchmarks
{
    // A frame's canvas update with 1,000 dirty images and 200 dirty texts, and the rebuild of one
    // horizontal layout group of 1,000 children; each is measured against the 33.3 ms a frame
    // has at 30 frames a second.
    public static class UICanvasUpdateLoops
    {
        public const int kImages = 1000;
        public const int kTexts = 200;
        public const int kLayoutChildren = 1000;
        private static Image[] s_Images;
        private static Text[] s_Texts;
        private static RectTransform s_Row;

        private static RectTransform Rect(string name, Transform parent, Vector2 size)
        {
            GameObject made = new GameObject(name, typeof(RectTransform));
            if (parent != null)
                made.transform.SetParent(parent, false);
            RectTransform rect = made.GetComponent<RectTransform>();
            rect.sizeDelta = size;
            return rect;
        }

        // Answers the glyph vertices the texts drew after one warm update (0 when the font gave
        // none) and the children the row placed.
        public static int SetUp(Font font)
        {
            GameObject canvasObject = Rect("Canvas", null, new Vector2(1280, 720)).gameObject;
            Canvas canvas = canvasObject.AddComponent<Canvas>();
            canvas.renderMode = RenderMode.WorldSpace;
            s_Images = new Image[kImages];
            for (int i = 0; i < kImages; i++)
                s_Images[i] = Rect("Image", canvas.transform, new Vector2(20, 20)).gameObject.AddComponent<Image>();
            s_Texts = new Text[kTexts];
            for (int i = 0; i < kTexts; i++)
            {
                Text text = Rect("Text", canvas.transform, new Vector2(160, 30)).gameObject.AddComponent<Text>();
                text.font = font;
                text.text = "Label " + i;
                s_Texts[i] = text;
            }
            UpdateDirtyCanvas(1);

            s_Row = Rect("Row", null, new Vector2(4000, 40));
            s_Row.gameObject.AddComponent<HorizontalLayoutGroup>();
            for (int i = 0; i < kLayoutChildren; i++)
            {
                LayoutElement element = Rect("Cell", s_Row, Vector2.zero).gameObject.AddComponent<LayoutElement>();
                element.minWidth = 2;
                element.preferredWidth = 3;
            }
            RebuildLayout(1);
            int placed = 0;
            for (int i = 0; i < kLayoutChildren; i++)
                placed += ((RectTransform)s_Row.GetChild(i)).rect.width > 3 ? 1 : 0;
            return s_Texts[0].cachedGenerator.vertexCount > 4 ? placed : 0;
        }

        public static void UpdateDirtyCanvas(int steps)
        {
            for (int step = 0; step < steps; step++)
            {
                for (int i = 0; i < kImages; i++)
                    s_Images[i].MarkGeometryDirty();
                for (int i = 0; i < kTexts; i++)
                    s_Texts[i].MarkGeometryDirty();
                Canvas.ForceUpdateCanvases();
            }
        }

        public static void RebuildLayout(int steps)
        {
            for (int step = 0; step < steps; step++)
                LayoutRootRebuild.RebuildLayoutNow(s_Row);
        }
    }
}
