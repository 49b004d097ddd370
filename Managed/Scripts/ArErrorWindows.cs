using ArKit;
using OrlenEngine;

// The full-screen window both error scripts show: the message and a button that quits.
public static class ErrorWindowLayout
{
    public const string QuitCaption = "Quit";

    public static Rect Window() { return new Rect(0, 0, Screen.width, Screen.height); }
    public static Rect Label(int width, int height) { return new Rect(10, 25, width - 20, height - 95); }
    // The half width is an integer division: 320 and 321 pixels both put the button at 85.
    public static Rect Button(int width, int height) { return new Rect(width / 2 - 75, height - 60, 150, 50); }

    public static void DrawContent(string errorText)
    {
        int width = Screen.width, height = Screen.height;
        GUI.Label(Label(width, height), errorText);
        if (GUI.Button(Button(width, height), QuitCaption))
            Application.Quit();
    }
}

// Shows the message of the AR kit's start-up error code.
public class ArInitErrorHandler : MonoBehaviour
{
    const string WindowTitle = "AR start-up error";
    const string LogPrefix = "AR start-up error: ";
    static readonly string[] Messages =
    {
        "The camera's pictures are of a size augmented reality cannot use.",     // -1
        "The camera cannot be opened. Check that the app may use the camera.",   // -2
        "No camera is configured for augmented reality.",                        // -3
        "The image target data is missing.",                                     // -4
        "The image target data is damaged.",                                     // -5
        "The image target data holds no target.",                                // -6
        "The tracker could not start.",                                          // -7
        "There is not enough memory for augmented reality.",                     // -8
        "The camera setting names no known camera.",                             // -9
        "Augmented reality stopped on an internal error.",                       // -10
    };

    string errorText;
    bool errorOccurred;

    public ArInitErrorHandler()
    {
        errorText = "";
    }

    void Awake()
    {
        ArBehaviourBase main = (ArBehaviourBase)Object.FindObjectOfType(typeof(ArBehaviourBase));
        if (main)
            main.RegisterArInitErrorCallback(OnInitError);
    }

    void OnGUI()
    {
        if (errorOccurred)
            GUI.Window(0, ErrorWindowLayout.Window(), DrawWindowContent, WindowTitle);
    }

    void OnDestroy()
    {
        ArBehaviourBase main = (ArBehaviourBase)Object.FindObjectOfType(typeof(ArBehaviourBase));
        if (main)
            main.UnregisterArInitErrorCallback(OnInitError);
    }

    void DrawWindowContent(int id)
    {
        ErrorWindowLayout.DrawContent(errorText);
    }

    public void SetErrorCode(int errorCode)
    {
        if (errorCode >= -10 && errorCode <= -1)
            errorText = Messages[-errorCode - 1];
        Debug.LogError(LogPrefix + errorText);
    }

    public void SetErrorOccurred(bool errorOccurred)
    {
        this.errorOccurred = errorOccurred;
    }

    void OnInitError(int errorCode)
    {
        if (errorCode == 0)
            return;
        SetErrorCode(errorCode);
        errorOccurred = true;
    }
}

// Shows a graphics error that other code reports.
public class ArGLErrorWindow : MonoBehaviour
{
    const string WindowTitle = "Graphics error";
    static string errorText = "";
    static bool errorOccurred;

    public static void ReportError(string text)
    {
        errorText = text;
        errorOccurred = true;
    }

    void OnGUI()
    {
        if (errorOccurred)
            GUI.Window(0, ErrorWindowLayout.Window(), DrawWindowContent, WindowTitle);
    }

    void DrawWindowContent(int id)
    {
        ErrorWindowLayout.DrawContent(errorText);
    }
}
