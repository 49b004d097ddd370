using System.Globalization;
using OrlenEngine;

namespace OrlenTests
{
    // Receives plug-in messages and logs what arrived: ints as i:, floats as f:, strings as s:,
    // arrays as [..] and null as null.
    public class PluginMessageTargetScript : MonoBehaviour
    {
        static string Describe(object value)
        {
            if (value == null)
                return "null";
            if (value is int)
                return "i:" + value;
            if (value is float)
                return "f:" + ((float)value).ToString(CultureInfo.InvariantCulture);
            if (value is string)
                return "s:" + value;
            object[] array = value as object[];
            if (array != null)
            {
                string text = "[";
                for (int i = 0; i < array.Length; ++i)
                    text += (i == 0 ? "" : ",") + Describe(array[i]);
                return text + "]";
            }
            return "other:" + value.GetType().FullName;
        }

        void OnPluginValue(object value) { BehaviourLog.Add(Describe(value)); }
        void OnPluginNothing() { BehaviourLog.Add("nothing"); }
    }
}
