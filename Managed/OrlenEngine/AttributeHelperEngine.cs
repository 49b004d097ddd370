using System;
using System.Collections.Generic;

namespace OrlenEngine
{
    // The engine's questions about the attributes of a script class, asked by name. Each walk
    // goes up the class chain and stops at MonoBehaviour, whose own attributes never count.
    internal class AttributeHelperEngine
    {
        // The most basic class below MonoBehaviour that itself carries SingleInstanceComponentAttribute.
        static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            Stack<Type> chain = new Stack<Type>();
            while (type != null && type != typeof(MonoBehaviour))
            {
                chain.Push(type);
                type = type.BaseType;
            }
            while (chain.Count > 0)
            {
                Type candidate = chain.Pop();
                if (candidate.GetCustomAttributes(typeof(SingleInstanceComponentAttribute), false).Length != 0)
                    return candidate;
            }
            return null;
        }

        // The types the class's own and inherited NeedsComponentsAttribute name, the most derived
        // class's first; null when none. A class right below MonoBehaviour with one attribute gets
        // the attribute's three entries as they stand, nulls included.
        static Type[] GetRequiredComponents(Type klass)
        {
            if (klass == null)
                return null;
            List<Type> required = null;
            Type type = klass;
            while (type != null && type != typeof(MonoBehaviour))
            {
                NeedsComponentsAttribute[] attributes = (NeedsComponentsAttribute[])type.GetCustomAttributes(typeof(NeedsComponentsAttribute), false);
                Type baseType = type.BaseType;
                foreach (NeedsComponentsAttribute attribute in attributes)
                {
                    if (required == null && attributes.Length == 1 && baseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.m_Type0, attribute.m_Type1, attribute.m_Type2 };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_Type0 != null)
                        required.Add(attribute.m_Type0);
                    if (attribute.m_Type1 != null)
                        required.Add(attribute.m_Type1);
                    if (attribute.m_Type2 != null)
                        required.Add(attribute.m_Type2);
                }
                type = baseType;
            }
            return required != null ? required.ToArray() : null;
        }

        static bool CheckIsEditorScript(Type klass)
        {
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                if (klass.GetCustomAttributes(typeof(RunInEditorAttribute), false).Length != 0)
                    return true;
                klass = klass.BaseType;
            }
            return false;
        }
    }
}
