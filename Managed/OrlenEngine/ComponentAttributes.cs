using System;

namespace OrlenEngine
{
    // A component class that a GameObject may carry only once.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class SingleInstanceComponentAttribute : Attribute
    {
    }

    // A component class that needs other components on the same GameObject; absent entries are null.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public class NeedsComponentsAttribute : Attribute
    {
        public Type m_Type0;
        public Type m_Type1;
        public Type m_Type2;

        public NeedsComponentsAttribute(Type requiredComponent)
        {
            m_Type0 = requiredComponent;
        }
    }

    public sealed class RunInEditorAttribute : Attribute
    {
    }

    // Where a component class is listed in the add-component menu.
    public sealed class ComponentMenuAttribute : Attribute
    {
        private string m_AddComponentMenu;
        private int m_Ordering;

        public ComponentMenuAttribute(string menuName)
        {
            m_AddComponentMenu = menuName;
            m_Ordering = 0;
        }

        public ComponentMenuAttribute(string menuName, int order)
        {
            m_AddComponentMenu = menuName;
            m_Ordering = order;
        }

        public string componentMenu { get { return m_AddComponentMenu; } }
        public int componentOrder { get { return m_Ordering; } }
    }

    // Marks a method the engine implements as an internal call.
    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property)]
    public sealed class InternalCallMarkerAttribute : Attribute
    {
    }
}
