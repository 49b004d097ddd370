namespace OrlenEngine
{
    // A component that decides whether a pointer at a screen point may hit the UI element it sits
    // on or above: masks and canvas groups answer it.
    public interface IRaycastFilter
    {
        bool AcceptsRaycastAt(Vector2 sp, Camera eventCamera);
    }
}
