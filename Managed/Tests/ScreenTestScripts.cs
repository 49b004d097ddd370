// Case table of the managed Screen and RenderSettings, run by the script bindings' tests over a
// fixed-size screen manager and no scene; each case returns its failed cases, one a line.
using OrlenEngine;

namespace OrlenTests.Screens
{
    public static class ScreenCases
    {
        public static string AutorotationBits()
        {
            string failures = "";
            Screen.autorotateToPortrait = true;
            Screen.autorotateToPortraitUpsideDown = true;
            Screen.autorotateToLandscapeLeft = true;
            Screen.autorotateToLandscapeRight = true;
            Screen.autorotateToLandscapeLeft = false;
            if (!Screen.autorotateToPortrait || !Screen.autorotateToPortraitUpsideDown || Screen.autorotateToLandscapeLeft ||
                !Screen.autorotateToLandscapeRight)
                failures += "clearing landscape left changed another bit\n";
            Screen.autorotateToPortraitUpsideDown = false;
            if (Screen.autorotateToPortraitUpsideDown || !Screen.autorotateToPortrait)
                failures += "clearing upside down\n";
            return failures;
        }

        public static string SizeAndOrientation()
        {
            string failures = "";
            if (Screen.width != 1024 || Screen.height != 768)
                failures += "size " + Screen.width + " x " + Screen.height + "\n";
            Screen.orientation = ScreenOrientation.LandscapeRight;
            Screen.sleepTimeout = SleepTimeout.NeverSleep;
            return failures;
        }

        public static string FogWithoutAScene()
        {
            string failures = "";
            if (RenderSettings.fogMode != FogMode.ExponentialSquared)
                failures += "fog mode " + RenderSettings.fogMode + "\n";
            if (RenderSettings.fogDensity != 0.01f || RenderSettings.fogStartDistance != 0 || RenderSettings.fogEndDistance != 300)
                failures += "fog distances\n";
            return failures;
        }
    }
}
