using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // A 2D image cut out of a texture: its rectangle in pixels, the pixels per world unit, the
    // texture (or atlas page) that holds it and the nine-slice border.
    public sealed class Sprite : Object
    {
        public Rect rect
        {
            get
            {
                Rect value;
                INTERNAL_get_rect(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_rect(out Rect value);

        public extern float pixelsPerUnit
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern Texture2D texture
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // The rectangle inside texture; a tightly packed sprite has none and raises OrlenException.
        public Rect textureRect
        {
            get
            {
                Rect value;
                INTERNAL_get_textureRect(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_textureRect(out Rect value);

        // Left, bottom, right, top, in pixels.
        public Vector4 border
        {
            get
            {
                Vector4 value;
                INTERNAL_get_border(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_border(out Vector4 value);
    }
}

namespace OrlenEngine.Sprites
{
    // What the UI image code reads of a sprite: texture coordinates, margins and the least size.
    public sealed class DataUtility
    {
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Vector4 GetInnerUV(Sprite sprite);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Vector4 GetOuterUV(Sprite sprite);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Vector4 GetPadding(Sprite sprite);

        public static Vector2 GetMinSize(Sprite sprite)
        {
            Vector2 value;
            Internal_GetMinSize(sprite, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_GetMinSize(Sprite sprite, out Vector2 value);
    }
}
