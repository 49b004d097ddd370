// The seeds of the dataset reader target: a data file of two small targets and the description
// that names them.
#include <fstream>
#include <string>
#include <vector>
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/SyntheticFeed.h"

namespace
{
// Gives false when the file could not be opened: the stream is then already failed, so the write
// does nothing and its state says so.
bool WriteSeed(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    // The numbers passed with the names are each target's width and height; the 96 x 80 and 96 x
    // 96 images keep both seeds small.
    std::vector<ark::DatasetTarget> targets = {ark::MakeDatasetTarget({"Poster", 0.2f, 0.15f}, ark::MakeTargetImage(1, 96, 80)),
                                               ark::MakeDatasetTarget({"Card", 0.1f, 0.1f}, ark::MakeTargetImage(2, 96, 96))};
    const std::vector<uint8_t> data = ark::WriteDatasetData(targets);
    const std::string xml = ark::WriteDatasetDescription({targets[0].description, targets[1].description});
    // The description is written only once the data file was; a failure of either ends with exit
    // code 1.
    const bool written = WriteSeed(folder + "/posters.dat", data.data(), data.size()) && WriteSeed(folder + "/posters.xml", xml.data(), xml.size());
    return written ? 0 : 1;
}
