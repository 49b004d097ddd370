// The managed GL matrix calls as the script bindings' tests drive them: each step of a text is one
// call, so a test's table can say in a few letters what a script does.
using System;
using OrlenEngine;

namespace OrlenTests.Drawing
{
    public static class GLCases
    {
        // 'u' pushes, 'o' pops, 'l' loads the orthographic set-up, a digit issues that plug-in render
        // event; any other letter is refused.
        public static void Steps(string steps)
        {
            foreach (char step in steps)
            {
                switch (step)
                {
                    case 'u': GL.PushMatrix(); break;
                    case 'o': GL.PopMatrix(); break;
                    case 'l': GL.LoadOrtho(); break;
                    case '0': case '1': case '2': case '3': case '4':
                    case '5': case '6': case '7': case '8': case '9':
                        GL.IssuePluginEvent(step - '0');
                        break;
                    default: throw new ArgumentException("unknown step " + step);
                }
            }
        }
    }
}
