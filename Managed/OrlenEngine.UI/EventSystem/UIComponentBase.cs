namespace OrlenEngine.UI
{
    // The base of the UI library's components: the engine's notifications, each doing nothing here,
    // for the components to override.
    public abstract class UIComponentBase : MonoBehaviour
    {
        public virtual bool IsActive() { return isActiveAndEnabled; }

        public bool IsDestroyed() { return this == null; }

        protected virtual void Awake() { }
        protected virtual void OnEnable() { }
        protected virtual void Start() { }
        protected virtual void OnDisable() { }
        protected virtual void OnDestroy() { }
        protected virtual void OnRectTransformDimensionsChange() { }
        protected virtual void OnBeforeTransformParentChanged() { }
        protected virtual void OnTransformParentChanged() { }
        protected virtual void OnDidApplyAnimationProperties() { }
        protected virtual void OnCanvasGroupChanged() { }
        protected virtual void OnCanvasHierarchyChanged() { }
    }
}
