using System;
using System.Reflection;
using OrlenEngine;

namespace OrlenTests
{
    // What scripts see of the display list the engine hands over.
    public static class DisplayListProbe
    {
        // "count|main is first|handle,handle,...".
        public static string Describe()
        {
            FieldInfo handleField = typeof(Display).GetField("nativeDisplay", BindingFlags.NonPublic | BindingFlags.Instance);
            string text = Display.displays.Length + "|" + (Display.main == Display.displays[0]) + "|";
            for (int i = 0; i < Display.displays.Length; ++i)
                text += (i == 0 ? "" : ",") + ((IntPtr)handleField.GetValue(Display.displays[i])).ToInt64();
            return text;
        }
    }
}
