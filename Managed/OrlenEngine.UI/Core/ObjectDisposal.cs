namespace OrlenEngine.UI
{
    // Destroys the engine objects the UI library made itself.
    public static class ObjectDisposal
    {
        public static void DestroyObjectNow(Object obj)
        {
            if (obj == null)
                return;
            if (Application.isEditor)
                Object.DestroyImmediate(obj);
            else
                Object.Destroy(obj);
        }

        // In play a game object leaves its parent at once, so the hierarchy no longer shows it
        // while its destruction waits for the end of the frame.
        public static void DestroyObject(Object obj)
        {
            if (obj == null)
                return;
            if (!Application.isPlaying)
            {
                Object.DestroyImmediate(obj);
                return;
            }
            GameObject go = obj as GameObject;
            if (go != null)
                go.transform.parent = null;
            Object.Destroy(obj);
        }
    }
}
