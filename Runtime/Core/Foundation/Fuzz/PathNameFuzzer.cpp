// Random text through every path-name operation: none may read outside its input or crash, and
// the answers keep their own promises (nothing grows that only removes, a skipped prefix stays in
// the text, a path inside its root never climbs out of it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte splits the rest into two paths.
    const size_t split = size == 0 ? 0 : data[0] % size;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view path = size == 0 ? all : all.substr(1, split);
    const std::string_view other = size == 0 ? all : all.substr(1 + split);

    AppendPathName(path, other);
    AppendPathNameExtension(path, other);
    const std::string extension = GetPathNameExtension(path);
    const std::string withoutExtension = DeletePathNameExtension(path);
    Check(withoutExtension.size() <= path.size());
    const std::string last = GetLastPathNameComponent(path);
    Check(last.size() <= path.size());
    const std::string parent = DeleteLastPathNameComponent(path);
    Check(parent.size() <= path.size());
    StripLeadingSlash(path);
    std::string converted(path);
    ConvertSeparators(converted);
    Check(converted.find('\\') == std::string::npos);
    NormalizePathPrefix(path);

    // Canonicalising only removes: prefixes, doubled '/', "." and resolved "..".
    for (bool relative : {false, true})
        Check(CanonicalizePath(path, relative).size() <= path.size());
    if (IsPathInsideRoot(path))
    {
        // Resolving it against a root keeps it under that root.
        const std::string resolved = CanonicalizePath(std::string("root/") + std::string(path), false);
        Check(resolved.rfind("root/", 0) == 0);
    }

    const std::string text(path);
    SplitString(text.c_str(), text.size(), '/');
    const std::string pattern(other);
    const char* rest = SkipPathPrefix(text.c_str(), pattern.c_str(), pattern.size(), (size & 1) != 0);
    Check(rest >= text.c_str() && rest <= text.c_str() + text.size());
    return 0;
}
