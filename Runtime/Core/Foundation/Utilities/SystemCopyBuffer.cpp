#include "Runtime/Core/Foundation/Utilities/SystemCopyBuffer.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
// Lives from the start-up list to the clean-up list, in labelled memory.
StaticObjectHolder<LabelledString> s_CopyBuffer("SystemCopyBuffer", "Utilities", kMemUtility, 16,
                                                kStaticObjectCreateAtInitialization, 0);
}

void SetSystemCopyBuffer(std::string_view text)
{
    // Also before the start-up list has run.
    s_CopyBuffer.Create()->assign(text.data(), text.size());
}

std::string GetSystemCopyBuffer()
{
    const LabelledString* buffer = s_CopyBuffer.Get();
    return buffer == nullptr ? std::string() : ToStdString(*buffer);
}
