using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // One link of a chain of rect masks, from a mask up to its canvas: the masks below a mask
    // share the links above them, so a chain of n nested masks holds n links, not n(n+1)/2, and
    // each link's rectangle (its mask's, cut by those above it) is worked out once a clipping
    // pass, from the one above it.
    internal sealed class RectMaskLink
    {
        private readonly RectMask2D m_Mask;
        private readonly RectMaskLink m_Next;
        private int m_Pass;
        private Rect m_Rect;

        private static readonly List<RectMaskLink> s_Unknown = new List<RectMaskLink>();

        internal RectMaskLink(RectMask2D mask, RectMaskLink next)
        {
            m_Mask = mask;
            m_Next = next;
        }

        internal RectMaskLink next { get { return m_Next; } }

        // The common rectangle of the chain from this link up, in the canvas the chain ends at;
        // pass is the clipping pass whose rectangles may be reused, or 0. The links are taken from
        // the top down, so a long chain is not a deep recursion.
        internal Rect CommonRect(Canvas canvas, int pass)
        {
            if (pass != 0 && m_Pass == pass)
                return m_Rect;
            s_Unknown.Clear();
            for (RectMaskLink link = this; link != null && (pass == 0 || link.m_Pass != pass); link = link.m_Next)
                s_Unknown.Add(link);
            RectMaskLink top = s_Unknown[s_Unknown.Count - 1];
            bool topKnown = top.m_Next != null;
            Rect above = topKnown ? top.m_Next.m_Rect : new Rect();
            for (int i = s_Unknown.Count - 1; i >= 0; --i)
            {
                RectMaskLink link = s_Unknown[i];
                Rect own = link.m_Mask.CanvasRectInPass(canvas, pass);
                above = ClipRectMath.IntersectRects(own, i == s_Unknown.Count - 1 && !topKnown ? own : above);
                link.m_Rect = above;
                link.m_Pass = pass;
            }
            s_Unknown.Clear();
            return above;
        }
    }
}
