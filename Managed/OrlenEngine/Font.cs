using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // A font asset: its glyphs live in a texture that a dynamic font fills on request from the
    // operating system's fonts named by it.
    public sealed class Font : Object
    {
        public delegate void TextureRebuildCallback();

        // Every font whose texture was rebuilt, before that font's own callback.
        public static event Action<Font> textureRebuilt;

        private event TextureRebuildCallback m_TextureRebuildCallback;

        public Font() { Internal_CreateFont(this, null); }

        public Font(string name) { Internal_CreateFont(this, name); }

        private Font(string[] names, int size) { Internal_CreateDynamicFont(this, names, size); }

        public static Font CreateDynamicFontFromOSFont(string fontname, int size)
        {
            return new Font(new string[] { fontname }, size);
        }

        public static Font CreateDynamicFontFromOSFont(string[] fontnames, int size) { return new Font(fontnames, size); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern string[] GetOSInstalledFontNames();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateFont(Font font, string name);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateDynamicFont(Font font, string[] names, int size);

        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern bool HasCharacter(char c);

        public extern string[] fontNames
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern CharacterInfo[] characterInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void RequestCharactersInTexture(string characters, int size, FontStyle style);

        public void RequestCharactersInTexture(string characters, int size)
        {
            RequestCharactersInTexture(characters, size, FontStyle.Normal);
        }

        public void RequestCharactersInTexture(string characters) { RequestCharactersInTexture(characters, 0, FontStyle.Normal); }

        // Called by the engine by name after the font's texture was rebuilt.
        private static void InvokeTextureRebuilt_Internal(Font font)
        {
            Action<Font> handlers = textureRebuilt;
            if (handlers != null)
                handlers(font);
            if (font.m_TextureRebuildCallback != null)
                font.m_TextureRebuildCallback();
        }

        public TextureRebuildCallback textureRebuildCallback
        {
            get { return m_TextureRebuildCallback; }
            set { m_TextureRebuildCallback = value; }
        }

        // Four vertices per character, and four to spare.
        public static int GetMaxVertsForString(string str) { return str.Length * 4 + 4; }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, FontStyle style);

        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
        {
            return GetCharacterInfo(ch, out info, size, FontStyle.Normal);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info) { return GetCharacterInfo(ch, out info, 0, FontStyle.Normal); }

        public extern bool dynamic
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern int ascent
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern int lineHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern int fontSize
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
