#include "Samples/SampleApp/SampleAppShapes.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/UI/CanvasGroup.h"

using namespace SampleAppWriting;

namespace SampleAppShapes
{
namespace
{
constexpr const char* kChainPrefix = "chain:";
constexpr const char* kSiblingsPrefix = "siblings:";

// Where a stored chain or list of the UI starts: a square in the canvas's lower left quarter.
constexpr float kShapeSide = 300.0f;
// A chain's level: a square of this side.
constexpr float kLevelSide = 100.0f;
// A layout group's children ask for this much height each (the width the group gives them).
constexpr float kItemHeight = 20.0f;

// The classes the chains and siblings cannot hold, and why.
struct Unwritable
{
    int classID;
    const char* reason;
};
constexpr Unwritable kUnwritable[] = {
    {kClassComponent, "the base of every component: one of its own does nothing"},
    {kClassMonoBehaviour, "a script behaviour: it needs a script class, which the UI shapes name (Image, Mask, layout groups ...)"},
};

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The class a "chain:" or "siblings:" name holds; empty for any other name.
std::string ClassOfShape(const std::string& name)
{
    for (const char* prefix : {kChainPrefix, kSiblingsPrefix})
        if (StartsWith(name, prefix))
            return name.substr(std::char_traits<char>::length(prefix));
    return std::string();
}

const char* UnwritableReason(int classID)
{
    for (const Unwritable& entry : kUnwritable)
        if (entry.classID == classID)
            return entry.reason;
    return nullptr;
}

// The transform a level holding the class has: the class itself when it is one, a rect transform
// when the class needs one (a canvas), else a plain transform.
const char* TransformFor(int classID)
{
    if (classID == kClassTransform || classID == kClassRectTransform)
        return nullptr;
    const ComponentClassSet& required = GetRequiredComponentClasses(classID);
    return std::find(required.begin(), required.end(), int(kClassRectTransform)) != required.end() ? "RectTransform" : "Transform";
}

// A game object holding the class (and what it needs), as a level or a sibling; a particle system
// comes with its renderer, as one is always made.
GameObject& MakeHolder(SceneBuilder& scene, const char* name, const std::string& className)
{
    const int classID = ClassIDOfName(className.c_str());
    const char* transform = TransformFor(classID);
    GameObject& made = transform == nullptr ? scene.Make(name, {className.c_str()})
                       : classID == kClassParticleSystem
                           ? scene.Make(name, {transform, className.c_str(), "ParticleSystemRenderer"})
                           : scene.Make(name, {transform, className.c_str()});
    if (made.FindComponentByExactClass(classID) == nullptr)
    {
        PrintfConsole("A game object could not hold a %s\n", className.c_str());
        scene.Fail();
    }
    return made;
}

// A rect transform game object below the father, filling it.
GameObject& MakeUI(SceneBuilder& scene, const char* name, std::initializer_list<const char*> components, GameObject& father)
{
    GameObject& made = scene.Make(name, components);
    FillParent(made);
    LinkAsLoaded(made, father);
    return made;
}

MonoBehaviour* UIScript(SceneBuilder& scene, GameObject& gameObject, const char* className, int rank = 0)
{
    return scene.Script(gameObject, kUIAssembly, "OrlenEngine.UI", className, rank);
}

// A graphic's script on a game object that already has its canvas renderer, in a light grey.
MonoBehaviour* Graphic(AppSceneWriter& app, GameObject& gameObject, const char* className)
{
    MonoBehaviour* graphic = UIScript(app.m_Scene, gameObject, className);
    if (graphic != nullptr)
        app.Check(ScriptFields(*graphic).Floats("m_Color", {0.8f, 0.8f, 0.8f, 1.0f}));
    return graphic;
}

// A content size fitter fitting the preferred size both ways.
void PreferredFitter(AppSceneWriter& app, GameObject& gameObject)
{
    if (MonoBehaviour* fitter = UIScript(app.m_Scene, gameObject, "ContentSizeFitter"))
        // SizeFitMode.UsePreferredSize.
        app.Check(ScriptFields(*fitter).Int("m_HorizontalFit", 2).Int("m_VerticalFit", 2));
}

// The level's scripts of a UI chain: "Image", "Mask", "RectMask2D", "VerticalLayoutGroup",
// "ContentSizeFitter" (preferred both ways), "Selectable", in the order given; those of every second
// level after them.
struct UIChain
{
    const char* name;
    bool canvasRenderer;
    bool canvasGroup;
    std::vector<const char*> scripts;
    std::vector<const char*> everySecondScripts = {};
    float groupAlpha = 1.0f;
    bool pixelPerfectCanvas = false; // the menu's canvas made pixel-perfect
};

const std::vector<UIChain>& UIChains()
{
    static const std::vector<UIChain> chains = {
        {"imagechain", true, false, {"Image"}},
        {"maskchain", true, false, {"Image", "Mask"}},
        {"rectmaskchain", true, false, {"Image", "RectMask2D"}},
        {"groupchain", true, true, {}},
        {"grouponlychain", false, true, {}},
        {"groupimagechain", true, true, {"Image"}},
        {"layoutchain", true, false, {"Image", "VerticalLayoutGroup"}},
        {"fitterchain", false, false, {"VerticalLayoutGroup", "ContentSizeFitter"}},
        {"fadedgroupchain", true, true, {"Image"}, {}, 0.5f},
        {"groupselectablechain", true, true, {"Image", "Selectable"}},
        {"layoutrootchain", true, false, {"Image"}, {"VerticalLayoutGroup"}},
        {"pixelperfectchain", true, false, {"Image"}, {}, 1.0f, true},
    };
    return chains;
}

// The square every stored list and chain of the menu starts in.
GameObject& ShapeRoot(AppSceneWriter& app, GameObject& canvas, const char* name, std::initializer_list<const char*> components)
{
    GameObject& root = app.m_Scene.Make(name, components);
    Place(root, 0.25f, 0.25f, 0.0f, 0.0f, kShapeSide, kShapeSide);
    LinkAsLoaded(root, canvas);
    return root;
}

void AddUIChain(AppSceneWriter& app, GameObject& canvas, const UIChain& chain, int depth)
{
    SceneBuilder& scene = app.m_Scene;
    if (chain.pixelPerfectCanvas)
        static_cast<UI::Canvas*>(canvas.FindComponentByExactClass(kClassCanvas))->SetPixelPerfect(true);
    GameObject* last = &canvas;
    for (int i = 0; i < depth; ++i)
    {
        const char* name = chain.name;
        GameObject& level = chain.canvasRenderer ? (chain.canvasGroup ? scene.Make(name, {"RectTransform", "CanvasGroup", "CanvasRenderer"})
                                                                      : scene.Make(name, {"RectTransform", "CanvasRenderer"}))
                                                 : (chain.canvasGroup ? scene.Make(name, {"RectTransform", "CanvasGroup"})
                                                                      : scene.Make(name, {"RectTransform"}));
        // As the other stored chains: a square centred on its father's lower left corner.
        Place(level, 0.0f, 0.0f, 0.0f, 0.0f, kLevelSide, kLevelSide);
        if (chain.groupAlpha != 1.0f)
            static_cast<UI::CanvasGroup*>(level.FindComponentByExactClass(kClassCanvasGroup))->SetAlpha(chain.groupAlpha);
        std::vector<const char*> scripts = chain.scripts;
        if (i % 2 == 1)
            scripts.insert(scripts.end(), chain.everySecondScripts.begin(), chain.everySecondScripts.end());
        for (const char* script : scripts)
        {
            if (std::string(script) == "Image")
                Graphic(app, level, "Image");
            else if (std::string(script) == "ContentSizeFitter")
                PreferredFitter(app, level);
            else
                UIScript(scene, level, script);
        }
        LinkAsLoaded(level, *last);
        last = &level;
    }
}

// A list item's height as a layout group asks for it: a layout element's (an image without a
// sprite has no height of its own, and the group sizes its children).
void ItemHeight(AppSceneWriter& app, GameObject& item)
{
    if (MonoBehaviour* element = UIScript(app.m_Scene, item, "LayoutElement"))
        app.Check(ScriptFields(*element).Float("m_MinHeight", kItemHeight).Float("m_PreferredHeight", kItemHeight));
}

// That many images below the father, each asking the layout for its height.
void AddItems(AppSceneWriter& app, GameObject& father, int count)
{
    for (int i = 0; i < count; ++i)
    {
        GameObject& item = app.m_Scene.Make("Item", {"RectTransform", "CanvasRenderer"});
        Place(item, 0.0f, 1.0f, 0.0f, 0.0f, kShapeSide, kItemHeight);
        Graphic(app, item, "Image");
        ItemHeight(app, item);
        LinkAsLoaded(item, father);
    }
}

// A scroll view below the father (the canvas: in the shapes' square; else filling it): its viewport
// an image clipped by the mask class, its content a vertical layout group growing with its items
// (that many images); the content.
GameObject& AddScrollView(AppSceneWriter& app, GameObject& father, bool atCanvas, const char* name, const char* maskClass, int count)
{
    SceneBuilder& scene = app.m_Scene;
    GameObject& view = atCanvas ? ShapeRoot(app, father, name, {"RectTransform", "CanvasRenderer"})
                                : MakeUI(scene, name, {"RectTransform", "CanvasRenderer"}, father);
    Graphic(app, view, "Image");
    GameObject& viewport = MakeUI(scene, "Viewport", {"RectTransform", "CanvasRenderer"}, view);
    Graphic(app, viewport, "Image");
    UIScript(scene, viewport, maskClass);
    GameObject& content = scene.Make("Content", {"RectTransform"});
    RectTransform& rect = Rect(content);
    rect.SetAnchorMin(Vector2f(0.0f, 1.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetPivot(Vector2f(0.5f, 1.0f));
    rect.SetSizeDelta(Vector2f(0.0f, kItemHeight * float(count)));
    LinkAsLoaded(content, viewport);
    if (MonoBehaviour* group = UIScript(scene, content, "VerticalLayoutGroup"))
        app.Check(ScriptFields(*group).Bool("m_ExpandChildHeight", false));
    if (MonoBehaviour* fitter = UIScript(scene, content, "ContentSizeFitter"))
        app.Check(ScriptFields(*fitter).Int("m_VerticalFit", 2));
    AddItems(app, content, count);
    // The scroll rect references its content and viewport (native components, stored before it).
    if (MonoBehaviour* scroll = UIScript(scene, view, "ScrollRect"))
        app.Check(ScriptFields(*scroll)
                      .Reference("m_Content", content.GetTransformComponent())
                      .Reference("m_Viewport", viewport.GetTransformComponent())
                      .Bool("m_Horizontal", false));
    return content;
}

// Scroll views that deep, each the only item of the content of the one before.
void AddNestedScrollViews(AppSceneWriter& app, GameObject& canvas, const char* name, int depth)
{
    GameObject* father = &canvas;
    for (int i = 0; i < depth; ++i)
        father = &AddScrollView(app, *father, i == 0, name, "RectMask2D", 0);
}

void AddLayoutItems(AppSceneWriter& app, GameObject& canvas, int count)
{
    GameObject& layout = ShapeRoot(app, canvas, "layoutitems", {"RectTransform"});
    if (MonoBehaviour* group = UIScript(app.m_Scene, layout, "VerticalLayoutGroup"))
        app.Check(ScriptFields(*group).Bool("m_ExpandChildHeight", false));
    AddItems(app, layout, count);
}

void AddToggles(AppSceneWriter& app, GameObject& canvas, int count)
{
    SceneBuilder& scene = app.m_Scene;
    GameObject& groupObject = ShapeRoot(app, canvas, "toggles", {"RectTransform"});
    MonoBehaviour* group = UIScript(scene, groupObject, "ToggleGroup");
    if (MonoBehaviour* layout = UIScript(scene, groupObject, "VerticalLayoutGroup"))
        app.Check(ScriptFields(*layout).Bool("m_ExpandChildHeight", false));
    for (int i = 0; i < count; ++i)
    {
        GameObject& toggleObject = scene.Make("Toggle", {"RectTransform", "CanvasRenderer"});
        Place(toggleObject, 0.0f, 1.0f, 0.0f, 0.0f, kShapeSide, kItemHeight);
        MonoBehaviour* image = Graphic(app, toggleObject, "Image");
        ItemHeight(app, toggleObject);
        // The toggle references its group and its graphic: stored after both.
        MonoBehaviour* toggle = UIScript(scene, toggleObject, "Toggle", kReferencesBehaviours);
        if (toggle == nullptr || group == nullptr || image == nullptr)
            scene.Fail();
        else
            app.Check(ScriptFields(*toggle).Reference("m_Group", group).Reference("m_TargetGraphic", image).Bool("m_IsOn", i == 0));
        LinkAsLoaded(toggleObject, groupObject);
    }
}

void AddOverlays(AppSceneWriter& app, const char* name, int count, bool falling)
{
    for (int i = 0; i < count; ++i)
    {
        GameObject& overlay = app.m_Scene.Make(name, {"RectTransform", "Canvas"});
        auto& canvas = *static_cast<UI::Canvas*>(overlay.FindComponentByExactClass(kClassCanvas));
        canvas.SetRenderMode(UI::kScreenSpaceOverlay);
        canvas.SetSortingOrder(falling ? count - i : i + 1);
    }
}

// A text of the canvas's font that may hold rich-text tags.
void AddText(AppSceneWriter& app, GameObject& canvas, const char* name, const std::string& text, bool rich)
{
    GameObject& root = ShapeRoot(app, canvas, name, {"RectTransform"});
    MonoBehaviour* label = app.Text(root, "Text", text, 14, {1, 1, 1, 1});
    if (label != nullptr)
        app.Check(ScriptFields(ScriptFields(*label).Get("m_FontSettings")).Bool("m_RichText", rich));
}

std::string Letters(int count)
{
    std::string letters(size_t(std::max(count, 0)), 'a');
    for (size_t i = 0; i < letters.size(); ++i)
        letters[i] = char('a' + i % 26);
    return letters;
}

std::string Repeated(const char* text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}
} // namespace

const std::vector<std::string>& MenuShapeNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made = {"rectmaskitems", "maskitems", "scrollchain", "layoutitems"};
        for (const UIChain& chain : UIChains())
            made.push_back(chain.name);
        made.insert(made.end(), {"toggles", "overlays", "overlaysreverse", "longtext", "richtext", "richnest"});
        return made;
    }();
    return names;
}

std::vector<ShapeClass> SampleAppShapeClasses()
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    CollectDerivedClassIDs(kClassComponent, classIDs, true);
    std::vector<ShapeClass> classes;
    for (int classID : classIDs)
    {
        const char* reason = UnwritableReason(classID);
        classes.push_back({ClassNameOfID(classID), reason != nullptr ? reason : ""});
    }
    return classes;
}

std::string ShapeProblem(const std::string& name)
{
    const std::vector<std::string>& menu = MenuShapeNames();
    if (std::find(menu.begin(), menu.end(), name) != menu.end())
        return std::string();
    const std::string className = ClassOfShape(name);
    if (className.empty())
        return "unknown shape '" + name + "': a menu shape (" + [&menu] {
            std::string list;
            for (const std::string& known : menu)
                list += (list.empty() ? "" : ", ") + known;
            return list;
        }() + ") or chain:<component class> or siblings:<component class>";
    const int classID = ClassIDOfName(className.c_str());
    if (classID < 0 || !IsDerivedFromClassID(classID, kClassComponent))
        return "'" + className + "' in shape '" + name + "' is no component class";
    if (const ClassRecord* record = FindClassRecord(classID); record == nullptr || record->isAbstract)
        return "'" + className + "' in shape '" + name + "' is an abstract class";
    if (const char* reason = UnwritableReason(classID))
        return "'" + className + "' in shape '" + name + "' cannot be written: " + reason;
    return std::string();
}

void AddMenuShape(AppSceneWriter& app, GameObject& canvas, const std::string& name, int size)
{
    // None of a shape is no shape: not even its list's root.
    if (size <= 0)
        return;
    if (name == "rectmaskitems" || name == "maskitems")
        return void(AddScrollView(app, canvas, true, name.c_str(), name == "maskitems" ? "Mask" : "RectMask2D", size));
    if (name == "scrollchain")
        return AddNestedScrollViews(app, canvas, "scrollchain", size);
    if (name == "layoutitems")
        return AddLayoutItems(app, canvas, size);
    for (const UIChain& chain : UIChains())
        if (name == chain.name)
            return AddUIChain(app, canvas, chain, size);
    if (name == "toggles")
        return AddToggles(app, canvas, size);
    if (name == "overlays" || name == "overlaysreverse")
        return AddOverlays(app, name.c_str(), size, name == "overlaysreverse");
    if (name == "longtext")
        return AddText(app, canvas, "longtext", Letters(size), false);
    if (name == "richtext")
        return AddText(app, canvas, "richtext", Repeated("<b>x</b>", size), true);
    if (name == "richnest")
        return AddText(app, canvas, "richnest", Repeated("<b>", size) + "x" + Repeated("</b>", size), true);
}

void AddContentShape(SceneBuilder& scene, GameObject& content, const std::string& name, int size)
{
    const std::string className = ClassOfShape(name);
    if (className.empty())
        return;
    const bool chain = StartsWith(name, kChainPrefix);
    GameObject* last = &content;
    for (int i = 0; i < size; ++i)
    {
        GameObject& made = MakeHolder(scene, name.c_str(), className);
        LinkAsLoaded(made, chain ? *last : content);
        last = &made;
    }
}
} // namespace SampleAppShapes
