using System;
using System.Reflection;
using ArKit;
using OrlenEngine;

// The AR scene's main behaviour: the kit's, with the platform's player and the component factory.
public class ArMainBehaviour : ArBehaviourBase
{
    static ArMainBehaviour s_Instance;

    public static ArMainBehaviour Instance
    {
        get
        {
            if (!s_Instance)
                s_Instance = FindObjectOfType<ArMainBehaviour>();
            return s_Instance;
        }
    }

    void Awake()
    {
        IPlatformPlayer player = new NullPlatformPlayer();
        int platform = (int)Application.platform;
        if (platform == 11)
            player = new ArOtherPlatformPlayer();
        else if (platform == 8)
            player = new ArIOSPlayer();
        else if (ArRuntime.IsPlayMode)
            player = new PlayModePlatformPlayer();
        SetPlatformPlayer(player);
        gameObject.AddComponent<ArComponentFactoryStarter>();
    }
}

// The iPhone player: the surface and the screen's orientation handed to the kit.
public class ArIOSPlayer : IPlatformPlayer
{
    int orientation;

    public void InitializeOrientation() { }

    public void ReinitializeSurface()
    {
        GL.IssuePluginEvent(RenderEvents.SetupRenderer);
        SetOrientation();
    }

    public void Update()
    {
        if (PluginLayer.hasSurfaceBeenRecreated() != 0)
            ReinitializeSurface();
        else if ((int)Screen.orientation != orientation)
            SetOrientation();
    }

    void SetOrientation()
    {
        orientation = (int)Screen.orientation;
        ArRuntime.SurfaceOrientation = orientation;
        PluginLayer.arSetSurfaceOrientationIOS(orientation);
    }
}

// The other mobile platform's player: orientation changes are checked every frame for 25 frames
// after a change, then once every 62 frames.
public class ArOtherPlatformPlayer : IPlatformPlayer
{
    int orientation;
    int sentOrientation;
    int framesSinceChange;
    int framesSinceSend;

    public void InitializeOrientation()
    {
        orientation = (int)Screen.orientation;
        framesSinceChange = 0;
    }

    public void ReinitializeSurface()
    {
        GL.IssuePluginEvent(RenderEvents.SetupRenderer);
        orientation = (int)Screen.orientation;
        framesSinceChange = 0;
        SendOrientation();
    }

    public void Update()
    {
        if (PluginLayer.hasSurfaceBeenRecreated() != 0)
            ReinitializeSurface();
        else
        {
            int current = (int)Screen.orientation;
            if (current != orientation)
            {
                orientation = current;
                framesSinceChange = 0;
            }
            SendOrientation();
        }
        framesSinceChange++;
    }

    void SendOrientation()
    {
        if (framesSinceChange > 24 && framesSinceSend <= 60)
        {
            framesSinceSend++;
            return;
        }
        if (orientation != sentOrientation)
        {
            sentOrientation = orientation;
            ArRuntime.SurfaceOrientation = orientation;
        }
        framesSinceSend = 0;
    }
}

// Installs the scene's behaviour-component factory through the method marked for it.
public class ArComponentFactoryStarter : MonoBehaviour
{
    const string InstallLine = "Installing the AR behaviour component factory";

    void Awake()
    {
        Type type = GetType();
        MethodInfo[] nonPublic = type.GetMethods(BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
        MethodInfo[] declaredPublic = type.GetMethods(BindingFlags.Instance | BindingFlags.Public | BindingFlags.DeclaredOnly);
        foreach (MethodInfo[] methods in new[] { nonPublic, declaredPublic })
            foreach (MethodInfo method in methods)
                foreach (object attribute in method.GetCustomAttributes(true))
                {
                    if (!(attribute is FactorySetterAttribute))
                        continue;
                    Action action = null;
                    try
                    {
                        action = (Action)Delegate.CreateDelegate(typeof(Action), this, method, false);
                    }
                    catch (ArgumentException)
                    {
                    }
                    if (action != null)
                        action();
                }
    }

    [FactorySetter]
    public void SetBehaviourComponentFactory()
    {
        Debug.Log(InstallLine);
        BehaviourComponentFactory.Instance = new ArComponentFactory();
    }
}

// Adds the kit's behaviours as plain components of the game object.
public class ArComponentFactory : IBehaviourComponentFactory
{
    public ImageTargetBehaviour AddImageTargetBehaviour(GameObject gameObject) { return gameObject.AddComponent<ImageTargetBehaviour>(); }
    public ReconstructionBehaviour AddReconstructionBehaviour(GameObject gameObject) { return gameObject.AddComponent<ReconstructionBehaviour>(); }
    public PropBehaviour AddPropBehaviour(GameObject gameObject) { return gameObject.AddComponent<PropBehaviour>(); }
    public SurfaceBehaviour AddSurfaceBehaviour(GameObject gameObject) { return gameObject.AddComponent<SurfaceBehaviour>(); }
}

// Hands each prop and surface the reconstruction creates to the scene's templates.
public class ArSmartTerrainEventHandler : MonoBehaviour
{
    ReconstructionBehaviour reconstruction;
    public PropBehaviour propTemplate;
    public SurfaceBehaviour surfaceTemplate;

    void Start()
    {
        reconstruction = GetComponent<ReconstructionBehaviour>();
        if (reconstruction)
        {
            reconstruction.RegisterPropCreatedCallback(OnPropCreated);
            reconstruction.RegisterSurfaceCreatedCallback(OnSurfaceCreated);
        }
    }

    void OnDestroy()
    {
        if (reconstruction)
        {
            reconstruction.UnregisterPropCreatedCallback(OnPropCreated);
            reconstruction.UnregisterSurfaceCreatedCallback(OnSurfaceCreated);
        }
    }

    public void OnPropCreated(Prop prop)
    {
        if (reconstruction)
            reconstruction.AssociateProp(propTemplate, prop);
    }

    public void OnSurfaceCreated(Surface surface)
    {
        if (reconstruction)
            reconstruction.AssociateSurface(surfaceTemplate, surface);
    }
}
