using System.Collections;

namespace OrlenEngine
{
    // The immediate-mode GUI's stacks of open layout groups: last in, first out.
    public class GUIStack : Stack
    {
        public GUIStack() { }
    }
}
