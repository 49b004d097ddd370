namespace OrlenEngine.UI
{
    // Children one below the other from the top.
    [ComponentMenu("Layout/Vertical Layout Group", 151)]
    public class VerticalLayoutGroup : LinearLayoutGroup
    {
        protected VerticalLayoutGroup() { }

        public override void ComputeHorizontalSizes()
        {
            base.ComputeHorizontalSizes();
            ComputeAlongAxis(0, true);
        }

        public override void ComputeVerticalSizes() { ComputeAlongAxis(1, true); }
        public override void ApplyHorizontalLayout() { PlaceChildrenAlongAxis(0, true); }
        public override void ApplyVerticalLayout() { PlaceChildrenAlongAxis(1, true); }
    }
}
