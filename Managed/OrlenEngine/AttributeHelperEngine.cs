using System;

namespace OrlenEngine
{
    // The engine's questions about a script class's attributes. This assembly defines no component
    // attributes yet, so no script class requires components, forbids a second inclusion or is an
    // editor script.
    internal class AttributeHelperEngine
    {
        static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            return null;
        }

        static Type[] GetRequiredComponents(Type klass)
        {
            return null;
        }

        static bool CheckIsEditorScript(Type klass)
        {
            return false;
        }
    }
}
