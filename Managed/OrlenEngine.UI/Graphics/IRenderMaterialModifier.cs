namespace OrlenEngine.UI
{
    // A component that swaps the material a graphic on its object draws with (masks do).
    public interface IRenderMaterialModifier
    {
        Material ModifyRenderMaterial(Material baseMaterial);
    }
}
