using OrlenEngine;
using OrlenEngine.UI;

// The scenes carry Hungarian labels; on any other system language the labels get the second set
// of texts once, at the scene's start. Then the component removes itself.
public class LanguageSwitch : MonoBehaviour
{
    public const int Hungarian = 18;
    public const string SceneText = "Point the camera at a picture";
    public const string FirstSceneText = "Welcome";
    public const string FooterText = "Augmented reality guide";
    public const string SecondaryText = "Start";
    public const string TertiaryText = "About";

    public Text headingText;
    public Text secondaryText;
    public Text tertiaryText;
    public Text footerText;

    void Start()
    {
        if ((int)Application.systemLanguage != Hungarian)
        {
            headingText.text = Application.loadedLevel != 0 ? SceneText : FirstSceneText;
            footerText.text = FooterText;
            if (secondaryText != null)
            {
                secondaryText.text = SecondaryText;
                tertiaryText.text = TertiaryText;
            }
        }
        Destroy(this);
    }
}
