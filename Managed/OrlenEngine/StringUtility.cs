using System;

namespace OrlenEngine
{
    // The composite formatting every math type's text form goes through.
    public static class StringUtility
    {
        public static string Format(string format, params object[] args)
        {
            return String.Format(format, args);
        }
    }
}
