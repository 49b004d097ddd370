using OrlenEngine;

namespace ArKit
{
    // What the kit calls on the platform's player from its start-up and each frame.
    public interface IPlatformPlayer
    {
        void InitializeOrientation();
        void ReinitializeSurface();
        void Update();
    }

    // The kit's player for the remaining platforms: the renderer set up, nothing else.
    public class NullPlatformPlayer : IPlatformPlayer
    {
        public void InitializeOrientation() { }
        public void ReinitializeSurface() { GL.IssuePluginEvent(RenderEvents.SetupRenderer); }
        public void Update() { }
    }

    // The kit's player for the editor: it follows the screen's orientation at once.
    public class PlayModePlatformPlayer : IPlatformPlayer
    {
        public void InitializeOrientation() { ArRuntime.SurfaceOrientation = (int)Screen.orientation; }
        public void ReinitializeSurface() { GL.IssuePluginEvent(RenderEvents.SetupRenderer); }
        public void Update()
        {
            int orientation = (int)Screen.orientation;
            if (orientation != ArRuntime.SurfaceOrientation)
                ArRuntime.SurfaceOrientation = orientation;
        }
    }
}
