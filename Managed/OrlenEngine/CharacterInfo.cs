// The font fills the vertical offset natively.
#pragma warning disable 0649

using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // One character's glyph as the font reports it: its texture coordinates, its placement
    // relative to the pen position and its advance. The integer metrics truncate toward zero.
    [StructLayout(LayoutKind.Sequential)]
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        public int size;
        public int style;
        // The glyph is stored rotated in the texture.
        public bool flipped;
        // Added to the vertical metrics.
        private int ascent;

        public int advance
        {
            get { return (int)width; }
            set { width = value; }
        }

        public int glyphWidth
        {
            get { return (int)vert.width; }
            set { vert.width = value; }
        }

        // The placement's height is negative (downwards); its bottom edge stays where it is.
        public int glyphHeight
        {
            get { return (int)(-vert.height); }
            set
            {
                float bottom = vert.y + vert.height;
                vert.height = -value;
                vert.y = bottom - vert.height;
            }
        }

        public int bearing
        {
            get { return (int)vert.x; }
            set { vert.x = value; }
        }

        public int minX
        {
            get { return (int)vert.x; }
            set
            {
                float right = vert.x + vert.width;
                vert.x = value;
                vert.width = right - vert.x;
            }
        }

        public int maxX
        {
            get { return (int)(vert.x + vert.width); }
            set { vert.width = value - vert.x; }
        }

        public int minY
        {
            get { return (int)(vert.y + vert.height + ascent); }
            set { vert.height = value - ascent - vert.y; }
        }

        public int maxY
        {
            get { return (int)(vert.y + ascent); }
            set
            {
                float bottom = vert.y + vert.height;
                vert.y = value - ascent;
                vert.height = bottom - vert.y;
            }
        }

        public Vector2 uvBottomLeft
        {
            get { return new Vector2(uv.x, uv.y); }
            set { SetUVCorner(value, false, false); }
        }

        public Vector2 uvBottomRight
        {
            get { return flipped ? new Vector2(uv.x, uv.y + uv.height) : new Vector2(uv.x + uv.width, uv.y); }
            set
            {
                if (flipped)
                    SetUVCorner(value, false, true);
                else
                    SetUVCorner(value, true, false);
            }
        }

        public Vector2 uvTopRight
        {
            get { return new Vector2(uv.x + uv.width, uv.y + uv.height); }
            set { SetUVCorner(value, true, true); }
        }

        public Vector2 uvTopLeft
        {
            get { return flipped ? new Vector2(uv.x + uv.width, uv.y) : new Vector2(uv.x, uv.y + uv.height); }
            set
            {
                if (flipped)
                    SetUVCorner(value, true, false);
                else
                    SetUVCorner(value, false, true);
            }
        }

        // Moves the corner on the right (or left) and top (or bottom) edge to the point, keeping
        // the opposite edges.
        private void SetUVCorner(Vector2 point, bool rightEdge, bool topEdge)
        {
            if (rightEdge)
            {
                uv.width = point.x - uv.x;
            }
            else
            {
                float right = uv.x + uv.width;
                uv.x = point.x;
                uv.width = right - point.x;
            }
            if (topEdge)
            {
                uv.height = point.y - uv.y;
            }
            else
            {
                float top = uv.y + uv.height;
                uv.y = point.y;
                uv.height = top - point.y;
            }
        }
    }
}
