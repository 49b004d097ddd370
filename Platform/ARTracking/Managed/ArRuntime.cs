using OrlenEngine;

namespace ArKit
{
    // The kit's global tests and its manager's view of the scene.
    public static class ArRuntime
    {
        // True on the device; in the editor it follows the kit's configuration, which enables it.
        public static bool IsEnabled { get { return true; } }

        // True when running in the editor.
        public static bool IsPlayMode { get { return Application.isEditor; } }

        // The stored surface orientation, for the kit's later use.
        public static int SurfaceOrientation { get; set; }

        // The component whose game object holds the AR cameras: the scene's main AR behaviour.
        public static ArBehaviourBase ArCamera { get { return ArBehaviourBase.Current; } }
    }
}
