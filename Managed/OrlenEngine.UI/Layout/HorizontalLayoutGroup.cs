namespace OrlenEngine.UI
{
    // Children side by side from the left.
    [ComponentMenu("Layout/Horizontal Layout Group", 150)]
    public class HorizontalLayoutGroup : LinearLayoutGroup
    {
        protected HorizontalLayoutGroup() { }

        public override void ComputeHorizontalSizes()
        {
            base.ComputeHorizontalSizes();
            ComputeAlongAxis(0, false);
        }

        public override void ComputeVerticalSizes() { ComputeAlongAxis(1, false); }
        public override void ApplyHorizontalLayout() { PlaceChildrenAlongAxis(0, false); }
        public override void ApplyVerticalLayout() { PlaceChildrenAlongAxis(1, false); }
    }
}
