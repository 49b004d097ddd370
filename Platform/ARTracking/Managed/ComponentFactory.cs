using System;
using OrlenEngine;

namespace ArKit
{
    // Marks the method that installs the scene's behaviour-component factory.
    [AttributeUsage(AttributeTargets.Method)]
    public class FactorySetterAttribute : Attribute
    {
    }

    // How the kit adds its behaviours to game objects.
    public interface IBehaviourComponentFactory
    {
        ImageTargetBehaviour AddImageTargetBehaviour(GameObject gameObject);
        ReconstructionBehaviour AddReconstructionBehaviour(GameObject gameObject);
        PropBehaviour AddPropBehaviour(GameObject gameObject);
        SurfaceBehaviour AddSurfaceBehaviour(GameObject gameObject);
    }

    public static class BehaviourComponentFactory
    {
        static IBehaviourComponentFactory s_Instance;

        // Until a scene installs its own, the kit adds nothing.
        public static IBehaviourComponentFactory Instance
        {
            get { return s_Instance ?? (s_Instance = new NullBehaviourComponentFactory()); }
            set { s_Instance = value; }
        }
    }

    public class NullBehaviourComponentFactory : IBehaviourComponentFactory
    {
        public ImageTargetBehaviour AddImageTargetBehaviour(GameObject gameObject) { return null; }
        public ReconstructionBehaviour AddReconstructionBehaviour(GameObject gameObject) { return null; }
        public PropBehaviour AddPropBehaviour(GameObject gameObject) { return null; }
        public SurfaceBehaviour AddSurfaceBehaviour(GameObject gameObject) { return null; }
    }
}
