#pragma once
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Tools/ContentBuilder/ProceduralPackageWriter.h"

// The example package: prototype "Tinted" blends a tint over a left-to-right grey gradient by
// "mix" (outputs "diffuse" and "gradient") and shows the image input "picture" ("picture"); a
// second prototype "Plain" is one uniform colour ("colour") with a "$time" input. Output size 2^2 × 2^1.
struct ExamplePackage
{
    ProceduralPackageBuilder builder;
    uint32_t diffuse = 0, gradient = 0, picture = 0, colour = 0;

    ExamplePackage()
    {
        builder.AddPrototype("Tinted");
        builder.AddInput("$outputsize", kKitInputInteger2, 2, 1);
        builder.AddInput("$randomseed", kKitInputInteger);
        const uint32_t mix = builder.AddInput("mix", kKitInputFloat1, 0.5f);
        const uint32_t tint = builder.AddInput("tint", kKitInputFloat4, 1, 0, 0, 1);
        const uint32_t image = builder.AddInput("picture", kKitInputImage);
        KitNode ramp;
        ramp.operation = kKitNodeGradient;
        const float rampParams[8] = {0, 0, 0, 1, 1, 1, 1, 1};
        std::copy(rampParams, rampParams + 8, ramp.params);
        const uint32_t rampNode = builder.AddNode(ramp);
        KitNode tintNode;
        tintNode.bindings = {{0, tint, 0}, {1, tint, 1}, {2, tint, 2}, {3, tint, 3}};
        const uint32_t tintIndex = builder.AddNode(tintNode);
        KitNode blend;
        blend.operation = kKitNodeBlend;
        blend.sourceA = tintIndex;
        blend.sourceB = rampNode;
        blend.bindings = {{0, mix, 0}};
        const uint32_t blendNode = builder.AddNode(blend);
        KitNode shown;
        shown.operation = kKitNodeImage;
        shown.imageInputUID = image;
        const uint32_t shownNode = builder.AddNode(shown);
        diffuse = builder.AddOutput("diffuse", blendNode);
        gradient = builder.AddOutput("gradient", rampNode);
        picture = builder.AddOutput("picture", shownNode);

        builder.AddPrototype("Plain");
        builder.AddInput("$outputsize", kKitInputInteger2, 1, 1);
        builder.AddInput("$time", kKitInputFloat1);
        KitNode uniform;
        const float green[4] = {0, 1, 0, 1};
        std::copy(green, green + 4, uniform.params);
        colour = builder.AddOutput("colour", builder.AddNode(uniform));
    }

    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f + 0.5f); }
    // The diffuse output at pixel x of 4 for mix m over tint (r, g, b, a), computed on its own.
    static std::vector<uint8_t> DiffusePixel(int x, float mix, const float tint[4])
    {
        const float t = (x + 0.5f) / 4.0f;
        std::vector<uint8_t> pixel(4);
        for (int c = 0; c < 4; ++c)
        {
            const float ramp = c < 3 ? t : 1.0f;
            pixel[size_t(c)] = Byte(tint[c] + (ramp - tint[c]) * mix);
        }
        return pixel;
    }
};

// The objects and the service of one test: made by the helpers, destroyed when the test ends.
class ProceduralObjects
{
protected:
    void StartService() { m_System = CreateSubstanceSystem(); }
    void StopService()
    {
        if (GetSubstanceSystem() != nullptr)
            Pump();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectByInstanceID(*it);
        m_Objects.clear();
        DestroySubstanceSystem();
    }

    template<class T>
    T* Make()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // Runs the service's frame step until it has nothing left, within a minute (it returns as soon
    // as it is done; a loaded machine can take long).
    bool Pump()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        m_System->Update(false);
        while (m_System->IsBusy())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            m_System->Update(false);
        }
        return true;
    }

    SubstanceArchive* MakeArchive(const ExamplePackage& package)
    {
        auto* archive = Make<SubstanceArchive>();
        archive->SetPackageBytes(package.builder.Write());
        return archive;
    }

    // A material of one prototype with one texture per output (ProceduralOutputFormat 1, RAW,
    // one mip level), its inputs as the package describes them, awoken as if loaded.
    ProceduralMaterial* MakeMaterial(SubstanceArchive* archive, const ExamplePackage& package, size_t prototype, int32_t loadingBehavior,
                                     uint32_t flags = kProceduralFlagReadable, bool knowUIDs = true)
    {
        const ProceduralPackageBuilder::Prototype description = package.builder.Describe()[prototype];
        auto* material = Make<ProceduralMaterial>();
        material->SetName((description.name + "Material").c_str());
        material->SetPackage(archive);
        ProceduralMaterialData& data = material->GetData();
        data.prototypeName = description.name;
        data.loadingBehavior = loadingBehavior;
        data.flags = flags;
        data.hash = nextHash.IsValid() ? nextHash : Hash128(0x0102030405060708ull + m_Objects.size(), 0xA0B0C0D0E0F00010ull);
        for (const auto& in : description.inputs)
        {
            SubstanceInput input;
            input.name = in.identifier;
            input.internalType = static_cast<int32_t>(in.type);
            input.type = in.type == kKitInputImage ? kSubstanceInputTypeTexture : 0;
            input.internalIndex = in.index;
            input.internalIdentifier = knowUIDs ? in.uid : 0;
            std::copy(in.defaultValue, in.defaultValue + 4, input.value.scalar);
            input.alteredTexturesUID = in.alteredOutputs;
            input.flags = kSubstanceInputMustPush;
            data.inputs.push_back(input);
        }
        for (const auto& out : description.outputs)
        {
            auto* texture = Make<ProceduralTexture>();
            texture->SetName(out.identifier.c_str());
            ProceduralOutputRecord& record = texture->GetOutputRecord();
            record.packageUID = out.uid;
            record.currentUID = out.uid;
            record.format = 1;
            record.mipmaps = 1;
            record.alphaSourceIsGrayscale = 0; // alpha from the output's own fourth channel
            texture->SetOwner(material);
            texture->AwakeAfterLoad(kAwakeCreatedFromCode);
            material->GetTextures().push_back(PPtr<ProceduralTexture>(texture));
        }
        material->AwakeAfterLoad(kAwakeCreatedFromCode);
        return material;
    }

    ProceduralTexture* TextureOf(ProceduralMaterial* material, size_t output) { return material->GetTextures()[output].Resolve(); }

    // The RGBA bytes of a generated readable output.
    std::vector<uint8_t> PixelsOf(ProceduralMaterial* material, size_t output)
    {
        ProceduralTexture* texture = TextureOf(material, output);
        const TextureParameters& baked = texture->GetBakedParameters();
        std::vector<uint8_t> pixels(size_t(baked.width) * size_t(baked.height) * 4);
        ImageReference view(baked.width, baked.height, baked.width * 4, kTextureFormatRGBA32, pixels.data());
        EXPECT_TRUE(texture->ExtractImage(view, 0));
        return pixels;
    }

    std::vector<uint8_t> FirstPixel(ProceduralMaterial* material, size_t output = 0)
    {
        const std::vector<uint8_t> pixels = PixelsOf(material, output);
        return std::vector<uint8_t>(pixels.begin(), pixels.begin() + std::min<size_t>(4, pixels.size()));
    }

    SubstanceSystem* m_System = nullptr;
    // The cache name of the next material made, when set.
    Hash128 nextHash;
    std::vector<int> m_Objects;
};

// A fresh service, file system, Library folder, caching manager and recording device per test.
class ProceduralTest : public FilesTest, protected ProceduralObjects
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        DestroyCachingManager();
        gGraphicsCaps.ResetToDefaults();
        SetGfxDevice(&m_Device);
        StartService();
    }
    void TearDown() override
    {
        StopService();
        DestroyCachingManager();
        SetGfxDevice(nullptr);
        FilesTest::TearDown();
    }

    RecordingGfxDevice m_Device;
};
