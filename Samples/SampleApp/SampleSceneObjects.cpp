/*
 * Builds the game objects of the sample scenes in code and hands them back as raw pointers for the
 * caller to destroy. Each maker creates an object from a list of component names, fetches the
 * components back by class or position, and fills them from the SampleScene constants or the view
 * passed in. The floor, the baked cubes and the grid cubes all start from MakeSampleCube and then
 * change name, place and scale. Cameras and sprites share one look rotation, so sprites stay
 * parallel to the picture. No state is kept between calls; only the parent links made inside a
 * single call tie objects together.
 */
#include "Samples/SampleApp/SampleSceneObjects.h"
#include "Runtime/Lighting/LightProbeUsage.h"
#include <string>
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/SkyboxComponent.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "common/runtime/ClassIDs.gen.h"

namespace
{
// The rotation whose forward (+Z) axis points along the direction, up +Y.
Quaternionf SampleLookRotation(const Vector3f& forward)
{
    // The direction is normalised here, so callers may pass one of any length, such as a negated
    // camera position.
    Quaternionf rotation = Quaternionf::identity;
    LookRotationToQuaternion(Normalize(forward), Vector3f(0.0f, 1.0f, 0.0f), rotation);
    return rotation;
}

// Taking a reference to an array of exactly four floats makes the compiler reject a colour with
// another number of channels.
ColorRGBAf SampleColor(const float (&color)[4])
{
    return ColorRGBAf{color[0], color[1], color[2], color[3]};
}
} // namespace

GameObject* MakeSampleCamera(const SampleScene::View& view, bool clearWithSkybox, Orlen::Material* ownSkybox, bool listens)
{
    // The component list ends at its first null.
    const char* skybox = ownSkybox != nullptr ? "Skybox" : nullptr;
    const char* listener = listens ? "AudioListener" : nullptr;
    // The optional names are packed to the front, because a null in the first optional slot would
    // hide a name after it. With a listener but no skybox, the slots are "AudioListener", null;
    // with both they are "Skybox", "AudioListener"; with neither, the list ends after "Camera".
    GameObject* gameObject = CreateGameObject("Main Camera", "Transform", "Camera", skybox != nullptr ? skybox : listener,
                                              skybox != nullptr ? listener : nullptr, nullptr);
    // This tests the same condition that put "Skybox" in the list, so the component looked up here
    // is one that was asked for.
    if (ownSkybox != nullptr)
        static_cast<Skybox*>(gameObject->FindComponentByExactClass(kClassSkybox))->SetMaterial(ownSkybox);
    gameObject->SetTagInternal(kMainCameraTag);
    Transform& transform = *gameObject->GetTransformComponent();
    transform.SetLocalPosition(view.cameraPosition);
    // The camera looks at the origin, so its forward direction is its negated position: from (2.2,
    // 1.8, -3.0) it looks along (-2.2, -1.8, 3.0).
    transform.SetLocalRotation(SampleLookRotation(view.cameraPosition * -1.0f));
    Camera& camera = *static_cast<Camera*>(gameObject->FindComponentByExactClass(kClassCamera));
    // The background colour is set either way, but it is the clear colour only with the solid
    // colour flag.
    camera.SetClearFlags(clearWithSkybox ? kCameraClearSkybox : kCameraClearSolidColor);
    camera.SetBackgroundColor(SampleColor(view.clearColor));
    camera.SetFieldOfView(view.fieldOfView);
    // Both sample cameras stand about 4.1 units from the origin, so the cube lies well between the
    // two planes. Content moved closer than 0.3 or farther than 100 would be clipped.
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(100.0f);
    return gameObject;
}

GameObject* MakeSampleLight(const SampleScene::View& view)
{
    GameObject* gameObject = CreateGameObject(view.pointLight ? "Point Light" : "Directional Light", "Transform", "Light", nullptr);
    Transform& transform = *gameObject->GetTransformComponent();
    // The view's light vector has two meanings. For a point light it is a position, and the
    // rotation does not matter. For a directional light it points towards the light, while the
    // light shines along its forward axis, hence the negation: (0.5, 0.8, -0.3) becomes a light
    // travelling along (-0.5, -0.8, 0.3).
    if (view.pointLight)
        transform.SetLocalPosition(view.light);
    else
        transform.SetLocalRotation(SampleLookRotation(view.light * -1.0f));
    Light& light = *static_cast<Light*>(gameObject->FindComponentByExactClass(kClassLight));
    light.SetType(view.pointLight ? kLightPoint : kLightDirectional);
    light.SetColor(SampleColor(view.lightColor));
    light.SetIntensity(view.lightIntensity);
    // Set for both types to keep the code simple; a directional light has no use for a range.
    light.SetRange(view.lightRange);
    // Always a pixel light: the point light of the second scene is drawn by the additive pass
    // rather than folded into the ambient terms the sample shader does not read.
    light.SetRenderMode(kLightRenderModeImportant);
    light.GetShadows().m_Type = view.hardShadows ? kLightShadowsHard : kLightShadowsNone;
    return gameObject;
}

GameObject* MakeSampleSpeaker(AudioClip& clip)
{
    GameObject* gameObject = CreateGameObject("Speaker", "Transform", nullptr);
    // Given its clip before it is attached, when it wakes and plays.
    auto* source = static_cast<AudioSource*>(CreateObjectOfClass(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes before the setters, so the defaults it applies cannot replace the clip, the loop
    // flag or play-on-awake.
    source->Reset();
    source->SetAudioClip(&clip);
    source->SetLoop(true);
    source->m_PlayOnAwake = true;
    gameObject->AttachComponent(*source);
    return gameObject;
}

namespace
{
// A rect transform under the parent, anchored and pivoted at the parent's lower left corner.
RectTransform& PlaceAtLowerLeft(GameObject& gameObject, GameObject& parent, Vector2f position, Vector2f size)
{
    // The cast holds only for objects created with "RectTransform" as their transform, as those in
    // MakeSampleBadgeCanvas are.
    auto* rect = static_cast<RectTransform*>(gameObject.GetTransformComponent());
    rect->SetParent(parent.GetTransformComponent(), Transform::kKeepLocalValues);
    // With both anchors on one point the rect does not stretch with its parent, so the size delta
    // is the size itself. With the pivot in the same corner, the anchored position is the offset
    // between the two lower left corners. The badge, at 8 with size 48, therefore spans 8 to 56 on
    // both axes.
    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
    rect->SetPivot(Vector2f(0.0f, 0.0f));
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return *rect;
}
} // namespace

std::vector<GameObject*> MakeSampleBadgeCanvas(const SampleCanvasScripts& scripts)
{
    GameObject* canvasObject = CreateGameObject("Canvas", "RectTransform", "Canvas", "MonoBehaviour", "MonoBehaviour", nullptr);
    static_cast<UI::Canvas*>(canvasObject->FindComponentByExactClass(kClassCanvas))->SetRenderMode(UI::kScreenSpaceOverlay);
    // The two behaviours have the same class, so a search by class could not tell them apart and
    // they are reached by position in the creation list: 0 RectTransform, 1 Canvas, 2 raycaster, 3
    // scaler. Changing that list means changing these indices.
    static_cast<MonoBehaviour*>(canvasObject->GetComponentAt(2))->SetScript(scripts.raycaster);
    static_cast<MonoBehaviour*>(canvasObject->GetComponentAt(3))->SetScript(scripts.scaler);

    GameObject* badge = CreateGameObject("Badge", "RectTransform", "CanvasRenderer", "MonoBehaviour", nullptr);
    static_cast<MonoBehaviour*>(badge->GetComponentAt(2))->SetScript(scripts.rawImage);
    PlaceAtLowerLeft(*badge, *canvasObject, Vector2f(SampleScene::kBadgeInset, SampleScene::kBadgeInset),
                     Vector2f(SampleScene::kBadgeSize, SampleScene::kBadgeSize));

    GameObject* row = CreateGameObject("Row", "RectTransform", "MonoBehaviour", nullptr);
    // The row has no CanvasRenderer, so its behaviour sits at index 1, not at 2 as in the badge
    // and the swatches.
    static_cast<MonoBehaviour*>(row->GetComponentAt(1))->SetScript(scripts.layoutGroup);
    // The row starts at 2 * 8 + 48 = 64 pixels, which leaves the same 8 pixel gap to the badge as
    // the badge has to the screen edge, and it ends at 160.
    PlaceAtLowerLeft(*row, *canvasObject, Vector2f(SampleScene::kRowInset, SampleScene::kBadgeInset),
                     Vector2f(SampleScene::kRowWidth, SampleScene::kBadgeSize));
    std::vector<GameObject*> made = {canvasObject, badge, row};
    for (const char* name : {"Swatch A", "Swatch B"})
    {
        GameObject* swatch = CreateGameObject(name, "RectTransform", "CanvasRenderer", "MonoBehaviour", nullptr);
        static_cast<MonoBehaviour*>(swatch->GetComponentAt(2))->SetScript(scripts.image);
        // Position and size stay zero here because the row's layout group gives the swatches
        // theirs.
        PlaceAtLowerLeft(*swatch, *row, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f));
        made.push_back(swatch);
    }
    return made;
}

GameObject* MakeSampleParticleEmitter(Orlen::Material& material)
{
    // The system brings its renderer along, as its requirement.
    GameObject* gameObject = CreateGameObject("Particles", "Transform", "ParticleSystem", nullptr);
    gameObject->GetTransformComponent()->SetPosition(SampleScene::kParticleEmitterPosition);
    auto& system = *static_cast<ParticleSystem*>(gameObject->FindComponentByExactClass(kClassParticleSystem));
    // Twenty particles a second that live two seconds settle at about 40 alive at once.
    system.GetEmissionModule().rate.scalar = SampleScene::kParticleRate;
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.scalar = SampleScene::kParticleLifetime;
    initial.startSize.scalar = SampleScene::kParticleSize;
    // Zero speed and the disabled shape module work together: without a shape the particles are
    // born at the emitter's own position, and without speed they stay there.
    initial.startSpeed.scalar = 0.0f;
    const uint8_t* color = SampleScene::kParticleColor;
    initial.startColor.maxColor = ColorRGBA32(color[0], color[1], color[2], color[3]);
    system.GetShapeModule().enabled = false;
    Renderer& renderer = *static_cast<Renderer*>(gameObject->FindComponentByExactClass(kClassParticleSystemRenderer));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orlen::Material>(&material), 0);
    return gameObject;
}

// The common start for the floor, the baked cubes and the grid cubes, so a component added here
// appears on those as well. The collider is optional: if it cannot be added, the cube is still
// returned.
GameObject* MakeSampleCube(Mesh& mesh, Orlen::Material& material)
{
    GameObject* gameObject = CreateGameObject("Cube", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // The mesh goes in before the collider is added, since the collider's box is to fit what the
    // object draws.
    static_cast<MeshFilter*>(gameObject->FindComponentByExactClass(kClassMeshFilter))->SetSharedMesh(PPtr<Mesh>(&mesh));
    Renderer& renderer = *static_cast<Renderer*>(gameObject->FindComponentByExactClass(kClassMeshRenderer));
    // The count is set first so that slot 0 exists when the material is put in it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orlen::Material>(&material), 0);
    // A box around what it draws, as a cube primitive has: rays and bodies meet the cube.
    if (Component* collider = AddComponentByName(*gameObject, "BoxCollider", nullptr))
        ResetAndAwake(*collider);
    return gameObject;
}

std::vector<GameObject*> MakeSampleSkinnedCube(Mesh& mesh, Orlen::Material& material)
{
    GameObject* cube = CreateGameObject("Skinned Cube", "Transform", "SkinnedMeshRenderer", nullptr);
    std::vector<GameObject*> made = {cube};
    // Kept apart from the returned list, which begins with the cube: the renderer needs transforms
    // of bones alone, in bone order.
    std::vector<PPtr<Transform>> bones;
    for (const char* name : {"Bone0", "Bone1"})
    {
        GameObject* bone = CreateGameObject(name, "Transform", nullptr);
        Transform* transform = bone->GetTransformComponent();
        transform->SetParent(cube->GetTransformComponent(), Transform::kKeepLocalValues);
        // The list is empty only on the first pass, so Bone0 gets height 0 and Bone1 gets 0.5.
        // Both are children of the cube rather than of each other, so each height is measured from
        // the cube's centre.
        transform->SetLocalPosition(Vector3f(0.0f, bones.empty() ? 0.0f : SampleScene::kSkinnedCubeLift, 0.0f));
        bones.emplace_back(transform);
        made.push_back(bone);
    }
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(cube->FindComponentByExactClass(kClassSkinnedMeshRenderer));
    renderer.SetSharedMesh(PPtr<Mesh>(&mesh));
    // The mesh's bone indices refer to positions in this array, so index 0 must stay Bone0 and
    // index 1 Bone1, or the wrong corners would be lifted.
    renderer.SetBones(bones.data(), bones.size());
    renderer.SetRootBone(bones[0]);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orlen::Material>(&material), 0);
    return made;
}

GameObject* MakeSampleFloor(Mesh& mesh, Orlen::Material& material)
{
    GameObject* gameObject = MakeSampleCube(mesh, material);
    gameObject->SetName("Floor");
    Transform& transform = *gameObject->GetTransformComponent();
    // The floor is 0.1 thick and centred at -0.55, so its top lies at -0.5, level with the bottom
    // of the unit cube.
    transform.SetLocalPosition(SampleScene::kFloorCentre);
    transform.SetLocalScale(SampleScene::kFloorScale);
    return gameObject;
}

std::vector<GameObject*> MakeSampleBakedCubes(const SampleScene::View& view, Mesh& mesh, Orlen::Material& material)
{
    GameObject* lightmapped = MakeSampleCube(mesh, material);
    lightmapped->SetName("Lightmapped Cube");
    lightmapped->GetTransformComponent()->SetLocalPosition(SampleScene::LightmappedCubeCentre(view));
    lightmapped->GetTransformComponent()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f) * SampleScene::kBakedCubeScale);
    Renderer& lightmappedRenderer = *static_cast<Renderer*>(lightmapped->FindComponentByExactClass(kClassMeshRenderer));
    // The lightmap index is what sets this cube apart from the probe cube; both have their probe
    // usage set to blending.
    lightmappedRenderer.SetLightmapIndex(0);
    // The first two numbers scale the lightmap coordinates and the last two shift them. A scale of
    // zero sends every vertex to (0.5, 0.5), the centre of the one-texel lightmap, whatever
    // coordinates the mesh has.
    lightmappedRenderer.SetLightmapST(Vector4f(0.0f, 0.0f, 0.5f, 0.5f));
    lightmappedRenderer.SetUseLightProbes(kLightProbeUsageBlendProbes);

    GameObject* probeLit = MakeSampleCube(mesh, material);
    probeLit->SetName("Probe Cube");
    probeLit->GetTransformComponent()->SetLocalPosition(SampleScene::ProbeLitCubeCentre(view));
    probeLit->GetTransformComponent()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f) * SampleScene::kBakedCubeScale);
    static_cast<Renderer*>(probeLit->FindComponentByExactClass(kClassMeshRenderer))->SetUseLightProbes(kLightProbeUsageBlendProbes);
    return {lightmapped, probeLit};
}

GameObject* MakeSampleGridCube(Mesh& mesh, Orlen::Material& material, int index, int count)
{
    GameObject* gameObject = MakeSampleCube(mesh, material);
    gameObject->SetName(("Cube " + std::to_string(index)).c_str());
    Transform& transform = *gameObject->GetTransformComponent();
    // The grid depends on the count, so all cubes of one grid need the same count. With 8 cubes
    // the side is 2 and a cell 1.2 wide; cube 5 falls in cell (1, 0, 1), centred at (0.6, -0.6,
    // 0.6), and its scale is 1.2 * 0.6 = 0.72.
    transform.SetLocalPosition(SampleScene::CubeGridCentre(index, count));
    const float scale = SampleScene::CubeGridScale(count);
    transform.SetLocalScale(Vector3f(scale, scale, scale));
    return gameObject;
}

GameObject* MakeSampleSpriteObject(const SampleScene::View& view, Sprite& sprite, Orlen::Material& material, int index, int count)
{
    const std::string name = "Sprite " + std::to_string(index);
    GameObject* gameObject = CreateGameObject(name.c_str(), "Transform", "SpriteRenderer", nullptr);
    Transform& transform = *gameObject->GetTransformComponent();
    // The row is centred on the cube: three sprites stand at -0.7, 0 and 0.7 along the camera's
    // right.
    transform.SetLocalPosition(SampleScene::SpriteCentre(view, index, count));
    // This is the camera's own rotation, not a turn towards the camera's position, so sprites off
    // to the side are not skewed in the picture.
    transform.SetLocalRotation(SampleLookRotation(view.cameraPosition * -1.0f));
    SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject->FindComponentByExactClass(kClassSpriteRenderer));
    renderer.SetSprite(PPtr<Sprite>(&sprite));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Orlen::Material>(&material), 0);
    return gameObject;
}

void ConfigureSampleRenderSettings(RenderSettings& settings, const SampleScene::View& view, Orlen::Material* skybox)
{
    settings.m_SkyboxMaterial = PPtr<Orlen::Material>(skybox);
    // One ambient colour from every side (the base pass reads it as the legacy ambient).
    settings.m_AmbientMode = kAmbientModeFlat;
    // All three ambient colours get the same value, so no direction is tinted differently
    // whichever of them is read.
    settings.m_AmbientSkyColor = SampleColor(view.ambient);
    settings.m_AmbientEquatorColor = SampleColor(view.ambient);
    settings.m_AmbientGroundColor = SampleColor(view.ambient);
    settings.m_AmbientIntensity = 1.0f;
    // Fog is switched off on each call, so a caller that wants fog must enable it afterwards.
    settings.m_Fog = false;
}
