namespace OrlenEngine.UI
{
    // What sliders and scrollbars share of their axis: moves along it step the value while no
    // neighbour lies that way, moves across it navigate; a new direction can turn their layouts.
    internal static class AxisNavigation
    {
        // +1 or -1 to step the value for the move, 0 to navigate instead. axis 0 is horizontal.
        public static int StepSign(Selectable control, MoveDirection move, int axis, bool reversed)
        {
            switch (move)
            {
                case MoveDirection.Left:
                    return axis == 0 && control.FindNeighbourLeft() == null ? (reversed ? 1 : -1) : 0;
                case MoveDirection.Right:
                    return axis == 0 && control.FindNeighbourRight() == null ? (reversed ? -1 : 1) : 0;
                case MoveDirection.Up:
                    return axis == 1 && control.FindNeighbourUp() == null ? (reversed ? -1 : 1) : 0;
                case MoveDirection.Down:
                    return axis == 1 && control.FindNeighbourDown() == null ? (reversed ? 1 : -1) : 0;
            }
            return 0;
        }

        // A direction change with its rect layouts: the x and y layouts swap when the axis changed,
        // and mirror along the new axis when the reversal changed (children too, positions kept).
        public static void FlipLayouts(RectTransform rect, int oldAxis, bool oldReversed, int newAxis, bool newReversed)
        {
            if (newAxis != oldAxis)
                RectTransformUtility.FlipLayoutAxes(rect, true, true);
            if (newReversed != oldReversed)
                RectTransformUtility.FlipLayoutOnAxis(rect, newAxis, true, true);
        }

        // With automatic navigation the finders along the control's own axis find nothing, so that
        // moves along it change the value.
        public static bool AlongOwnAxis(Selectable control, int axis, int findAxis)
        {
            return control.navigation.mode == NavigationMode.Automatic && axis == findAxis;
        }
    }
}
