using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // A flat screen-space element a camera's GUI layer draws and hit-tests.
    public class GUIElement : Behaviour
    {
    }

    // The camera component that draws the GUI elements and answers which one lies under a point.
    public sealed class GUILayer : Behaviour
    {
        // The element under a screen point (z is ignored), or null.
        public GUIElement HitTest(Vector3 screenPosition) { return INTERNAL_CALL_HitTest(this, ref screenPosition); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
