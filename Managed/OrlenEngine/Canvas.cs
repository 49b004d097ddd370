namespace OrlenEngine
{
    // The component at the root of a piece of UI. Its state lives in the engine; the managed side
    // holds only the class-wide will-render event, raised by the engine once a frame before it
    // batches the canvases.
    public sealed class Canvas : Behaviour
    {
        public delegate void WillRenderCanvases();

        public static event WillRenderCanvases willRenderCanvases;

        // Called by the engine by name once a frame, before the batches of every root canvas.
        static void SendWillRenderCanvases()
        {
            WillRenderCanvases handlers = willRenderCanvases;
            if (handlers != null)
                handlers();
        }

        public static void ForceUpdateCanvases()
        {
            SendWillRenderCanvases();
        }
    }
}
