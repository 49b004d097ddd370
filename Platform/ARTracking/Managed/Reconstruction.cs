using System;
using System.Collections.Generic;
using OrlenEngine;

namespace ArKit
{
    // What a reconstruction finds in the scene.
    public class Prop
    {
        public int id;
    }

    public class Surface
    {
        public int id;
    }

    // Behaviours bound to props and surfaces, made from the scene's templates.
    public class PropBehaviour : MonoBehaviour
    {
        public Prop prop;
    }

    public class SurfaceBehaviour : MonoBehaviour
    {
        public Surface surface;
    }

    // The kit's reconstruction of the surroundings: it reports each new prop and surface to its
    // callbacks and binds behaviours to them. This kit reconstructs nothing by itself; what a
    // program reports through ReportPropCreated and ReportSurfaceCreated goes the same way.
    public class ReconstructionBehaviour : MonoBehaviour
    {
        readonly List<Action<Prop>> m_PropCreated = new List<Action<Prop>>();
        readonly List<Action<Surface>> m_SurfaceCreated = new List<Action<Surface>>();
        readonly Dictionary<Prop, PropBehaviour> m_Props = new Dictionary<Prop, PropBehaviour>();
        readonly Dictionary<Surface, SurfaceBehaviour> m_Surfaces = new Dictionary<Surface, SurfaceBehaviour>();

        public void RegisterPropCreatedCallback(Action<Prop> callback) { m_PropCreated.Add(callback); }
        public bool UnregisterPropCreatedCallback(Action<Prop> callback) { return m_PropCreated.Remove(callback); }
        public void RegisterSurfaceCreatedCallback(Action<Surface> callback) { m_SurfaceCreated.Add(callback); }
        public bool UnregisterSurfaceCreatedCallback(Action<Surface> callback) { return m_SurfaceCreated.Remove(callback); }

        public void ReportPropCreated(Prop prop)
        {
            foreach (Action<Prop> callback in m_PropCreated.ToArray())
                callback(prop);
        }

        public void ReportSurfaceCreated(Surface surface)
        {
            foreach (Action<Surface> callback in m_SurfaceCreated.ToArray())
                callback(surface);
        }

        // A behaviour cloned from the template, bound to the prop; none without a template.
        public PropBehaviour AssociateProp(PropBehaviour template, Prop prop)
        {
            if (template == null || prop == null)
                return null;
            PropBehaviour made = ((GameObject)Instantiate(template.gameObject)).GetComponent<PropBehaviour>();
            made.prop = prop;
            m_Props[prop] = made;
            return made;
        }

        public SurfaceBehaviour AssociateSurface(SurfaceBehaviour template, Surface surface)
        {
            if (template == null || surface == null)
                return null;
            SurfaceBehaviour made = ((GameObject)Instantiate(template.gameObject)).GetComponent<SurfaceBehaviour>();
            made.surface = surface;
            m_Surfaces[surface] = made;
            return made;
        }

        public PropBehaviour GetPropBehaviour(Prop prop)
        {
            PropBehaviour found;
            return m_Props.TryGetValue(prop, out found) ? found : null;
        }

        public SurfaceBehaviour GetSurfaceBehaviour(Surface surface)
        {
            SurfaceBehaviour found;
            return m_Surfaces.TryGetValue(surface, out found) ? found : null;
        }
    }
}
