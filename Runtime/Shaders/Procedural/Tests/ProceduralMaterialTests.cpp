/*
 * Checks procedural materials from the main thread's side: how input values are stored, when a
 * change forces a new link, what a missing package does, how time drives regeneration, how
 * renderer copies get textures, and how the stored form is read back. Tests build a material with
 * MakeMaterial, change it through its own methods, and call Pump where the generation thread's
 * results are needed. State is therefore checked in two places, right after the call for what the
 * main thread does at once, and after Pump for links and generated outputs.
 */
#include "Runtime/Shaders/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Shaders/Procedural/ProceduralHooks.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
SubstanceInput NumericInput(int32_t internalType, uint32_t flags = 0, float minimum = 0, float maximum = 0)
{
    SubstanceInput input;
    input.name = "value";
    input.internalType = internalType;
    input.flags = flags;
    input.minimum = minimum;
    input.maximum = maximum;
    return input;
}
} // namespace

// Passes free-standing inputs straight to SetInputValue, so the material contributes only its
// flags and loading behaviour, not its own input list.
TEST_F(ProceduralTest, SetInputValueRoundsClampsAndFlagsByKind)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingNothing);
    SubstanceInput enumeration = NumericInput(4);
    enumeration.type = kSubstanceInputTypeEnumeration;
    enumeration.enumValues = {{2, "two"}, {5, "five"}};
    struct Row
    {
        const char* what;
        SubstanceInput input;
        float value;
        float stored;
    };
    // The integer rows agree with floor(v + 0.5): 2.5 gives 3, -2.5 gives -2 and -2.6 gives -3.
    // For clamped integers the limits are truncated and applied last: 3.6 rounds to 4, the maximum
    // 3.9 becomes 3, and 3 is stored. Clamping first would let 3.6 through and store 4.
    const Row rows[] = {
        {"an enumeration value not among the items takes the first", enumeration, 3.0f, 2.0f},
        {"an enumeration item is kept", enumeration, 5.0f, 5.0f},
        {"integers round halves up", NumericInput(4), 2.5f, 3.0f},
        {"and below a half down", NumericInput(4), 2.4f, 2.0f},
        {"below zero to the nearest too", NumericInput(4), -2.6f, -3.0f},
        {"a half below zero rounds up", NumericInput(4), -2.5f, -2.0f},
        {"integer vectors alike", NumericInput(9), 7.5f, 8.0f},
        {"clamped integers clamp after rounding", NumericInput(4, kSubstanceInputClamp, 0.0f, 3.9f), 3.6f, 3.0f},
        {"clamped integers at the truncated minimum", NumericInput(4, kSubstanceInputClamp, 1.7f, 8.0f), -4.0f, 1.0f},
        {"clamped floats at the maximum", NumericInput(0, kSubstanceInputClamp, 0.25f, 0.75f), 0.9f, 0.75f},
        {"clamped floats at the minimum", NumericInput(0, kSubstanceInputClamp, 0.25f, 0.75f), 0.1f, 0.25f},
        {"unclamped floats as given", NumericInput(0), 0.9f, 0.9f},
    };
    for (const Row& row : rows)
    {
        // SetInputValue writes into the input, so each row works on a copy. Every expected value
        // is nonzero and so differs from the initial 0, which is why the changed flag must be set
        // in each row.
        SubstanceInput input = row.input;
        const float value[4] = {row.value, row.value, row.value, row.value};
        material->SetInputValue(input, value, 0);
        EXPECT_EQ(row.stored, input.value.scalar[0]) << row.what;
        EXPECT_NE(0u, input.flags & kSubstanceInputChanged) << row.what;
    }

    SubstanceInput same = NumericInput(1);
    same.value.scalar[0] = 0.5f;
    same.value.scalar[1] = 0.5f;
    // The 9s lie past the two components of this input. A comparison of all four would wrongly
    // report a change.
    const float unchanged[4] = {0.5f, 0.5f, 9.0f, 9.0f};
    material->SetInputValue(same, unchanged, 0);
    EXPECT_EQ(0u, same.flags & kSubstanceInputChanged) << "the two components it has are equal";
    SubstanceInput noComponents = NumericInput(6);
    material->SetInputValue(noComponents, unchanged, 0);
    EXPECT_EQ(0u, noComponents.flags & kSubstanceInputChanged);
    EXPECT_EQ(0.0f, noComponents.value.scalar[0]);

    SubstanceInput texture = NumericInput(5);
    texture.type = kSubstanceInputTypeTexture;
    texture.value.texture = PPtr<Texture2D>(1234);
    // The instance ID is the one already held, and the scalar array plays no part in what is
    // checked here.
    material->SetInputValue(texture, unchanged, 1234);
    EXPECT_NE(0u, texture.flags & kSubstanceInputChanged) << "a texture input is changed even by the same texture";

    material->GetData().loadingBehavior = kProceduralLoadingCache;
    SubstanceInput cached = NumericInput(0);
    // A fresh input starts at 0 and receives 0.5, so this is a real change and not the equal-value
    // case above.
    material->SetInputValue(cached, unchanged, 0);
    EXPECT_NE(0u, material->GetData().flags & kProceduralFlagCacheStale) << "a change under the cache makes it stale";

    // This case comes last because the flag stays on the material and would make it ignore the
    // inputs of any case after it.
    material->GetData().flags |= kProceduralFlagLinkFailed;
    SubstanceInput ignored = NumericInput(0);
    material->SetInputValue(ignored, unchanged, 0);
    EXPECT_EQ(0.0f, ignored.value.scalar[0]) << "a material that failed to link ignores inputs";
}

// With the fixed flag, size and seed belong to the link itself, so a new size can't simply be
// pushed. Setting it drops the flag and the shared record at once, and the next request has to
// link again.
TEST_F(ProceduralTest, SizeOrSeedFixedAtLinkRelinksTheMaterial)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 0, kProceduralLoadingGenerate, kProceduralFlagReadable | kProceduralFlagFixedSizeAndSeed);
    ASSERT_TRUE(Pump());
    ASSERT_NE(nullptr, material->GetData().record);
    EXPECT_EQ(4, TextureOf(material, 0)->GetDataWidth());
    // Sizes are exponents of two: (3, 2) means 8 × 4, where the package default (2, 1) gave 4 × 2.
    const float larger[4] = {3, 2, 0, 0};
    ASSERT_TRUE(material->SetInputByName("$outputsize", larger));
    EXPECT_EQ(0u, material->GetData().flags & kProceduralFlagFixedSizeAndSeed);
    EXPECT_EQ(nullptr, material->GetData().record) << "the generation state was released";
    material->RequestGeneration();
    ASSERT_TRUE(Pump());
    EXPECT_EQ(8, TextureOf(material, 0)->GetDataWidth()) << "linked anew, the size is pushed as an input";
    EXPECT_EQ(4, TextureOf(material, 0)->GetDataHeight());
}

// Both materials have a null package. The one that should generate ends up marked as failed, while
// the baked one has no need of a link and keeps its flag clear.
TEST_F(ProceduralTest, AMissingPackageFailsTheLinkUnlessBaked)
{
    ExamplePackage package;
    ProceduralMaterial* generated = MakeMaterial(nullptr, package, 1, kProceduralLoadingGenerate);
    ProceduralMaterial* baked = MakeMaterial(nullptr, package, 1, kProceduralLoadingBaked);
    // Looked at before the pump, while a link request would still be waiting here. Other command
    // types may be present, so the types are checked and not the count.
    const SubstanceCommandQueue& queue = m_System->GetRequestQueue();
    for (size_t i = 0; i < queue.GetCount(); ++i)
        EXPECT_NE(kSubstanceCommandRequestLink, queue[i].type) << "neither is queued for a link: a baked material is never linked";
    ASSERT_TRUE(Pump());
    EXPECT_NE(0u, generated->GetData().flags & kProceduralFlagLinkFailed);
    EXPECT_EQ(0u, baked->GetData().flags & kProceduralFlagLinkFailed);
    for (ProceduralMaterial* material : {generated, baked})
    {
        EXPECT_EQ(nullptr, material->GetData().record);
        EXPECT_EQ(kProceduralUploadPlaceholder, TextureOf(material, 0)->GetOutputRecord().uploadState) << "never generated";
    }
    generated->RequestGeneration();
    baked->RequestGeneration();
    EXPECT_TRUE(m_System->GetRequestQueue().IsEmpty()) << "a failed material is never queued again, nor a baked one";
}

TEST_F(ProceduralTest, AnimationRegeneratesByItsRateOnly)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingNothing, kProceduralFlagAnimated);
    EXPECT_EQ(std::vector<int32_t>{material->GetInstanceID()}, m_System->GetAnimatedMaterials());
    m_System->RegisterAnimatedMaterial(*material);
    EXPECT_EQ(1u, m_System->GetAnimatedMaterials().size()) << "listed once";

    // The requests are a running total since the material was made, not the number for this step.
    struct Step
    {
        float time;
        int requests;
    };
    // Rate 42 ms: a step within 0.042 s of the last does nothing; later or earlier times update.
    for (const Step& step : {Step{0.03f, 0}, Step{0.05f, 1}, Step{0.08f, 1}, Step{0.1f, 2}, Step{0.02f, 3}})
    {
        // Counting from 0: 0.03 is too soon, 0.05 updates, 0.08 is only 0.03 after that, and 0.1
        // is 0.05 after it and updates. 0.02 lies before the last update, so time has gone back
        // and it updates too.
        material->UpdateAnimation(step.time);
        EXPECT_EQ(step.requests, material->GetGenerationRequests()) << step.time;
    }
    EXPECT_EQ(0.02f, material->GetData().FindInput("$time")->value.scalar[0]);
    material->SetAnimationUpdateRate(0);
    // 5.0 is far beyond the last update at 0.02, so only the zero rate can hold the request back.
    material->UpdateAnimation(5.0f);
    EXPECT_EQ(3, material->GetGenerationRequests()) << "rate 0 never regenerates by time";
}

// Follows a copy through its two states: first it shares the source's textures, then its first
// request gives it textures of its own, which take over from the source's once uploaded.
TEST_F(ProceduralTest, ARenderersCopyIsAProceduralMaterialThatMakesItsOwnTextures)
{
    InstallProceduralMaterialHooks();
    ExamplePackage package;
    ProceduralMaterial* source = MakeMaterial(MakeArchive(package), package, 1, kProceduralLoadingGenerate,
                                              kProceduralFlagReadable | kProceduralFlagFixedSizeAndSeed);
    ASSERT_TRUE(Pump());
    Orlen::Material* instance = Orlen::Material::GetInstanceForRenderer(source, 4242);
    auto* copy = ObjectCast<ProceduralMaterial>(instance);
    ASSERT_NE(nullptr, copy);
    // The copy wasn't made by Make, so it is listed by hand for StopService to destroy.
    // Destruction runs backwards through the list, so the copy goes before its source.
    m_Objects.push_back(copy->GetInstanceID());
    EXPECT_STREQ("PlainMaterial (Instance)", copy->GetName());
    // The copy loses the fixed size and seed flag of its source and gains the two flags for
    // rebuilding textures and sharing linked data.
    EXPECT_EQ(kProceduralFlagReadable | kProceduralFlagRebuildTextures | kProceduralFlagSharedLinkedData, copy->GetData().flags);
    EXPECT_EQ(source->GetData().package, copy->GetData().package);
    EXPECT_EQ(source->GetTextures()[0], copy->GetTextures()[0]) << "the source's textures until its first request";

    copy->RequestGeneration();
    ProceduralTexture* own = TextureOf(copy, 0);
    ASSERT_NE(TextureOf(source, 0), own);
    m_Objects.push_back(own->GetInstanceID());
    EXPECT_EQ(copy, own->GetOwner());
    // The new texture remembers the ID it replaces and carries the rebind flag until its first
    // upload, after which the flag is gone.
    EXPECT_EQ(TextureOf(source, 0)->GetTextureID(), own->GetReplacedTextureID());
    EXPECT_NE(0u, own->GetOutputRecord().textureFlags & kProceduralTextureRebindAfterUpload);
    ASSERT_TRUE(Pump());
    EXPECT_EQ(kProceduralUploadGenerated, own->GetOutputRecord().uploadState);
    EXPECT_EQ(0u, own->GetOutputRecord().textureFlags & kProceduralTextureRebindAfterUpload);
    uint32_t size = 0;
    EXPECT_NE(nullptr, source->GetData().package->GetLinkedData("Plain", &size)) << "a lone shared material's link is kept by the package";
    EXPECT_TRUE(copy->GetData().record->packageOwned);
    UninstallProceduralMaterialHooks();
}

TEST_F(ProceduralTest, StoredFormRoundTripsAndReadsOlderData)
{
    ExamplePackage package;
    ProceduralMaterial* material = MakeMaterial(MakeArchive(package), package, 0, kProceduralLoadingNothing,
                                                kProceduralFlagReadable | kProceduralFlagCacheStale);
    // Width and height differ so that swapped fields would show, and so that the version 2 read
    // below can prove both came from one value.
    material->SetSize(10, 11);
    material->GetData().inputs[2].flags = kSubstanceInputHint | kSubstanceInputChanged;

    const std::vector<std::string> tree = DescribeObjectTree(*material);
    // Joined into one text because only the presence of a field name matters, not its depth or
    // position in the tree.
    const std::string joined = [&] {
        std::string text;
        for (const std::string& line : tree)
            text += line + "\n";
        return text;
    }();
    for (const char* field : {"m_Width", "m_GenerateMipmaps", "m_Textures", "m_Flags", "m_LoadingBehavior", "m_SubstancePackage", "SubstanceInput",
                              "alteredTexturesUID", "SubstanceEnumItem", "m_PrototypeName", "m_AnimationUpdateRate", "Hash128"})
        EXPECT_NE(std::string::npos, joined.find(field)) << field;
    EXPECT_EQ(0u, material->GetData().flags & kProceduralFlagCacheStale) << "the type-tree pass clears the stale flag in memory";

    // The type-tree pass has just cleared the stale flag, so it is set again to show that writing
    // clears it as well.
    material->GetData().flags |= kProceduralFlagCacheStale | kProceduralFlagDefaultLoadingBehavior;
    const std::vector<uint8_t> bytes = WriteObjectStream(*material);
    EXPECT_EQ(0u, material->GetData().flags & kProceduralFlagCacheStale) << "so does the write";
    auto* read = Make<ProceduralMaterial>();
    ReadObjectStream<LinearRead>(*read, bytes);
    EXPECT_EQ(10, read->GetWidth());
    EXPECT_EQ(11, read->GetHeight());
    EXPECT_EQ(material->GetTextures(), read->GetTextures());
    EXPECT_EQ(material->GetPackage(), read->GetPackage());
    EXPECT_EQ(kProceduralFlagReadable, read->GetData().flags) << "bits 0x1 and 0x20000 are cleared after reading";
    // The default-behaviour flag was set before writing, yet the stored behaviour wins because its
    // field is present. The version 2 data below lacks the field, and there the flag decides.
    EXPECT_EQ(kProceduralLoadingNothing, read->GetData().loadingBehavior);
    ASSERT_EQ(material->GetData().inputs.size(), read->GetData().inputs.size());
    EXPECT_EQ("mix", read->GetData().inputs[2].name);
    EXPECT_EQ(kSubstanceInputChanged | kSubstanceInputMustPush, read->GetData().inputs[2].flags) << "no hint, must push";
    EXPECT_EQ(material->GetData().inputs[2].alteredTexturesUID, read->GetData().inputs[2].alteredTexturesUID);
    EXPECT_EQ("Tinted", read->GetData().prototypeName);
    EXPECT_EQ(material->GetData().hash, read->GetData().hash);

    // Data of version 2: one m_MaximumSize, no m_GenerateMipmaps, no m_LoadingBehavior.
    material->GetData().flags |= kProceduralFlagDefaultLoadingBehavior;
    material->GetData().prototypeName.clear();
    // Renamed fields are unknown to the reader, which then treats them as absent. The stored width
    // 10 becomes m_MaximumSize and fills both dimensions, while the height 11 is lost under its
    // new name.
    StoredObject stored = StoreObject(*material);
    stored.tree.NodeAt(0).version = 2;
    ASSERT_TRUE(RenameStoredField(stored, "m_Width", "m_MaximumSize"));
    ASSERT_TRUE(RenameStoredField(stored, "m_Height", "m_UnusedHeight"));
    ASSERT_TRUE(RenameStoredField(stored, "m_GenerateMipmaps", "m_UnusedMipmaps"));
    ASSERT_TRUE(RenameStoredField(stored, "m_LoadingBehavior", "m_UnusedBehavior"));
    auto* old = Make<ProceduralMaterial>();
    ReadStoredObject(*old, stored.tree, stored.bytes);
    EXPECT_EQ(10, old->GetWidth());
    EXPECT_EQ(10, old->GetHeight());
    EXPECT_TRUE(old->GetGenerateMipmaps());
    EXPECT_EQ(kProceduralLoadingGenerate, old->GetData().loadingBehavior) << "flag 0x1 gave the default";
    EXPECT_EQ("TintedMaterial", old->GetData().prototypeName) << "an empty prototype name becomes the object's (stored) name";

    // References must reach the remap functor, or the textures and the package would be missed
    // when IDs change. The set makes order and repeated visits irrelevant.
    RecordingRemapFunctor functor;
    RemapObject(*material, functor, false);
    std::set<int32_t> visited;
    for (const auto& visit : functor.visits)
        visited.insert(visit.instanceID);
    EXPECT_TRUE(visited.count(material->GetTextures()[0].GetInstanceID()));
    EXPECT_TRUE(visited.count(material->GetPackage().GetInstanceID()));
}
