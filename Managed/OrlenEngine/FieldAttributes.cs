using System;

namespace OrlenEngine
{
    // The base of the attributes that describe how authoring tools show a field; it carries no data.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public abstract class FieldDisplayAttribute : Attribute
    {
        protected FieldDisplayAttribute() { }
    }

    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public class FieldTooltipAttribute : FieldDisplayAttribute
    {
        public readonly string tooltip;

        public FieldTooltipAttribute(string tooltip) { this.tooltip = tooltip; }
    }

    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = true)]
    public class FieldSpacingAttribute : FieldDisplayAttribute
    {
        public readonly float height;

        public FieldSpacingAttribute() { height = 8f; }

        public FieldSpacingAttribute(float height) { this.height = height; }
    }

    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = true)]
    public class FieldHeaderAttribute : FieldDisplayAttribute
    {
        public readonly string header;

        public FieldHeaderAttribute(string header) { this.header = header; }
    }

    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class FieldRangeAttribute : FieldDisplayAttribute
    {
        public readonly float min;
        public readonly float max;

        public FieldRangeAttribute(float min, float max)
        {
            this.min = min;
            this.max = max;
        }
    }

    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class FieldTextAreaAttribute : FieldDisplayAttribute
    {
        public readonly int minLines;
        public readonly int maxLines;

        public FieldTextAreaAttribute(int minLines, int maxLines)
        {
            this.minLines = minLines;
            this.maxLines = maxLines;
        }
    }

    // Marks the user-interface components that lay out their own children.
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class SelfLayoutComponentAttribute : Attribute
    {
    }

    // Marks a class that runs its static constructor when scripts are loaded.
    [AttributeUsage(AttributeTargets.Class, Inherited = false, AllowMultiple = false)]
    public sealed class InitializeOnScriptLoadAttribute : Attribute
    {
    }

    // Members left out of the generated documentation.
    [AttributeUsage(AttributeTargets.All, Inherited = false, AllowMultiple = false)]
    public sealed class DocumentationExcludedAttribute : Attribute
    {
    }

    // A parameter's default value for callers that cannot write optional parameters.
    [AttributeUsage(AttributeTargets.Parameter)]
    public sealed class ParameterDefaultAttribute : Attribute
    {
        private readonly object m_Value;

        public ParameterDefaultAttribute(string value) { m_Value = value; }

        public object Value { get { return m_Value; } }

        public override bool Equals(object obj)
        {
            ParameterDefaultAttribute other = obj as ParameterDefaultAttribute;
            if (other == null)
                return false;
            if (m_Value == null)
                return other.Value == null;
            return m_Value.Equals(other.Value);
        }

        public override int GetHashCode()
        {
            if (m_Value == null)
                return base.GetHashCode();
            return m_Value.GetHashCode();
        }
    }

    public enum TypeInferenceRules
    {
        TypeReferencedByFirstArgument = 0,
        TypeReferencedBySecondArgument = 1,
        ArrayOfTypeReferencedByFirstArgument = 2,
        TypeOfFirstArgument = 3,
    }

    // How tools infer a generic-looking method's result type from its arguments.
    [AttributeUsage(AttributeTargets.Method)]
    public class TypeInferenceAttribute : Attribute
    {
        private readonly string m_Rule;

        public TypeInferenceAttribute(TypeInferenceRules rule) { m_Rule = rule.ToString(); }

        public TypeInferenceAttribute(string rule) { m_Rule = rule; }

        public override string ToString() { return m_Rule; }
    }
}

namespace OrlenEngine.Serialization
{
    // A field's former name: data stored under it fills the field when none is stored under the
    // current one.
    [AttributeUsage(AttributeTargets.Field, Inherited = false, AllowMultiple = true)]
    public class FormerlySerializedAsAttribute : Attribute
    {
        private readonly string m_oldName;

        public FormerlySerializedAsAttribute(string oldName) { m_oldName = oldName; }

        public string oldName { get { return m_oldName; } }
    }
}
