using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The texts of each font, told when their font's glyph texture was rebuilt (a dynamic font
    // re-packs it when new characters are asked for), so they regenerate with the new glyph
    // coordinates.
    public static class FontTextureWatcher
    {
        private static readonly Dictionary<Font, List<Text>> s_TextsByFont = new Dictionary<Font, List<Text>>();
        private static readonly System.Action<Font> s_OnFontTextureRebuilt = OnFontTextureRebuilt;

        public static void TrackText(Text text)
        {
            if (text == null || text.font == null)
                return;
            Font font = text.font;
            List<Text> texts;
            if (!s_TextsByFont.TryGetValue(font, out texts))
            {
                // One subscription while any font is watched: a rebuild tells each text once.
                if (s_TextsByFont.Count == 0)
                    Font.textureRebuilt += s_OnFontTextureRebuilt;
                texts = new List<Text>();
                s_TextsByFont.Add(font, texts);
            }
            if (!texts.Contains(text))
                texts.Add(text);
        }

        // A destroyed text is still removed: it asks for that itself when it is told of a rebuild.
        public static void UntrackText(Text text)
        {
            if (ReferenceEquals(text, null) || text.font == null)
                return;
            Font font = text.font;
            List<Text> texts;
            if (!s_TextsByFont.TryGetValue(font, out texts))
                return;
            texts.Remove(text);
            if (texts.Count > 0)
                return;
            s_TextsByFont.Remove(font);
            if (s_TextsByFont.Count == 0)
                Font.textureRebuilt -= s_OnFontTextureRebuilt;
        }

        // The count is read again at every step: a text may leave the list while it is told.
        public static void OnFontTextureRebuilt(Font font)
        {
            List<Text> texts;
            if (!s_TextsByFont.TryGetValue(font, out texts))
                return;
            for (int i = 0; i < texts.Count; i++)
                texts[i].OnFontTextureRebuilt();
        }

        public static int TrackedFontCount { get { return s_TextsByFont.Count; } }
    }
}
