namespace OrlenEngine.UI
{
    // Reports sizes for its own rect transform; a negative size means "no value".
    public interface ILayoutSizeSource
    {
        void ComputeHorizontalSizes();
        void ComputeVerticalSizes();
        float minWidth { get; }
        float preferredWidth { get; }
        float flexibleWidth { get; }
        float minHeight { get; }
        float preferredHeight { get; }
        float flexibleHeight { get; }
        int layoutPriority { get; }
    }

    // Sets the size and position of rect transforms from the reported sizes; all horizontal
    // values of a hierarchy are applied before any vertical one.
    public interface ILayoutDriver
    {
        void ApplyHorizontalLayout();
        void ApplyVerticalLayout();
    }

    // Drives its own rect transform: applied before the other drivers of its object.
    public interface ILayoutSelfDriver : ILayoutDriver
    {
    }

    // Drives its children: an active one on a parent makes the parent part of the child's layout.
    public interface ILayoutGroupDriver : ILayoutDriver
    {
    }

    public interface ILayoutExclusion
    {
        bool ignoreLayout { get; }
    }
}
