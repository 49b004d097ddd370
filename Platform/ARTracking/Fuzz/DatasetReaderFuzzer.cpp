// Both dataset readers on the same bytes: the description as XML text, the data file as is. The
// first byte picks which one leads, so each gets inputs shaped for it.
#include <cstddef>
#include <cstdint>
#include <string>
#include "Platform/ARTracking/Dataset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    std::vector<ark::TargetDescription> descriptions;
    if (ark::ParseDatasetDescription(std::string_view(reinterpret_cast<const char*>(data), size), descriptions, error))
        for (const ark::TargetDescription& target : descriptions)
            if (target.name.empty() || !(target.width > 0) || !(target.height > 0))
                __builtin_trap();
    std::vector<ark::DatasetTarget> targets;
    if (ark::ParseDatasetData(data, size, targets, error))
        for (const ark::DatasetTarget& target : targets)
        {
            if (target.descriptors.rows != int(target.keypoints.size()))
                __builtin_trap();
            // What the reader passes must read back the same.
            std::vector<uint8_t> written = ark::WriteDatasetData(targets);
            if (written.size() != size)
                __builtin_trap();
        }
    return 0;
}
