#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Samples/SampleApp/SampleAppBundle.h"
#include "Samples/SampleApp/SampleAppShapes.h"
#include "Samples/SampleApp/SampleBundle.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
// A size: digits only, at most nine of them.
bool IsCount(const char* text)
{
    const size_t length = std::strlen(text);
    return length > 0 && length <= 9 && std::strspn(text, "0123456789") == length;
}

// With "--shapes" in place of the bundle folder: the names -shape takes, one a line, then the
// component classes the chains and siblings cannot hold, with why.
void PrintShapes()
{
    for (const std::string& name : SampleAppShapes::MenuShapeNames())
        std::printf("%s\n", name.c_str());
    for (const SampleAppShapes::ShapeClass& shapeClass : SampleAppShapes::SampleAppShapeClasses())
        if (shapeClass.unwritable.empty())
            std::printf("chain:%s\nsiblings:%s\n", shapeClass.name.c_str(), shapeClass.name.c_str());
    for (const SampleAppShapes::ShapeClass& shapeClass : SampleAppShapes::SampleAppShapeClasses())
        if (!shapeClass.unwritable.empty())
            std::printf("# not %s: %s\n", shapeClass.name.c_str(), shapeClass.unwritable.c_str());
}

// The options after the bundle folder; false for one it does not know or one short of values.
bool ReadSampleDataOptions(int argc, char** argv, SampleBundleOptions& options)
{
    for (int i = 2; i < argc; ++i)
    {
        const int left = argc - i - 1;
        if (std::strcmp(argv[i], "-omit") == 0 && left >= 1)
            options.omittedManager = argv[++i];
        else if (std::strcmp(argv[i], "-bigendian") == 0)
            options.bigEndian = true;
        else if (std::strcmp(argv[i], "-skybox") == 0)
            options.skybox = true;
        else if (std::strcmp(argv[i], "-cameraskybox") == 0)
            options.skybox = options.cameraSkybox = true;
        else if (std::strcmp(argv[i], "-audio") == 0)
            options.audio = true;
        else if (std::strcmp(argv[i], "-particles") == 0)
            options.particles = true;
        else if (std::strcmp(argv[i], "-skinned") == 0)
            options.skinned = true;
        else if (std::strcmp(argv[i], "-uievents") == 0)
            options.uiEvents = true;
        else if (std::strcmp(argv[i], "-uicanvas") == 0)
            options.uiCanvas = true;
        else if (std::strcmp(argv[i], "-grabpass") == 0)
            options.cubeShader = "SampleGrab.shader";
        else if (std::strcmp(argv[i], "-timeshader") == 0)
            options.cubeShader = "SampleTime.shader";
        else if (std::strcmp(argv[i], "-antialiasing") == 0 && left >= 1)
            options.antiAliasing = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-sprites") == 0 && left >= 1)
            options.spriteCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-cubes") == 0 && left >= 1)
            options.cubeCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-graphicsapis") == 0 && left >= 1)
        {
            // A comma-separated list of renderer identifiers, "8" for OpenGL ES 2 alone.
            options.graphicsAPIs.clear();
            for (char* code = std::strtok(argv[++i], ","); code != nullptr; code = std::strtok(nullptr, ","))
                options.graphicsAPIs.push_back(std::atoi(code));
        }
        else if (std::strcmp(argv[i], "-floor") == 0)
            options.floor = true;
        else if (std::strcmp(argv[i], "-shadows") == 0)
            options.floor = options.shadows = true;
        else if (std::strcmp(argv[i], "-bakedlighting") == 0)
            options.bakedLighting = true;
        else if (std::strcmp(argv[i], "-realtimegi") == 0)
            options.realtimeGI = true;
        else if (std::strcmp(argv[i], "-fog") == 0)
            options.linearFog = true;
        else if (std::strcmp(argv[i], "-app") == 0)
            options.app = true;
        else if (std::strcmp(argv[i], "-gpuskinning") == 0)
            options.gpuSkinning = true;
        else if (std::strcmp(argv[i], "-arcameras") == 0 && left >= 1)
            options.arCameraCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-contentchain") == 0 && left >= 1)
            options.contentChainDepth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-contentchildren") == 0 && left >= 1)
            options.contentChildCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-rectchain") == 0 && left >= 1)
            options.canvasRectChainDepth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-canvaschain") == 0 && left >= 1)
            options.menuNestedCanvasDepth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-rendererchain") == 0 && left >= 1)
            options.menuRendererChainDepth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-subemitterchain") == 0 && left >= 1)
            options.subEmitterChainLength = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-playingmusic") == 0 && left >= 1)
            options.playingMusicCount = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-startcalls") == 0 && left >= 1)
            options.startLoadCalls = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-shape") == 0 && left >= 2 && IsCount(argv[i + 2]))
        {
            options.shapes.push_back({argv[i + 1], std::atoi(argv[i + 2])});
            i += 2;
        }
        else if ((std::strcmp(argv[i], "-soak") == 0 || std::strcmp(argv[i], "-menusoak") == 0) && left >= 2 && IsCount(argv[i + 2]))
        {
            options.soak = {argv[i + 1], std::atoi(argv[i + 2]), std::strcmp(argv[i], "-menusoak") == 0};
            i += 2;
        }
        else if (std::strcmp(argv[i], "-soakport") == 0 && left >= 1 && IsCount(argv[i + 1]))
            options.soakPort = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-lostandfound") == 0 && left >= 1 && IsCount(argv[i + 1]))
            options.posterLosses = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-feedfrom") == 0 && left >= 1)
            options.feedFrom = argv[++i];
        else if (std::strcmp(argv[i], "-assembly") == 0 && left >= 1)
            options.assemblies.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "-script") == 0 && left >= 3)
        {
            options.scripts.push_back({argv[i + 1], argv[i + 2], argv[i + 3]});
            i += 3;
        }
        else
            return false;
    }
    return true;
}
} // namespace

// OrlenSampleData <bundle folder> [-app] [-omit <global manager class>] [-bigendian] [-skybox] [-cameraskybox] [-grabpass] [-timeshader] [-antialiasing <samples>] [-sprites <count>] [-cubes <count>] [-audio] [-particles] [-skinned] [-uievents] [-uicanvas] [-bakedlighting] [-realtimegi] [-fog] [-graphicsapis <a,b,...>] [-gpuskinning]
// [-contentchain <depth>] [-contentchildren <count>] [-rectchain <depth>] [-canvaschain <depth>] [-rendererchain <depth>]
// [-subemitterchain <systems>] [-arcameras <count>] [-playingmusic <count>] [-startcalls <count>] [-shape <name> <size>]...
// [-soak <name> <count>] [-menusoak <name> <count>] [-soakport <port>] [-lostandfound <times>] [-feedfrom <app folder>] [-assembly <file.dll>]... [-script <assembly file name> <namespace> <class>]...: writes the sample
// bundle the player runs on (with -bigendian every file in big-endian byte order; -skybox has the
// first scene's camera clear with a skybox, -cameraskybox with the camera's own Skybox component
// besides the scene's; -grabpass draws the cube with a grab pass; -timeshader shows the shaders'
// time inputs on the cube;
// -antialiasing sets every quality level's multisampling; -sprites adds sprites with the default
// sprite material; -cubes shows a grid of that many smaller cubes instead of the one; -audio has
// the camera listen to a speaker looping a tone; -particles adds a particle emitter; -skinned
// makes the cube a skinned one whose top follows a bone above it; -uievents adds the UI library's
// event system with the touch module, -uicanvas an overlay canvas with the graphic
// raycaster and a raw image badge (the UI assembly among the -assembly files for both);
// -bakedlighting adds a lightmapped and a probe-lit cube with the scene's lightmap and probes;
// -realtimegi adds two cubes of the default surface, one showing the realtime GI of the scene's
// one system (its data written into the scene's GI folder), one without; -fog gives the first
// scene's render settings linear fog for the global fog effect (the scene's own fog stays off);
// -graphicsapis sets the build settings' renderer list,
// "11,8" by default; -gpuskinning has skinned meshes skin on the device). With -app the bundle is
// the sample AR app instead (SampleAppBundle.h), from the -assembly files (and -gpuskinning) alone;
// -contentchain and -contentchildren then add a chain of that depth and that many children below
// the AR scene's content; -rectchain a chain of rect transforms that deep below the AR scene's
// canvas; -canvaschain and -rendererchain a chain that deep below the menu's canvas, with a canvas
// or a canvas renderer on every level; -subemitterchain that many copies of the AR scene's
// sparkles, each naming the next in all six sub-emitter slots, the first prewarmed; -arcameras that
// many AR cameras in the AR scene, its own and copies with its AR behaviours; -playingmusic that
// many copies of the AR scene's music source that play on awake; -startcalls has
// the menu's Start button store its scene load that many times; -shape a stored shape of
// SampleAppShapes.h at that size (given again, another shape beside it; an unknown name or class
// ends the program with status 2, as a wrong option does). "OrlenSampleData --shapes" lists the
// shapes. -soak places the soak behaviour of that name (Managed/Tests/Soak, its assembly among the
// -assembly files) in the AR scene, -menusoak in the menu, to repeat its pair that many times and
// quit, -soakport setting its port (the network soaks'); -lostandfound makes the camera feed one in which the poster leaves the view that many times
// and comes back each time (not with -feedfrom). -feedfrom copies the dataset and the camera feed
// from an app this program wrote before (the same bytes) instead of rendering the feed again: what
// many copies of the app spend most of their writing on.
int main(int argc, char** argv)
{
    SampleBundleOptions options;
    // The bundle folder comes first: an option in its place is a request for the usage.
    const bool askedForHelp = argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    const bool askedForShapes = argc == 2 && std::strcmp(argv[1], "--shapes") == 0;
    if (!askedForShapes && (argc < 2 || argv[1][0] == '-' || !ReadSampleDataOptions(argc, argv, options)))
    {
        std::fprintf(stderr, "usage: OrlenSampleData <bundle folder> [-app] [-omit <global manager class>] [-bigendian] [-skybox] [-cameraskybox] [-grabpass] [-timeshader] [-antialiasing <samples>] [-sprites <count>] [-cubes <count>] [-audio] [-particles] [-skinned] [-uievents] [-uicanvas] [-floor] [-shadows] [-bakedlighting] [-realtimegi] [-fog] [-graphicsapis <a,b,...>] [-gpuskinning] [-contentchain <depth>] [-contentchildren <count>] "
                             "[-rectchain <depth>] [-canvaschain <depth>] [-rendererchain <depth>] [-subemitterchain <systems>] [-arcameras <count>] [-playingmusic <count>] [-startcalls <count>] [-shape <name> <size>]... [-soak <name> <count>] [-menusoak <name> <count>] [-lostandfound <times>] [-feedfrom <app folder>] [-assembly <file.dll>]... "
                             "[-soakport <port>] "
                             "[-script <assembly file name> <namespace> <class>]...\n");
        return askedForHelp ? 0 : 2;
    }
    PlayerInitRuntime();
    InitPersistentManager();
    InitializeEngine();
    // No device here: the shaders are checked as on the devices the player makes, which render
    // into textures of any size and copy their target into one (a grab pass needs both).
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.npotRenderTextures = 2;
    gGraphicsCaps.hasGrabPass = true;
    // A shape names engine classes, so it is checked once they are registered; only the app has shapes.
    std::string problem;
    for (const SampleBundleOptions::Shape& shape : options.shapes)
        if (problem.empty())
            problem = options.app ? SampleAppShapes::ShapeProblem(shape.name) : "-shape needs -app: only the app has stored shapes";
    if (problem.empty() && !options.app && (!options.soak.name.empty() || options.posterLosses > 0))
        problem = "-soak, -menusoak and -lostandfound need -app: only the app plays them";
    if (problem.empty() && options.soakPort > 0 && options.soak.name.empty())
        problem = "-soakport sets a soak's port: it needs -soak or -menusoak";
    if (problem.empty() && options.posterLosses > 0 && !options.feedFrom.empty())
        problem = "-lostandfound makes a feed of its own, which -feedfrom would replace: give one of them";
    if (askedForShapes)
        PrintShapes();
    else if (!problem.empty())
        std::fprintf(stderr, "OrlenSampleData: %s\n", problem.c_str());
    const bool written = askedForShapes || (problem.empty() && (options.app ? WriteSampleAppBundle(argv[1], options) : WriteSampleBundle(argv[1], options)));
    PlayerCleanup(true);
    PlayerCleanupRuntime();
    return !problem.empty() ? 2 : written ? 0 : 1;
}
