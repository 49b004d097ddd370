using System.Collections;
using OrlenEngine;

namespace Soak
{
    // The soak's own scene (build index 2: a lit cube of its own mesh, material and texture with a
    // script, and a canvas with a text) loaded additively over the menu, drawn for a frame, then
    // unloaded as a script can: its roots destroyed, then the assets nothing uses any more unloaded.
    public class AdditiveScene : SoakBehaviour
    {
        public const int SceneIndex = 2;
        public static readonly string[] SceneRoots = {"Soak Scene", "Soak Canvas"};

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
            GameObject[] roots = new GameObject[SceneRoots.Length];
            for (int i = 0; i < roots.Length; ++i)
            {
                roots[i] = GameObject.Find(SceneRoots[i]);
                if (roots[i] == null)
                    Debug.LogError("AdditiveScene: the scene has no " + SceneRoots[i]);
            }
            yield return null;
            foreach (GameObject root in roots)
                Destroy(root);
            yield return null;
            AsyncOperation unload = Resources.UnloadUnusedAssets();
            while (!unload.isDone)
                yield return null;
        }
    }
}
