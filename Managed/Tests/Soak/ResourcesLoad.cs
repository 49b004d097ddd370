using System.Collections;
using OrlenEngine;

namespace Soak
{
    // The soak's resource (a cube of its own mesh, material and texture) loaded by its path, a copy
    // of it drawn for two frames and destroyed, then the assets nothing uses any more unloaded, the
    // resource with them.
    public class ResourcesLoad : SoakBehaviour
    {
        public const string ResourcePath = "Soak/Cube";

        protected override IEnumerator Repetition(int index)
        {
            GameObject resource = Resources.Load<GameObject>(ResourcePath);
            if (resource == null)
            {
                Debug.LogError("ResourcesLoad: the app has no resource " + ResourcePath);
                yield break;
            }
            GameObject copy = (GameObject)Instantiate(resource);
            resource = null;
            Camera camera = Camera.main;
            if (camera != null)
                copy.transform.position = camera.transform.position + camera.transform.forward * SoakView.Distance;
            yield return null;
            yield return null;
            Destroy(copy);
            yield return null;
            AsyncOperation unload = Resources.UnloadUnusedAssets();
            while (!unload.isDone)
                yield return null;
        }
    }
}
