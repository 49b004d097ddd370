/*
 * Runs the image effect scripts on a device that records calls instead of drawing, and checks
 * their blits as text. The fixture sets up the device, managers, texture pool and trace functions,
 * then runs managed case tables that return empty text on success. A case names the properties to
 * follow, renders an effect and takes the trace, to which the blit observer has added one line a
 * blit. The observer and the script-callable functions share one trace through a global pointer
 * that is valid from SetUp to TearDown. TearDown destroys the cases' objects first and takes the
 * device out near the end.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptsAddedScope.h"

// The camera image effects of the app scripts on the recording device: the case tables render one
// frame of an effect and read back the trace of its blits (source and destination, the shader and
// pass, the properties the case names as the passes read them) and what the pool still lends.
namespace
{
// The two property lists run in parallel: the name at an index belongs to the ID at the same
// index. Both must be filled and cleared together.
struct BlitTrace
{
    std::vector<int32_t> properties;
    std::vector<std::string> propertyNames;
    std::string lines;
};
// The functions called from scripts have no parameter for the fixture, so they find the trace
// here. It is null outside SetUp and TearDown, and Begin and Take use it without a check.
BlitTrace* gTrace = nullptr;

std::string Number(float value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.0f prints as "1" and 0.1f as
    // "0.1" in spite of its rounding. The expected texts can then use short numbers.
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The case's own textures by their names, pool textures by size and format ("32x16:7").
std::string DescribeTexture(Texture* texture)
{
    if (texture == nullptr)
        return "none";
    // Names that begin with "TempBuffer " are treated as pool names and skipped, so the trace
    // shows such a buffer by its size and format. rfind with position 0 matches at the start of
    // the name only.
    const std::string name = texture->GetName();
    if (!name.empty() && name.rfind("TempBuffer ", 0) != 0)
        return name;
    if (auto* target = dynamic_cast<RenderTexture*>(texture))
        return std::to_string(target->GetWidth()) + "x" + std::to_string(target->GetHeight()) + ":" + std::to_string(target->GetColorFormat());
    return std::to_string(texture->GetDataWidth()) + "x" + std::to_string(texture->GetDataHeight());
}

// Called for each blit with the fixture's trace as data. The values are read at that moment, since
// an effect can change the same material before its next pass. A line has the form
// "source>destination shader#pass name=value".
void RecordBlit(const ImageFilters::BlitRecord& blit, void* data)
{
    BlitTrace& trace = *static_cast<BlitTrace*>(data);
    std::string line = DescribeTexture(blit.source) + ">" + DescribeTexture(blit.destination) + " " + blit.material->GetShader()->GetName() +
                       "#" + std::to_string(blit.pass);
    const Pipeform::PropertySheet* sheet = blit.material->GetPropertySheet();
    for (size_t i = 0; i < trace.properties.size(); ++i)
    {
        const int32_t name = trace.properties[i];
        std::string value;
        // The kinds are tried in the order vector, float, texture, and the first one found is
        // printed. A material without a property sheet prints no properties.
        if (sheet != nullptr && sheet->FindVector(name) >= 0)
        {
            // The vector is read as a colour, so its x, y, z and w stand in r, g, b and a.
            const ColorRGBAf v = blit.material->GetColor(name);
            value = "(" + Number(v.r) + "," + Number(v.g) + "," + Number(v.b) + "," + Number(v.a) + ")";
        }
        else if (sheet != nullptr && sheet->FindFloat(name) >= 0)
            value = Number(blit.material->GetFloat(name));
        else if (TextureID bound; sheet != nullptr && sheet->FindTexture(name, bound) >= 0)
            value = DescribeTexture(TextureIDMap::Find(bound));
        else
            continue;
        // A followed property that the material does not hold is left out of the line, so a case
        // can tell an unset value from a zero.
        line += " " + trace.propertyNames[i] + "=" + value;
    }
    trace.lines += line + "\n";
}

// The trace starts over, following the comma-separated properties.
void TestTraceBegin(ScriptingStringPtr properties)
{
    gTrace->lines.clear();
    gTrace->properties.clear();
    gTrace->propertyNames.clear();
    const std::string names = ScriptingStringToUtf8(properties);
    size_t start = 0;
    // Splits without trimming: "_A,_B" gives two names, a space would become part of a name, and
    // empty text gives none. A comma at the end adds no empty name, because the loop stops once
    // start reaches the length.
    while (start < names.size())
    {
        size_t end = names.find(',', start);
        if (end == std::string::npos)
            end = names.size();
        const std::string name = names.substr(start, end - start);
        gTrace->propertyNames.push_back(name);
        gTrace->properties.push_back(FastPropertyName::Init(name.c_str()));
        // Steps over the comma. After the last name end equals the length, so start passes it and
        // the loop ends.
        start = end + 1;
    }
}

ScriptingStringPtr TestTraceTake()
{
    // The text is copied before the trace is cleared. The followed properties stay, so a case can
    // take the trace after each frame without calling Begin again.
    const std::string lines = gTrace->lines;
    gTrace->lines.clear();
    return NewScriptingString(lines.c_str());
}

// Counts the pool textures that are taken and not yet given back, so a case can notice an effect
// that keeps a temporary.
int TestTraceLentTemporaries() { return int(GetTempTexturePool()->GetTakenCount()); }

// Changes just the capabilities the cases vary. Everything else keeps the values from SetUp, and
// the change lasts until the next call or until TearDown restores the saved set.
void TestTraceSetCaps(bool imageEffects, bool halfFloat, bool compute, bool volumes)
{
    // Support for image effects is steered through render textures whose sizes are not powers of
    // two.
    gGraphicsCaps.npotRenderTextures = imageEffects ? 1 : 0;
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf] = halfFloat;
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGHalf] = halfFloat;
    gGraphicsCaps.hasComputeShaders = compute;
    // A compute device draws indirectly as well.
    gGraphicsCaps.hasInstancing = compute;
    gGraphicsCaps.gl.hasDrawIndirect = compute;
    // The shader level moves together with compute support, 50 with it and 30 without, so the
    // capabilities describe one consistent device.
    gGraphicsCaps.shaderLevel = compute ? 50 : 30;
    gGraphicsCaps.has3DTexture = volumes;
}

// The texture as the device stores one upside down (a negative texel height).
void TestTraceStoreUpsideDown(ScriptingObjectPtr textureObject)
{
    auto* texture = static_cast<Texture*>(GetCachedPtrFromScriptingWrapper(textureObject));
    // A texture that already has a negative texel height is left as it is, so calling this twice
    // does not matter.
    if (texture != nullptr && texture->GetTexelSizeY() > 0.0f)
        texture->SetVerticalFlip(false);
}

int TestTraceAnisoLevel(ScriptingObjectPtr textureObject)
{
    auto* texture = static_cast<Texture*>(GetCachedPtrFromScriptingWrapper(textureObject));
    // -1 marks an object with no native texture behind it, so it cannot be taken for a real level.
    return texture != nullptr ? texture->GetAnisoLevel() : -1;
}

// The immediate-mode vertices drawn since the last call, "x y z" a line.
ScriptingStringPtr TestTraceTakeImmediateVertices()
{
    // When the current device is not the recording one the cast gives null and the result is empty
    // text.
    auto* device = dynamic_cast<RecordingGfxDevice*>(GetGfxDeviceUnchecked());
    std::string vertices;
    if (device != nullptr)
    {
        for (const RecordedGfxCall& call : device->Calls())
            if (call.name == "ImmediateVertex")
                vertices += call.arguments + "\n";
        // Clears every recorded call, not just the vertices, so counts read from the device
        // afterwards start from this point.
        device->ClearCalls();
    }
    return NewScriptingString(vertices.c_str());
}

// A material's vector or matrix property from its sheet; zeros when it has none.
void TestTraceGetMaterialVector(ScriptingObjectPtr materialObject, ScriptingStringPtr name, Vector4f* value)
{
    *value = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    auto* material = static_cast<Orlen::Material*>(GetCachedPtrFromScriptingWrapper(materialObject));
    if (material != nullptr && material->GetPropertySheet() != nullptr)
        material->GetPropertySheet()->FindVector(FastPropertyName::Init(ScriptingStringToUtf8(name).c_str()), *value);
}

void TestTraceGetMaterialMatrix(ScriptingObjectPtr materialObject, ScriptingStringPtr name, Matrix4x4f* value)
{
    // The result starts as the identity, so a material without the matrix yields the identity,
    // where the vector function above yields zeros.
    value->SetIdentity();
    auto* material = static_cast<Orlen::Material*>(GetCachedPtrFromScriptingWrapper(materialObject));
    if (material != nullptr && material->GetPropertySheet() != nullptr)
        material->GetPropertySheet()->FindMatrix(FastPropertyName::Init(ScriptingStringToUtf8(name).c_str()), *value);
}

class ImageEffectScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetUITestScriptImage() != nullptr) << "the test scripts did not open";
        // The capabilities are one global structure. The whole of it is copied before the first
        // change, and TearDown puts it back.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 4096;
        gGraphicsCaps.maxTextureSize = 4096;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        // Runs after the loop that turns every format on, so its choices are the ones that stand.
        // Each test starts with image effects, half-float formats and volume textures, and without
        // compute shaders.
        TestTraceSetCaps(true, true, false, true);
        // The device is in place before the pool, the materials and the scripts are made, and it
        // is taken out after they are gone.
        SetGfxDevice(&m_Device);
        // The table is created first, the script behaviours' handler is registered next, and the
        // table is built last.
        CreateMessageDispatchTable();
        MonoBehaviour::RegisterEngineMessageHandler();
        BuildMessageDispatchTable();
        m_Scripts = std::make_unique<ScriptsAddedScope>();
        CreateTempTexturePool();
        // A time manager of the fixture's own, reset to its starting state, so that time left by
        // other tests does not reach the effects.
        m_Time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->Reset();
        m_Time->ResetTime(false);
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // The plain blits' copy, with programs the recording device takes.
        m_Copy = Orlen::Material::CreateMaterialWithShaderText(
            "Shader \"Hidden/BlitCopy\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } "
            "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }",
            0);
        m_Mapper = ObjectCast<ScriptMapper>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Maps the name to the copy's shader by instance ID, so a lookup of "Hidden/BlitCopy" by
        // name finds the shader made above.
        m_Mapper->GetShaders().Assign({{m_Copy->GetShader()->GetInstanceID(), "Hidden/BlitCopy"}});
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        // Each name must match a method declared on the managed side. The cast to a plain pointer
        // removes the type check, so a changed parameter list here has to be changed there too.
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::Begin", reinterpret_cast<const void*>(&TestTraceBegin));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::Take", reinterpret_cast<const void*>(&TestTraceTake));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::LentTemporaries", reinterpret_cast<const void*>(&TestTraceLentTemporaries));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::SetCaps", reinterpret_cast<const void*>(&TestTraceSetCaps));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::StoreUpsideDown", reinterpret_cast<const void*>(&TestTraceStoreUpsideDown));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::AnisoLevel", reinterpret_cast<const void*>(&TestTraceAnisoLevel));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::GetMaterialVector", reinterpret_cast<const void*>(&TestTraceGetMaterialVector));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::GetMaterialMatrix", reinterpret_cast<const void*>(&TestTraceGetMaterialMatrix));
        RegisterScriptingInternalCall("OrlenTests.UI.EffectTrace::TakeImmediateVertices",
                                      reinterpret_cast<const void*>(&TestTraceTakeImmediateVertices));
        // The global pointer and the observer's data are the same object. That is how the lines
        // RecordBlit writes become the ones Take returns.
        gTrace = &m_Trace;
        ImageFilters::SetBlitObserver(&RecordBlit, &m_Trace);
    }
    void TearDown() override
    {
        // Goes first because the objects made by the cases need the scripts, the pool and the
        // device while they are destroyed. A failure in it fails the test like any other case.
        EXPECT_EQ(RunCase("ImageEffectBaseCases", "DestroyMadeObjects"), "");
        // The observer and the global both point into the fixture, so they are cleared before its
        // members are destroyed.
        ImageFilters::SetBlitObserver(nullptr, nullptr);
        gTrace = nullptr;
        // No render texture may stay active once the pool releases its textures below.
        RenderTexture::SetActive(nullptr);
        // This material is kept by ImageFilters beyond a single blit. It is dropped before the
        // copy shader that the mapper supplied is destroyed.
        ImageFilters::DestroyBlitCopyMaterial();
        // The slot is emptied before the object is destroyed, so no lookup can reach a deleted
        // manager. The time manager below follows the same order.
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        DestroyObject(m_Mapper);
        // The shader is fetched while the material still exists, since the fixture keeps no
        // pointer of its own to it. The material then goes before the shader it uses.
        Shader* copyShader = m_Copy->GetShader();
        DestroyObject(m_Copy);
        DestroyObject(copyShader);
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DestroyObject(m_Time);
        m_Scripts.reset();
        // Textures are released while the pool and the device are both still there.
        GetTempTexturePool()->ReleaseAll();
        DestroyTempTexturePool();
        DestroyMessageDispatchTable();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }
    // Returns empty text when the case passes and a description otherwise. Comparing with ""
    // therefore prints what went wrong inside the script.
    static std::string RunCase(const char* className, const char* method)
    {
        return RunManagedCaseTable("OrlenTests.UI", className, method, GetUITestScriptImage());
    }

    GraphicsCaps m_SavedCaps;
    // The engine is given this member's address, so the fixture must take the device out before it
    // is destroyed.
    RecordingGfxDevice m_Device;
    BlitTrace m_Trace;
    std::unique_ptr<ScriptsAddedScope> m_Scripts;
    // These three are engine objects held by raw pointer. The fixture made them and destroys them
    // itself with DestroyObject.
    TimeManager* m_Time = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Orlen::Material* m_Copy = nullptr;
};
} // namespace

TEST_F(ImageEffectScripts, TheBaseChecksTheDeviceMakesMaterialsOnceAndCachesMeshes)
{
    // Holds the messages logged while the cases run, some of which take a shader away on purpose.
    LogCapture log;
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "ThePlatformCheckAddsTheDepthBitAndFailsWithoutImageEffects"), "");
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "MaterialsAreReusedWhileTheirShaderStaysAndMissingShadersSwitchOff"), "");
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "CoveringMeshesSplitAtTheirLimitAndAreCachedByPixelCount"), "");
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "DistortBlitMirrorsTheCentreOfAnUpsideDownSource"), "");
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "TheQuadHelpersDrawEveryPassWithTheirCorners"), "");
}

// No log is captured here, unlike in the other tests of this fixture.
TEST_F(ImageEffectScripts, BlurAndBloomEffectsBlitTheirPassesAndGiveEveryTemporaryBack)
{
    EXPECT_EQ(RunCase("BlurEffectCases", "BlurOptimizedReducesThenBlursInPassPairs"), "");
    EXPECT_EQ(RunCase("BlurEffectCases", "BloomOptimizedCutsBlursAndComposites"), "");
    EXPECT_EQ(RunCase("BlurEffectCases", "TheConeBlurDownsamplesAndTapsOutwards"), "");
}

TEST_F(ImageEffectScripts, AntialiasingPicksItsModesMaterialAndCopiesWithoutOne)
{
    LogCapture log;
    EXPECT_EQ(RunCase("AntialiasingCases", "EachModeBlitsItsOwnWay"), "");
}

TEST_F(ImageEffectScripts, MissingShadersPassTheImageThroughAndSameTextureBlitsReadACopy)
{
    LogCapture log;
    // The two cases are run separately, and a failure in the first does not stop the second.
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "AMissingShaderCopiesTheImageThrough"), "");
    EXPECT_EQ(RunCase("ImageEffectBaseCases", "ABlitIntoItsOwnSourceReadsACopy"), "");
}

TEST_F(ImageEffectScripts, TheLargerEffectsKeepTheirSettingsInRangeAndRunTheirPasses)
{
    LogCapture log;
    for (const char* method : {"BloomClampsItsPassesAndSkipsFlaresWithoutStrength", "BloomAndFlaresRaisesItsPassesAndHandsTheCutOn",
                               "MotionBlurClampsItsVelocityLimitAndPicksItsFilter", "ColourCorrectionBakesRampsAndConvertsLookupStrips",
                               "TheRampMapsThroughItsOwnMaterialAndCopiesWithoutARamp",
                               "ContrastEffectsReduceBlurAndAdapt", "DepthOfFieldKeepsItsSettingsInRangeAndPicksItsDiscPasses"})
    {
        // The case name is added to a failure message, since all the cases share one expectation
        // line.
        SCOPED_TRACE(method);
        // Capabilities are set again before each case, because a case may change them from its
        // script and the next one must not inherit that.
        TestTraceSetCaps(true, true, false, true);
        EXPECT_EQ(RunCase("LargerEffectCases", method), "");
    }
}

// The scatter method needs compute shaders; the recording device takes its buffers and draws.
TEST_F(ImageEffectScripts, TheDepthOfFieldScattersItsBokehAtFullAndHalfSizeOnAComputeDevice)
{
    LogCapture log;
    // Drops the calls recorded during SetUp, so the counts below belong to this case alone.
    m_Device.ClearCalls();
    // The fixture starts without compute shaders and this body does not turn them on, so that is
    // left to the case.
    EXPECT_EQ(RunCase("ScatterEffectCases", "DepthOfFieldScattersItsBokehAtFullAndHalfSize"), "");
    // Each frame appends through random-write target 1, counts the points into the draw arguments
    // and draws them as sprites with one indirect draw.
    EXPECT_EQ(m_Device.Count("SetRandomWriteTargetBuffer"), 2);
    // The case renders one frame at full size and one at half size. One call a frame gives 2 for
    // each of these counts, so a repeated or skipped step shows up.
    EXPECT_EQ(m_Device.Count("ClearRandomWriteTargets"), 2);
    EXPECT_EQ(m_Device.Count("CopyComputeBufferCount"), 2);
    EXPECT_EQ(m_Device.Count("DrawNullGeometryIndirect"), 2);
}

TEST_F(ImageEffectScripts, TheSecondSetOfEffectsKeepTheirSettingsInRangeAndRunTheirPasses)
{
    // One capture spans all the cases, so the counts at the end are totals over the whole loop.
    LogCapture log;
    for (const char* method : {"DepthOfFieldWorksAtItsResolutionLevelsAndBlursItsLayers", "EdgeDetectionAsksForTheTexturesItsModeReads",
                               "TheDisplacementsHandOverTheirStrengthsAndTurns", "TheFogTakesTheCornerRaysHeightAndSceneFog",
                               "SunShaftsWorkAtTheirResolutionAndIterations", "TheTintsAndTheOverlayBlitTheirOnePass",
                               "TheAccumulationIsKeptAndRemadeOnASizeChange", "FilmNoiseDrawsItsCellGridAndCopiesWithoutItsTextures",
                               "TheOcclusionEffectsAskForTheirTexturesAndKeepTheirRanges", "TiltShiftPicksItsPassAndTonemappingItsLevels",
                               "TheVignetteRunsItsStagesAsItsStrengthsAsk"})
    {
        SCOPED_TRACE(method);
        TestTraceSetCaps(true, true, false, true);
        EXPECT_EQ(RunCase("SecondEffectCases", method), "");
    }
    // Exactly one of each message is expected. A second copy, for instance from an effect that
    // complains again on every frame, would fail the test just as a missing one would.
    EXPECT_EQ(log.Count("Noise & Grain effect failing as noise texture is not assigned. please assign."), 1);
    EXPECT_EQ(log.Count("Noise shaders are not set up! Disabling noise effect."), 1);
    EXPECT_EQ(log.Count("No valid adaptive tone mapping type chosen: the image is copied unchanged."), 1);
}
