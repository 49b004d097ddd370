namespace OrlenEngine.UI
{
    // A graphic whose stencil depth a mask above it changes.
    public interface IStencilMaskable
    {
        void RefreshStencil();
    }

    // What a rectangular mask clips.
    public interface IRectClippable
    {
        void RefreshClipParent();
        RectTransform GetRectTransform();
        void CullAgainst(Rect clipRect, bool validRect);
        void ApplyClipRect(Rect clipRect, bool validRect);
    }

    // What the clipper registry runs once per canvas update.
    public interface IRectClipper
    {
        void ApplyClipping();
    }

    public enum StencilOperation
    {
        Keep = 0,
        Zero = 1,
        Replace = 2,
    }

    public enum CompareFunction
    {
        Equal = 3,
        Always = 8,
    }

    public static class ColorWriteMask
    {
        public const int All = 15;
        public const int None = 0;
    }
}
