// The stored shapes the sample-data program writes by name (-shape <name> <size>) for the
// benchmarks' sweep: each where its name says and as deep or as many as its size, the app without
// them as it was, and a name the program does not know refused with its reason.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/SceneLookup.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/Tests/SampleAppRunCommand.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Samples/SampleApp/Tests/SampleTestObjects.h"

namespace
{
// Small: the shapes, not their cost.
constexpr int kShapeSize = 3;

// The names the program lists, one a line ("#" lines are the classes it cannot hold).
std::vector<std::string> ListedShapes()
{
    // The quotes keep a program path with spaces in it one word for the shell.
    const ProgramRun listed = RunProgram(std::string("'") + ORLEN_SAMPLE_DATA_PROGRAM + "' --shapes");
    // A failed run is noted with EXPECT because gtest's ASSERT macros return without a value and
    // so can't stand in a function that returns one. The names read so far still come back, and
    // the caller decides what an empty list means.
    EXPECT_EQ(listed.status, 0) << listed.output;
    std::vector<std::string> names;
    std::istringstream lines(listed.output);
    // A name is a line without a space: "chain:Camera" would be kept, while a line of several
    // words, an empty line or one that begins with "#" is passed over.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#' && line.find(' ') == std::string::npos)
            names.push_back(line);
    return names;
}

// The script class names in component order. Components that are no MonoBehaviour, such as a
// CanvasRenderer, fail the cast and are left out, so comparing the result with a list checks the
// scripts' number and order but says nothing of the other components.
std::vector<std::string> ScriptsOf(GameObject& gameObject)
{
    std::vector<std::string> scripts;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<MonoBehaviour*>(gameObject.GetComponentAt(i)))
            scripts.push_back(behaviour->GetScriptClassName());
    return scripts;
}

// Looks at direct children alone, not at deeper levels, and keeps their order. Duplicates are all
// returned, so a caller that expects a single child has to check the size before it takes the
// first.
std::vector<GameObject*> ChildrenNamed(GameObject& father, const std::string& name)
{
    std::vector<GameObject*> children;
    Transform* transform = father.GetTransformComponent();
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (transform->GetChild(i).GetGameObject().GetName() == name)
            children.push_back(&transform->GetChild(i).GetGameObject());
    return children;
}

// The chain of levels of that name from the father down, each the only child of the one before.
std::vector<GameObject*> LevelsBelow(GameObject& father, const std::string& name)
{
    std::vector<GameObject*> levels;
    GameObject* last = &father;
    for (;;)
    {
        const std::vector<GameObject*> next = ChildrenNamed(*last, name);
        // The only-child rule is waived for the first level, since the father also holds the other
        // shapes. With three levels the walk adds three, finds no child below the third and
        // returns 3. Were there a second child beside the third level, it would return 2, and the
        // callers' count against kShapeSize would fail.
        if (next.size() != 1 || (!levels.empty() && last->GetTransformComponent()->GetChildrenCount() != 1))
            return levels;
        levels.push_back(next.front());
        last = next.front();
    }
}

// True when the wanted scripts are among the object's, whatever their order and whatever else it
// carries. Where the list must match exactly, the callers compare ScriptsOf instead.
bool HasScripts(GameObject& gameObject, const std::vector<std::string>& wanted)
{
    const std::vector<std::string> scripts = ScriptsOf(gameObject);
    return std::all_of(wanted.begin(), wanted.end(),
                       [&scripts](const std::string& script) { return std::find(scripts.begin(), scripts.end(), script) != scripts.end(); });
}

// What is expected on the levels of one chain. The last two members have defaults, so a row in the
// table names them only when it differs; a row that sets groupAlpha has to give everySecondScripts
// first, if only as {}.
struct MenuChain
{
    const char* name;
    std::vector<std::string> scripts;
    // Checked in both directions: with false, a level that has the component fails the test.
    bool canvasRenderer;
    bool canvasGroup;
    std::vector<std::string> everySecondScripts = {}; // after the scripts, on the second level, the fourth ...
    // Compared for equality, which is exact here because 1.0 and 0.5 have exact binary forms. A
    // value such as 0.1 would depend on how it was stored and read.
    float groupAlpha = 1.0f;
};

// The father passed in is the menu's canvas, which holds the chains side by side, each found by
// its shape's name.
void ExpectMenuChains(GameObject& canvas)
{
    const MenuChain chains[] = {
        {"imagechain", {"Image"}, true, false},
        {"maskchain", {"Image", "Mask"}, true, false},
        {"rectmaskchain", {"Image", "RectMask2D"}, true, false},
        {"groupchain", {}, true, true},
        {"grouponlychain", {}, false, true},
        {"groupimagechain", {"Image"}, true, true},
        {"layoutchain", {"Image", "VerticalLayoutGroup"}, true, false},
        {"fitterchain", {"VerticalLayoutGroup", "ContentSizeFitter"}, false, false},
        {"fadedgroupchain", {"Image"}, true, true, {}, 0.5f},
        {"groupselectablechain", {"Image", "Selectable"}, true, true},
        {"layoutrootchain", {"Image"}, true, false, {"VerticalLayoutGroup"}},
        {"pixelperfectchain", {"Image"}, true, false},
    };
    for (const MenuChain& chain : chains)
    {
        const std::vector<GameObject*> levels = LevelsBelow(canvas, chain.name);
        // Has to be an ASSERT: levels.back() further down needs at least one level.
        ASSERT_EQ(int(levels.size()), kShapeSize) << chain.name;
        for (size_t i = 0; i < levels.size(); ++i)
        {
            GameObject& level = *levels[i];
            std::vector<std::string> scripts = chain.scripts;
            // The index starts at 0, so an odd one is the second level, the fourth and so on. At
            // size 3 that is index 1 alone: in "layoutrootchain" the middle level has Image and
            // VerticalLayoutGroup, the two around it Image.
            if (i % 2 == 1)
                scripts.insert(scripts.end(), chain.everySecondScripts.begin(), chain.everySecondScripts.end());
            EXPECT_EQ(ScriptsOf(level), scripts) << chain.name << " level " << i;
            EXPECT_EQ(level.FindComponentByExactClass(kClassCanvasRenderer) != nullptr, chain.canvasRenderer) << chain.name;
            // The cast relies on the exact-class lookup just made; a null result stays null and is
            // compared with the expected flag before the alpha is read.
            auto* group = static_cast<UI::CanvasGroup*>(level.FindComponentByExactClass(kClassCanvasGroup));
            EXPECT_EQ(group != nullptr, chain.canvasGroup) << chain.name;
            if (group != nullptr)
            {
                EXPECT_EQ(group->GetAlpha(), chain.groupAlpha) << chain.name;
            }
        }
        // The level count does not prove this: LevelsBelow also stops at a level whose children
        // have other names, or where several share the chain's name.
        EXPECT_EQ(levels.back()->GetTransformComponent()->GetChildrenCount(), 0) << chain.name;
    }
    // The pixel-perfect chain's canvas is the menu's.
    auto* menuCanvas = static_cast<UI::Canvas*>(canvas.FindComponentByExactClass(kClassCanvas));
    ASSERT_NE(menuCanvas, nullptr);
    EXPECT_TRUE(menuCanvas->GetPixelPerfect());
}

// The list's items: that many images, nothing else.
void ExpectItems(GameObject& father, const char* child, const std::vector<std::string>& scripts, const char* shape)
{
    // Two counts together prove there is nothing else: three children of that name, and three
    // children in total.
    const std::vector<GameObject*> items = ChildrenNamed(father, child);
    EXPECT_EQ(int(items.size()), kShapeSize) << shape;
    EXPECT_EQ(father.GetTransformComponent()->GetChildrenCount(), kShapeSize) << shape;
    for (GameObject* item : items)
        EXPECT_TRUE(HasScripts(*item, scripts)) << shape;
}

// Each lookup is held to one match by an ASSERT before its first element is used, since indexing
// an empty vector is undefined.
void ExpectMenuLists(GameObject& canvas)
{
    // Both shapes have the same tree, view, Viewport, Content, then the items, and differ in the
    // script that masks the viewport.
    for (const char* shape : {"rectmaskitems", "maskitems"})
    {
        const std::vector<GameObject*> views = ChildrenNamed(canvas, shape);
        ASSERT_EQ(views.size(), 1u) << shape;
        EXPECT_TRUE(HasScripts(*views[0], {"Image", "ScrollRect"})) << shape;
        const std::vector<GameObject*> viewports = ChildrenNamed(*views[0], "Viewport");
        ASSERT_EQ(viewports.size(), 1u) << shape;
        // One operand is made a std::string so that the characters are compared; two const char
        // pointers would be compared by address.
        EXPECT_EQ(ScriptsOf(*viewports[0]),
                  (std::vector<std::string>{"Image", std::string(shape) == "maskitems" ? "Mask" : "RectMask2D"}))
            << shape;
        const std::vector<GameObject*> contents = ChildrenNamed(*viewports[0], "Content");
        ASSERT_EQ(contents.size(), 1u) << shape;
        EXPECT_TRUE(HasScripts(*contents[0], {"VerticalLayoutGroup", "ContentSizeFitter"})) << shape;
        ExpectItems(*contents[0], "Item", {"Image", "LayoutElement"}, shape);
    }
    // The nested scroll views: each view's content holds the next view, the last's nothing.
    const std::vector<GameObject*> nested = ChildrenNamed(canvas, "scrollchain");
    ASSERT_EQ(nested.size(), 1u);
    GameObject* view = nested[0];
    // Goes down by what is found rather than by a fixed count, so a chain that is too long is
    // followed to its end and reported. At size 3, the contents at depths 1 and 2 hold one view
    // and the content at depth 3 none, which sets view to null and ends the loop.
    for (int depth = 1; view != nullptr; ++depth)
    {
        EXPECT_TRUE(HasScripts(*view, {"Image", "ScrollRect"})) << "scrollchain view " << depth;
        const std::vector<GameObject*> viewports = ChildrenNamed(*view, "Viewport");
        ASSERT_EQ(viewports.size(), 1u) << "scrollchain view " << depth;
        EXPECT_EQ(ScriptsOf(*viewports[0]), (std::vector<std::string>{"Image", "RectMask2D"})) << "scrollchain view " << depth;
        const std::vector<GameObject*> contents = ChildrenNamed(*viewports[0], "Content");
        ASSERT_EQ(contents.size(), 1u) << "scrollchain view " << depth;
        EXPECT_TRUE(HasScripts(*contents[0], {"VerticalLayoutGroup", "ContentSizeFitter"})) << "scrollchain view " << depth;
        const std::vector<GameObject*> next = ChildrenNamed(*contents[0], "scrollchain");
        // The children named "scrollchain" have to be all the children there are, so an item
        // stored beside the nested view fails here.
        EXPECT_EQ(contents[0]->GetTransformComponent()->GetChildrenCount(), int(next.size())) << "scrollchain view " << depth;
        EXPECT_EQ(next.size(), depth < kShapeSize ? 1u : 0u) << "scrollchain view " << depth;
        view = next.empty() ? nullptr : next[0];
    }
    // Without a scroll view around them: the items hang directly below the object that carries the
    // layout group, and the toggles below the one with the ToggleGroup.
    const std::vector<GameObject*> layouts = ChildrenNamed(canvas, "layoutitems");
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(ScriptsOf(*layouts[0]), std::vector<std::string>{"VerticalLayoutGroup"});
    ExpectItems(*layouts[0], "Item", {"Image", "LayoutElement"}, "layoutitems");
    const std::vector<GameObject*> groups = ChildrenNamed(canvas, "toggles");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(HasScripts(*groups[0], {"ToggleGroup"}));
    ExpectItems(*groups[0], "Toggle", {"Image", "LayoutElement", "Toggle"}, "toggles");
    // These hold a single Text child with no other script on it. The text itself is not looked at
    // here.
    for (const char* shape : {"longtext", "richtext", "richnest"})
    {
        const std::vector<GameObject*> roots = ChildrenNamed(canvas, shape);
        ASSERT_EQ(roots.size(), 1u) << shape;
        const std::vector<GameObject*> texts = ChildrenNamed(*roots[0], "Text");
        ASSERT_EQ(texts.size(), 1u) << shape;
        EXPECT_EQ(ScriptsOf(*texts[0]), std::vector<std::string>{"Text"}) << shape;
    }
}

// The overlay canvases at the root, in the order stored, their sort orders rising or falling.
void ExpectOverlays()
{
    // The overlays are roots, so there is no father to search below; they are picked by name out
    // of the live game objects.
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassGameObject, gameObjects, false);
    for (const auto& [shape, falling] : {std::pair{"overlays", false}, std::pair{"overlaysreverse", true}})
    {
        std::vector<std::pair<int, int>> orders; // instance ID (the order made), sort order
        for (Object* object : gameObjects)
        {
            auto* gameObject = static_cast<GameObject*>(object);
            // Wrapped in a std::string because shape is a plain const char pointer here.
            if (gameObject->GetName() != std::string(shape))
                continue;
            EXPECT_EQ(gameObject->GetTransformComponent()->GetParent(), nullptr) << shape;
            auto* canvas = static_cast<UI::Canvas*>(gameObject->FindComponentByExactClass(kClassCanvas));
            ASSERT_NE(canvas, nullptr) << shape;
            EXPECT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceOverlay) << shape;
            orders.emplace_back(gameObject->GetInstanceID(), canvas->GetSortingOrder());
        }
        ASSERT_EQ(int(orders.size()), kShapeSize) << shape;
        // Pairs sort by their first member, the instance ID, so the order in which the objects
        // were collected does not matter. For the falling shape, (10, 2), (12, 1), (14, 0) would
        // pass: each sort order is one less than that before it. The first value itself is free.
        std::sort(orders.begin(), orders.end());
        for (size_t i = 1; i < orders.size(); ++i)
            EXPECT_EQ(orders[i].second, orders[i - 1].second + (falling ? -1 : 1)) << shape;
    }
}

// Every class's chain and siblings below the AR scene's content.
void ExpectContentShapes(const std::vector<std::string>& shapes)
{
    // Needs the AR scene loaded, which LoadEveryShape does just before the call.
    GameObject* content = FindSampleGameObject("Content");
    ASSERT_NE(content, nullptr);
    int classes = 0;
    for (const std::string& shape : shapes)
    {
        // Names without a colon are those of the menu and the overlays, which have their own
        // checks. In "chain:Camera" the colon is at 5, and the class name starts at 6.
        const size_t colon = shape.find(':');
        if (colon == std::string::npos)
            continue;
        const int classID = ClassIDOfName(shape.substr(colon + 1).c_str());
        ASSERT_GE(classID, 0) << shape;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the name begins with "chain:". Other names with a colon are taken as siblings. The
        // objects carry the full shape name, prefix included.
        const std::vector<GameObject*> holders = shape.rfind("chain:", 0) == 0 ? LevelsBelow(*content, shape) : ChildrenNamed(*content, shape);
        EXPECT_EQ(int(holders.size()), kShapeSize) << shape;
        for (GameObject* holder : holders)
            EXPECT_NE(holder->FindComponentByExactClass(classID), nullptr) << shape;
        // Counts shapes, not classes: one with both a chain and siblings adds two. The floor of 40
        // below keeps a list that lost its entries from passing with hardly anything checked.
        ++classes;
    }
    // A chain and siblings each of the transforms, the renderers, the colliders, the UI's classes ...
    EXPECT_GE(classes, 2 * 20);
}

// In the test's child: the player over the bundle, the menu's shapes, then the AR scene's.
void LoadEveryShape(const std::string& bundle, const std::vector<std::string>& shapes)
{
    // Set before the runtime starts, replacing a value already there. It changes the child process
    // alone, not the test program that waits for it.
    setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
    {
        PlayerLoadFirstScene();
        GameObject* canvas = FindSampleGameObject("Canvas");
        ASSERT_NE(canvas, nullptr);
        // The menu's checks come before the second load because the canvas was found in the first
        // scene.
        ExpectMenuChains(*canvas);
        ExpectMenuLists(*canvas);
        ExpectOverlays();
        std::string scenePath, sharedAssetsPath;
        int index = -1;
        // Asks for the scene at build index 1; the path, the shared assets' path and the index
        // come back in the last three arguments and go straight into the load.
        ASSERT_TRUE(ResolveSceneToLoad(std::string(), 1, scenePath, sharedAssetsPath, index));
        ASSERT_NE(LoadSceneSynchronously(GetSceneRegistry(), scenePath, sharedAssetsPath, index, 0), nullptr);
        ExpectContentShapes(shapes);
    }
    else
        ADD_FAILURE() << "the player did not start";
    // Reached whether the engine started or not, as the runtime was initialised before that was
    // known.
    PlayerCleanup(true);
}

// The files of a written app, by their path in it; run.args names the app's own folder, which is
// left out.
std::vector<std::pair<std::string, std::string>> AppFiles(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        std::string bytes = ReadFileDirectly(entry.path().string());
        // Makes apps written to different folders comparable: with the folder /tmp/a,
        // "/tmp/a/Data" becomes "<app>/Data". The folder must not be empty, and it is replaced
        // only where it is spelled just as passed in.
        for (size_t at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at))
            bytes.replace(at, folder.size(), "<app>");
        files.emplace_back(std::filesystem::relative(entry.path(), folder).string(), bytes);
    }
    // Directory iteration has no specified order, so two equal apps could otherwise give different
    // lists.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

TEST(SampleAppSweepShapesDeathTest, EveryListedShapeLoadsWhereItsNameSaysAsLargeAsAsked)
{
    // In this style gtest starts the test program anew for the child, which runs this test again
    // from its top to the EXPECT_EXIT. The listing and the writing are therefore done in the child
    // as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::string> shapes = ListedShapes();
    // Also stops the test when the listing failed, since an app without shapes would prove
    // nothing.
    ASSERT_FALSE(shapes.empty());
    TemporaryFolder folder;
    std::string options;
    for (const std::string& shape : shapes)
        options += " -shape " + shape + " " + std::to_string(kShapeSize);
    // All the shapes go into one app, so the checks also show that they don't disturb one another.
    const ProgramRun written = RunProgram(SampleDataCommand(folder.Path(), "-app" + options));
    ASSERT_EQ(written.status, 0) << written.output;
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            LoadEveryShape(bundle, shapes);
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SampleAppSweepShapesTest, WithoutShapesWithEveryShapeEmptyOrWithTheFeedCopiedTheAppIsTheOneTheBuildWrote)
{
    TemporaryFolder folder;
    const std::string plain = folder.Path() + "/Plain";
    const std::string empty = folder.Path() + "/Empty";
    std::string options;
    for (const std::string& shape : ListedShapes())
        options += " -shape " + shape + " 0";
    // The feed copied from the build's app rather than rendered again: the same files too.
    const std::string copied = folder.Path() + "/Copied";
    const std::string feedFrom = std::string(" -feedfrom '") + ORLEN_SAMPLE_APP_PATH + "'";
    // Three ways to write the app, which must give the same files: no shape options, each listed
    // shape at size 0, and the feed copied.
    for (const auto& [app, written] : {std::pair{plain, std::string()}, std::pair{empty, options}, std::pair{copied, feedFrom}})
    {
        const ProgramRun run = RunProgram(SampleDataCommand(app, "-app" + written));
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const auto built = AppFiles(ORLEN_SAMPLE_APP_PATH);
    // An empty list would equal another empty list, so the comparisons need at least one file to
    // mean something.
    ASSERT_FALSE(built.empty());
    // Compared inside EXPECT_TRUE, so a difference prints the message and not the bytes of whole
    // files.
    EXPECT_TRUE(AppFiles(plain) == built) << "the app written without -shape differs from the build's";
    EXPECT_TRUE(AppFiles(empty) == built) << "the app written with every shape at size 0 differs from the build's";
    EXPECT_TRUE(AppFiles(copied) == built) << "the app written with the build's feed copied differs from the build's";
}

// A bundle folder named from the working folder (trailing slash and all) is written there, the
// same files as the build's app.
TEST(SampleAppSweepShapesTest, AFolderNamedFromTheWorkingFolderGetsTheApp)
{
    TemporaryFolder folder;
    // The cd holds for the shell of this command, so the test's own working folder stays as it was
    // and the result is read back by its full path.
    const ProgramRun run = RunProgram("cd '" + folder.Path() + "' && " +
                                      SampleDataCommand("Relative/", std::string("-app -feedfrom '") + ORLEN_SAMPLE_APP_PATH + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto built = AppFiles(ORLEN_SAMPLE_APP_PATH);
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(AppFiles(folder.Path() + "/Relative") == built) << run.output;
}

TEST(SampleAppSweepShapesTest, AShapeTheProgramCannotWriteIsRefusedWithWhy)
{
    struct Refusal
    {
        const char* options;
        bool app;
        // Searched for as a part of the output, so an entry that ends in "cannot be written: "
        // leaves the reason after it open.
        const char* said;
    };
    // The row with "imagechain" before "chain:Component" has a valid shape first: the later one
    // must still be refused before the app's folder is made. Sizes that are absent, not a number
    // or negative get the usage text.
    const Refusal refusals[] = {
        {" -shape nosuch 3", true, "OrlenSampleData: unknown shape 'nosuch'"},
        {" -shape chain:NoSuchClass 3", true, "OrlenSampleData: 'NoSuchClass' in shape 'chain:NoSuchClass' is no component class"},
        {" -shape siblings:Material 3", true, "OrlenSampleData: 'Material' in shape 'siblings:Material' is no component class"},
        {" -shape chain:Behaviour 3", true, "OrlenSampleData: 'Behaviour' in shape 'chain:Behaviour' is an abstract class"},
        {" -shape siblings:MonoBehaviour 3", true, "OrlenSampleData: 'MonoBehaviour' in shape 'siblings:MonoBehaviour' cannot be written: "},
        {" -shape imagechain 3 -shape chain:Component 3", true, "OrlenSampleData: 'Component' in shape 'chain:Component' cannot be written: "},
        {" -shape imagechain 3", false, "OrlenSampleData: -shape needs -app"},
        {" -shape imagechain", true, "usage: OrlenSampleData"},
        {" -shape imagechain many", true, "usage: OrlenSampleData"},
        {" -shape imagechain -3", true, "usage: OrlenSampleData"},
    };
    // One folder serves all the cases because none may create App in it; if one did, the cases
    // after it would fail too.
    TemporaryFolder folder;
    for (const Refusal& refusal : refusals)
    {
        const std::string app = folder.Path() + "/App";
        // The options begin with a space, which separates them from "-app" and does no harm when
        // that is left out.
        const ProgramRun run = RunProgram(SampleDataCommand(app, std::string(refusal.app ? "-app" : "") + refusal.options));
        EXPECT_EQ(run.status, 2) << refusal.options;
        EXPECT_NE(run.output.find(refusal.said), std::string::npos) << refusal.options << "\n" << run.output;
        EXPECT_FALSE(PathExistsDirectly(app)) << refusal.options;
    }
}
