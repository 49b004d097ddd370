// The seeds of the procedural data target: a package of small graphs, the data a link of it
// gives, and a cache file of one 2 × 2 RGBA32 level.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/ProceduralKit/SubstanceKit.h"
#include "Tools/ContentBuilder/ProceduralPackageWriter.h"

namespace
{
std::vector<uint8_t> SmallPackage()
{
    ProceduralPackageBuilder builder;
    builder.AddPrototype("Seed");
    builder.AddInput("$outputsize", kKitInputInteger2, 3, 2);
    builder.AddInput("$randomseed", kKitInputInteger, 5);
    const uint32_t mix = builder.AddInput("mix", kKitInputFloat1, 0.5f);
    const uint32_t picture = builder.AddInput("picture", kKitInputImage);
    KitNode noise;
    noise.operation = kKitNodeNoise;
    noise.params[0] = 2;
    noise.params[1] = 2;
    noise.params[2] = 0.5f;
    const uint32_t noiseNode = builder.AddNode(noise);
    KitNode gradient;
    gradient.operation = kKitNodeGradient;
    gradient.params[4] = gradient.params[5] = gradient.params[6] = gradient.params[7] = 1;
    const uint32_t gradientNode = builder.AddNode(gradient);
    KitNode image;
    image.operation = kKitNodeImage;
    image.imageInputUID = picture;
    const uint32_t imageNode = builder.AddNode(image);
    KitNode blend;
    blend.operation = kKitNodeBlend;
    blend.sourceA = noiseNode;
    blend.sourceB = gradientNode;
    blend.sourceMask = imageNode;
    blend.bindings = {{1, mix, 0}};
    builder.AddOutput("out", builder.AddNode(blend));
    builder.AddOutput("noise", noiseNode);
    return builder.Write();
}

std::vector<uint8_t> LinkedData(const std::vector<uint8_t>& package)
{
    KitLinkerContext* context = nullptr;
    KitLinkerHandle* linker = nullptr;
    KitLinkerOpen(&context, kKitLinkerVersion, kKitLinkerTarget);
    KitLinkerHandleOpen(&linker, context);
    substanceLinkerHandlePushAssemblyMemory(linker, package.data(), uint32_t(package.size()));
    KitChannelDescription description{};
    for (int c = 0; c < 4; ++c)
        description.channels[c] = KitChannelEntry{5, c, 0.0f, 1.0f}; // the "out" output: UIDs 1 to 4 are the inputs
    uint32_t variant = 0;
    KitLinkerAddOutputVariant(linker, &variant, kKitFormatPVRTC4, 0, kKitChannelDescriptionLayout, &description);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    substanceLinkerHandleLink(linker, &data, &size);
    std::vector<uint8_t> linked(data, data + size);
    KitLinkerHandleClose(linker);
    KitLinkerClose(context);
    return linked;
}

void Write(const std::string& path, char selector, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.put(selector);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<uint8_t> package = SmallPackage();
    Write(folder + "/package", '\x00', package);
    Write(folder + "/linked", '\x01', LinkedData(package));
    std::vector<uint8_t> cache = {2, 0, 2, 0, 0, 0, 1, 0, 16, 0, 0, 0};
    cache.resize(cache.size() + 16, 0x7F);
    cache.insert(cache.begin(), '\x00'); // the stored-format byte: RGBA32
    Write(folder + "/cache", '\x02', cache);
    return 0;
}
