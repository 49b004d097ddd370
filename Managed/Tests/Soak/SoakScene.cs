using OrlenEngine;

namespace Soak
{
    // What a soak takes from the scene it plays in: a component of a named game object, or a
    // complaint that starts with the soak's name ("<soak>: the scene has no <object>") and null.
    public static class SoakScene
    {
        public static T Find<T>(SoakBehaviour soak, string objectName) where T : Component
        {
            GameObject found = GameObject.Find(objectName);
            T component = found != null ? found.GetComponent<T>() : null;
            if (component == null)
                Debug.LogError(soak.GetType().Name + ": the scene has no " + objectName + " with a " + typeof(T).Name);
            return component;
        }
    }
}
