using System.Collections;
using OrlenEngine;

namespace Soak
{
    // The soak's own scene (build index 2: a lit cube of its own mesh, material and texture) loaded
    // additively over the menu, drawn for a frame, then unloaded as a script can: its root
    // destroyed, then the assets nothing uses any more unloaded.
    public class AdditiveScene : SoakBehaviour
    {
        public const int SceneIndex = 2;
        public const string SceneRoot = "Soak Scene";

        protected override IEnumerator Repetition(int index)
        {
            AsyncOperation load = Application.LoadLevelAdditiveAsync(SceneIndex);
            if (load == null)
            {
                Debug.LogError("AdditiveScene: the app has no scene " + SceneIndex);
                yield break;
            }
            while (!load.isDone)
                yield return null;
            GameObject root = GameObject.Find(SceneRoot);
            if (root == null)
                Debug.LogError("AdditiveScene: the scene has no " + SceneRoot);
            yield return null;
            Destroy(root);
            yield return null;
            AsyncOperation unload = Resources.UnloadUnusedAssets();
            while (!unload.isDone)
                yield return null;
        }
    }
}
