#pragma once
#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UI/Canvas.h"
#include "Samples/SampleApp/SampleAssets.h"
#include "Samples/SampleApp/SampleBundleParts.h"
#include "Samples/SampleApp/SampleScriptFields.h"
#include "Tools/ContentBuilder/ObjectSetWriter.h"
#include "Tools/ContentBuilder/WriterObjects.h"

// The pieces the sample AR app's scenes are written with: the scene being made, its UI's game
// objects and the chains linked as a loader links them. Shared by the app's writer and its
// stored shapes (SampleAppShapes.h).
namespace SampleAppWriting
{
inline constexpr const char* kEngineAssembly = "OrlenEngine.dll";
inline constexpr const char* kUIAssembly = "OrlenEngine.UI.dll";
inline constexpr const char* kArKitAssembly = "ArKit.dll";
inline constexpr const char* kAppAssembly = "AppScripts.dll";

// The ranks of behaviours that reference others: the menu references its panel and spinner, a
// button calls the menu.
inline constexpr int kReferencesBehaviours = 1;
inline constexpr int kCallsBehaviours = 2;

// One scene file being made: its objects in order, the scripts its behaviours use (stored in the
// scene before them) and the game objects made inactive so that no script wakes in the writer.
class SceneBuilder
{
public:
    SceneBuilder(WriterObjects& objects, ObjectSetWriter& set, int64_t& localID) : m_Objects(objects), m_Set(set), m_LocalID(localID) {}

    // An inactive game object with the native components, under the parent when given.
    GameObject& Make(const char* name, std::initializer_list<const char*> components, GameObject* parent = nullptr)
    {
        const char* names[8] = {};
        int i = 0;
        for (const char* component : components)
            names[i++] = component;
        GameObject* made = CreateGameObjectWithHideFlags(name, false, 0, names[0], names[1], names[2], names[3], names[4], names[5],
                                                          names[6], names[7]);
        Adopt(*made, parent);
        m_Inactive.push_back(made);
        return *made;
    }
    // A game object made elsewhere (active, without scripts) joins the scene under the parent.
    GameObject& Adopt(GameObject& gameObject, GameObject* parent)
    {
        if (parent != nullptr)
            gameObject.GetTransformComponent()->SetParent(parent->GetTransformComponent(), Transform::kKeepLocalValues);
        m_Objects.KeepGameObject(&gameObject);
        m_Order.push_back(&gameObject);
        return gameObject;
    }
    // A behaviour of the script; its MonoScript is made once a scene. A behaviour whose fields
    // reference other behaviours is stored after them (a higher rank): a reference to a behaviour is
    // only read once that behaviour has been.
    MonoBehaviour* Script(GameObject& gameObject, const char* assembly, const char* nameSpace, const char* className, int rank = 0)
    {
        const std::string key = std::string(nameSpace) + "." + className;
        int& script = m_Scripts[key];
        if (script == 0)
        {
            auto* made = static_cast<MonoScript*>(m_Objects.New(MonoScript::kClassID));
            made->Init(std::string(), className, nameSpace, assembly, false);
            made->AwakeAfterLoad(kAwakeCreatedFromCode);
            m_Set.Add(m_LocalID++, *made);
            script = made->GetInstanceID();
        }
        MonoBehaviour* behaviour = AddScriptBehaviour(gameObject, script);
        if (behaviour == nullptr)
            m_Failed = true;
        else
            m_Ranks[behaviour] = rank;
        return behaviour;
    }
    // Written active unless listed here.
    void StartsInactive(GameObject& gameObject) { m_StayInactive.push_back(&gameObject); }
    void Fail() { m_Failed = true; }
    bool Failed() const { return m_Failed; }

    // Into the set, stored active where the scene starts them so: every native component, then
    // the behaviours by rank, then the game objects (after all their components). The flags go
    // back with RestoreFlags, so that the writer's objects are destroyed as the inactive ones they are.
    void AddAll()
    {
        for (GameObject* gameObject : m_Inactive)
            if (std::find(m_StayInactive.begin(), m_StayInactive.end(), gameObject) == m_StayInactive.end())
                gameObject->SetSelfActiveInternal(true);
        std::vector<std::pair<int, Component*>> components;
        for (GameObject* gameObject : m_Order)
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentAt(i);
                const auto rank = m_Ranks.find(component);
                components.emplace_back(rank != m_Ranks.end() ? 1 + rank->second : 0, component);
            }
        std::stable_sort(components.begin(), components.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : components)
            m_Set.Add(m_LocalID++, *entry.second);
        for (GameObject* gameObject : m_Order)
            m_Set.Add(m_LocalID++, *gameObject);
    }
    void RestoreFlags()
    {
        for (GameObject* gameObject : m_Inactive)
            gameObject->SetSelfActiveInternal(false);
    }

private:
    WriterObjects& m_Objects;
    ObjectSetWriter& m_Set;
    int64_t& m_LocalID;
    std::map<std::string, int> m_Scripts;
    std::map<const Component*, int> m_Ranks;
    std::vector<GameObject*> m_Order;
    std::vector<GameObject*> m_Inactive;
    std::vector<GameObject*> m_StayInactive;
    bool m_Failed = false;
};

// The scene's render settings and lightmap settings after its objects.
void AddSceneSettings(ObjectSetWriter& set, int64_t& localID, WriterObjects& objects);

inline RectTransform& Rect(GameObject& gameObject)
{
    return *static_cast<RectTransform*>(gameObject.GetTransformComponent());
}

// Anchored at (ax, ay) of the parent (0 to 1 from the lower left), centred there plus the offset.
inline void Place(GameObject& gameObject, float ax, float ay, float x, float y, float width, float height)
{
    RectTransform& rect = Rect(gameObject);
    rect.SetAnchorMin(Vector2f(ax, ay));
    rect.SetAnchorMax(Vector2f(ax, ay));
    rect.SetPivot(Vector2f(0.5f, 0.5f));
    rect.SetAnchoredPosition(Vector2f(x, y));
    rect.SetSizeDelta(Vector2f(width, height));
}

inline void FillParent(GameObject& gameObject)
{
    RectTransform& rect = Rect(gameObject);
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetPivot(Vector2f(0.5f, 0.5f));
    rect.SetAnchoredPosition(Vector2f(0.0f, 0.0f));
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
}

// The scripts and assets both scenes' UI draws with.
struct AppUI
{
    Font* font = nullptr;
};

class AppSceneWriter
{
public:
    AppSceneWriter(SceneBuilder& scene, const AppUI& ui) : m_Scene(scene), m_UI(ui) {}

    // An overlay canvas with the raycaster and the scaler.
    GameObject& Canvas(const char* name, int sortingOrder)
    {
        GameObject& canvas = m_Scene.Make(name, {"RectTransform", "Canvas"});
        auto& component = *static_cast<UI::Canvas*>(canvas.FindComponentByExactClass(kClassCanvas));
        component.SetRenderMode(UI::kScreenSpaceOverlay);
        component.SetSortingOrder(sortingOrder);
        m_Scene.Script(canvas, kUIAssembly, "OrlenEngine.UI", "GraphicRaycaster");
        m_Scene.Script(canvas, kUIAssembly, "OrlenEngine.UI", "CanvasScaler");
        return canvas;
    }
    MonoBehaviour* Image(GameObject& parent, const char* name, std::initializer_list<float> color)
    {
        GameObject& made = m_Scene.Make(name, {"RectTransform", "CanvasRenderer"}, &parent);
        MonoBehaviour* image = m_Scene.Script(made, kUIAssembly, "OrlenEngine.UI", "Image");
        if (image != nullptr)
            Check(ScriptFields(*image).Floats("m_Color", color));
        return image;
    }
    MonoBehaviour* Text(GameObject& parent, const char* name, const std::string& text, int size, std::initializer_list<float> color)
    {
        GameObject& made = m_Scene.Make(name, {"RectTransform", "CanvasRenderer"}, &parent);
        MonoBehaviour* label = m_Scene.Script(made, kUIAssembly, "OrlenEngine.UI", "Text");
        if (label == nullptr)
            return nullptr;
        ScriptFields fields(*label);
        fields.String("m_Text", text).Floats("m_Color", color);
        ScriptFields font(fields.Get("m_FontSettings"));
        // TextAnchor.MiddleCenter is 4.
        font.Reference("m_Font", m_UI.font).Int("m_FontSize", size).Int("m_Alignment", 4);
        Check(fields);
        Check(font);
        FillParent(made);
        return label;
    }
    // A button (an image and the Button script) with a centred label; its click event.
    MonoBehaviour* Button(GameObject& parent, const char* name, const std::string& label, MonoBehaviour** labelText)
    {
        MonoBehaviour* image = Image(parent, name, {0.15f, 0.35f, 0.6f, 1.0f});
        if (image == nullptr)
            return nullptr;
        GameObject& button = image->GetGameObject();
        MonoBehaviour* behaviour = m_Scene.Script(button, kUIAssembly, "OrlenEngine.UI", "Button", kCallsBehaviours);
        MonoBehaviour* text = Text(button, "Label", label, 28, {1, 1, 1, 1});
        if (labelText != nullptr)
            *labelText = text;
        return behaviour;
    }
    void OnClick(MonoBehaviour* button, MonoBehaviour* target, const char* method, const int* intArgument = nullptr,
                 const std::string& stringArgument = std::string())
    {
        if (button == nullptr || target == nullptr ||
            !AddPersistentCall(ScriptFields(*button).Get("m_OnClick"), *target, method, intArgument, stringArgument))
            m_Scene.Fail();
    }
    // The menu's black panel over the canvas, the spinner of its loads over that, and the menu's
    // fields for both with its back button's mode (a BackButtonMode value); the caller checks them.
    ScriptFields MenuOverlay(GameObject& canvas, const char* panelName, MonoBehaviour* menu, int backButtonMode)
    {
        MonoBehaviour* panel = Image(canvas, panelName, {0, 0, 0, 1});
        MonoBehaviour* spinner = Image(canvas, "Spinner", {1, 0.8f, 0.2f, 1});
        if (menu == nullptr || panel == nullptr || spinner == nullptr)
            return ScriptFields(nullptr);
        FillParent(panel->GetGameObject());
        Place(spinner->GetGameObject(), 1.0f, 0.0f, -90.0f, 90.0f, 64.0f, 64.0f);
        ScriptFields fields(*menu);
        fields.Int("backButtonMode", backButtonMode).Reference("fadePanel", panel).Reference(
            "loadingSpinner", spinner->GetGameObject().GetTransformComponent());
        return fields;
    }
    // The UI event system with the touch and the standalone modules.
    void EventSystem()
    {
        GameObject& events = m_Scene.Make("EventSystem", {"Transform"});
        m_Scene.Script(events, kUIAssembly, "OrlenEngine.UI", "EventSystem");
        m_Scene.Script(events, kUIAssembly, "OrlenEngine.UI", "TouchInputModule");
        m_Scene.Script(events, kUIAssembly, "OrlenEngine.UI", "StandaloneInputModule");
    }
    // A source that plays only when asked, everywhere alike (no distance, no panning).
    AudioSource& Source(GameObject& gameObject, AudioClip* clip, bool loop)
    {
        auto* source = static_cast<AudioSource*>(gameObject.FindComponentByExactClass(kClassAudioSource));
        source->SetAudioClip(clip);
        source->SetLoop(loop);
        source->m_PlayOnAwake = false;
        Keyframe flat(0.0f, 0.0f);
        source->panLevelCustomCurve.Assign(&flat, &flat + 1);
        return *source;
    }
    void Check(const ScriptFields& fields)
    {
        if (!fields.Ok())
            m_Scene.Fail();
    }

    SceneBuilder& m_Scene;
    const AppUI& m_UI;
};

// Linked as a loader links them, without re-parenting: SetParent checks the new father's chain and
// announces to the moved subtree, which over a chain of thousands would take minutes.
inline void LinkAsLoaded(GameObject& child, GameObject& father)
{
    Transform* transform = child.GetTransformComponent();
    transform->SetFatherInternal(father.GetTransformComponent());
    father.GetTransformComponent()->GetChildrenInternal().push_back(transform);
}

// A chain of that many levels below the canvas, each the only child of the one before, each level
// with these components. Each is a square centred on its father's lower left corner, placed before
// the link (unparented, the setters touch no subtree): its stored position is the one it had
// without a father, so the load places every level, as it does where a father's size changed
// since the file was stored.
inline void AddRectChain(SceneBuilder& scene, GameObject& canvas, int depth, const char* name, std::initializer_list<const char*> components)
{
    constexpr float kSide = 100.0f;
    GameObject* last = &canvas;
    for (int i = 0; i < depth; ++i)
    {
        GameObject& made = scene.Make(name, components);
        Place(made, 0.0f, 0.0f, 0.0f, 0.0f, kSide, kSide);
        LinkAsLoaded(made, *last);
        last = &made;
    }
}
} // namespace SampleAppWriting
