// Case table of the managed Canvas, run by the UI tests: the engine raises the class-wide
// will-render event through "SendWillRenderCanvases" once a frame; each case returns its failed
// cases, one a line, so an empty text means every case held.
using OrlenEngine;

namespace OrlenTests.UI
{
    public static class CanvasCases
    {
        static int s_WillRenderCalls;

        static void CountWillRender()
        {
            s_WillRenderCalls++;
        }

        public static string Subscribe()
        {
            s_WillRenderCalls = 0;
            Canvas.willRenderCanvases += CountWillRender;
            return "";
        }

        // After the engine's will-render step ran twice: two notices, and ForceUpdateCanvases a third.
        public static string CountAndUnsubscribe()
        {
            string failures = "";
            if (s_WillRenderCalls != 2)
                failures += "frames raised the event " + s_WillRenderCalls + " times\n";
            Canvas.ForceUpdateCanvases();
            if (s_WillRenderCalls != 3)
                failures += "ForceUpdateCanvases did not raise the event\n";
            Canvas.willRenderCanvases -= CountWillRender;
            Canvas.ForceUpdateCanvases();
            if (s_WillRenderCalls != 3)
                failures += "an unsubscribed handler still ran\n";
            return failures;
        }
    }
}
