#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include <cstring>
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"

std::string AppendPathName(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    const bool aEndsWithSlash = a.back() == '/';
    const bool bBeginsWithSlash = b.front() == '/';
    std::string result(a);
    if (aEndsWithSlash && bBeginsWithSlash)
        result.append(b.substr(1));
    else if (aEndsWithSlash || bBeginsWithSlash)
        result.append(b);
    else
        result.append("/").append(b);
    return result;
}

std::string AppendPathNameExtension(std::string_view path, std::string_view extension)
{
    std::string result(path);
    if (!extension.empty())
        result.append(".").append(extension);
    return result;
}

std::string GetPathNameExtension(std::string_view path)
{
    for (size_t index = path.size(); index > 0; --index)
    {
        const char character = path[index - 1];
        if (character == '/')
            break;
        if (character == '.')
            return std::string(path.substr(index));
    }
    return std::string();
}

std::string DeletePathNameExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(path);
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash > dot)
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string GetLastPathNameComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string DeleteLastPathNameComponent(std::string_view path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return path.empty() ? std::string() : std::string("/"); // only slashes: the root
    while (end > 0 && path[end - 1] != '/')
        --end;
    if (end == 0)
        return std::string(); // a single component
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return std::string("/");
    return std::string(path.substr(0, end));
}

std::string StripLeadingSlash(std::string_view path)
{
    if (path.size() >= 2 && path[0] == '/' && path[1] != '/')
        return std::string(path.substr(1));
    return std::string(path);
}

void ConvertSeparators(char* path)
{
    for (; *path != '\0'; ++path)
        if (*path == '\\')
            *path = '/';
}

void ConvertSeparators(std::string& path)
{
    for (char& character : path)
        if (character == '\\')
            character = '/';
}

namespace
{
// Removes components [0, count) after the first `skip` characters, keeping the '/' that follows
// the last removed one: "//./dev/a" with skip 4 and one component gives "/a".
std::string DropComponents(const std::string& path, size_t skip, int count)
{
    size_t position = skip;
    for (int component = 0; component < count; ++component)
    {
        const size_t slash = path.find('/', position);
        if (slash == std::string::npos)
            return std::string();
        position = component + 1 < count ? slash + 1 : slash;
    }
    return path.substr(position);
}

bool IsAsciiLetter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}
}

std::string NormalizePathPrefix(std::string_view input)
{
    std::string path(input);
    ConvertSeparators(path);

    if (path.compare(0, 4, "//?/") == 0)
    {
        if (path.compare(4, 4, "UNC/") == 0)
            path = DropComponents(path, 8, 2);
        else
            path.erase(0, 4);
    }
    else if (path.compare(0, 4, "//./") == 0)
    {
        path = DropComponents(path, 4, 1);
    }
    else if (path.compare(0, 2, "//") == 0)
    {
        path = DropComponents(path, 2, 1);
    }

    // Only a drive letter: ':' is an ordinary character in Linux names, and "res:" or "mem:" name
    // virtual file systems.
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        path.erase(0, 2);
    return path;
}

std::string CanonicalizePath(std::string_view input, bool relative)
{
    std::string path = NormalizePathPrefix(input);
    for (size_t doubled = path.find("//"); doubled != std::string::npos; doubled = path.find("//", doubled))
        path.erase(doubled, 1);
    if (path.empty())
        return path;

    const char first = path.front();
    const char last = path.back();
    std::vector<std::string> components;
    Split(path, '/', components);

    // A ".." that has no ordinary component before it is kept (or dropped when relative); so is a
    // ".." that follows such a kept "..", since it cannot resolve against it.
    size_t index = 0;
    while (index < components.size())
    {
        const std::string& component = components[index];
        if (component == ".")
        {
            components.erase(components.begin() + static_cast<ptrdiff_t>(index));
        }
        else if (component == "..")
        {
            if (index == 0 && relative)
            {
                components.erase(components.begin());
            }
            else if (index == 0 || components[index - 1] == "..")
            {
                ++index;
            }
            else
            {
                components.erase(components.begin() + static_cast<ptrdiff_t>(index - 1),
                                 components.begin() + static_cast<ptrdiff_t>(index + 1));
                --index;
            }
        }
        else
        {
            ++index;
        }
    }

    std::string result;
    if (components.empty())
        return result;
    if (first == '/' && !relative)
        result.push_back('/');
    for (const std::string& component : components)
        result.append(component).push_back('/');
    if (last != '/')
        result.pop_back();
    return result;
}

std::vector<std::string> SplitString(const char* characters, size_t length, char separator)
{
    std::vector<std::string> parts;
    Split(std::string_view(characters, length), separator, parts);
    return parts;
}

const char* SkipPathPrefix(const char* text, const char* pattern, size_t patternLength, bool atStartOnly)
{
    // The text ends at its first NUL, so a pattern holding one never occurs in it; compared as C
    // strings it would match the terminator and the skip would step past it.
    const bool patternCanOccur = std::memchr(pattern, 0, patternLength) == nullptr;
    if (patternCanOccur && atStartOnly)
    {
        if (std::strncmp(text, pattern, patternLength) == 0)
            text += patternLength;
    }
    else if (patternCanOccur && patternLength != 0)
    {
        const char* found = std::strstr(text, std::string(pattern, patternLength).c_str());
        if (found != nullptr)
            text = found + patternLength;
    }
    while (*text == '/')
        ++text;
    return text;
}

bool IsPathInsideRoot(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.front() == '~')
        return false;
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
    if (driveLetter)
        return false;
    // The number of components below the root after each one.
    int64_t depth = 0;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (component == "..")
        {
            if (depth == 0)
                return false;
            --depth;
        }
        else if (!component.empty() && component != ".")
        {
            ++depth;
        }
        start = end + 1;
    }
    return depth > 0;
}
