using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Property setters that store only a real change and say whether they did; the caller reacts
    // (dirties, re-applies) only on true.
    public static class ValueSetters
    {
        // Channel by channel as floats, so a NaN channel always counts as a change.
        public static bool SetColorIfChanged(ref Color currentValue, Color newValue)
        {
            if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b && currentValue.a == newValue.a)
                return false;
            currentValue = newValue;
            return true;
        }

        // The value's own equality: two NaN floats are equal, 0 and -0 are equal, records compare
        // field by field.
        public static bool SetValueIfChanged<T>(ref T currentValue, T newValue) where T : struct
        {
            if (currentValue.Equals(newValue))
                return false;
            currentValue = newValue;
            return true;
        }

        // A plain null test first, so a destroyed object over none is a change; then the stored
        // reference's equality, under which a destroyed engine object equals none.
        public static bool SetReferenceIfChanged<T>(ref T currentValue, T newValue) where T : class
        {
            if ((object)currentValue == null && (object)newValue == null)
                return false;
            if ((object)currentValue != null && currentValue.Equals(newValue))
                return false;
            currentValue = newValue;
            return true;
        }
    }

    public static class ComponentUtility
    {
        // The object's component of the type, added when it has none alive.
        public static T FindOrAddComponent<T>(GameObject go) where T : Component
        {
            T component = go.GetComponent<T>();
            if (component)
                return component;
            return go.AddComponent<T>();
        }
    }
}
