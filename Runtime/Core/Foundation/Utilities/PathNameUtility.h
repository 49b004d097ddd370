#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Operations on engine path names, which separate components with '/'. Every operation accepts any
// text and returns a new string; none touches the file system. On Linux a ':' is an ordinary file
// name character, and the virtual prefixes "res:", "mem:" and "archive:/" are left as they are.

// a + "/" + b with exactly one '/' between them; an empty side gives the other.
std::string AppendPathName(std::string_view a, std::string_view b);
// path + "." + extension; an empty extension gives path.
std::string AppendPathNameExtension(std::string_view path, std::string_view extension);
// The text after the last '.' of the last component, or "".
std::string GetPathNameExtension(std::string_view path);
// The path without its last component's extension (and its '.').
std::string DeletePathNameExtension(std::string_view path);
// The text after the last '/', or the whole path.
std::string GetLastPathNameComponent(std::string_view path);
// The parent: "/a" → "/", "a/b/c" → "a/b", "a/b/" → "a", "a//b" → "a", "a" → "".
std::string DeleteLastPathNameComponent(std::string_view path);
// Removes one leading '/', except from "/" itself and from paths that begin with "//".
std::string StripLeadingSlash(std::string_view path);
// Every '\\' becomes '/', in place.
void ConvertSeparators(char* path);
void ConvertSeparators(std::string& path);

// Reduces a path written in another system's forms to an engine path: '\\' becomes '/'; the
// long-path prefix "//?/" goes (with "UNC/", also the server and share after it), the device
// prefix "//./" goes with the device name, a "//server" goes; a drive prefix (one letter and ':'
// at the start) goes. Anything else, ':' in ordinary names included, is kept.
std::string NormalizePathPrefix(std::string_view path);

// Normalises the prefix, collapses repeated '/', removes "." and resolves ".." against the
// component before it. With relative set a ".." that cannot be resolved is dropped and the result
// has no leading '/'; with it clear such a ".." is kept. A trailing '/' is kept; "/" gives "".
std::string CanonicalizePath(std::string_view path, bool relative);

// True when the path, resolved against a folder, names something inside that folder (not the
// folder itself): it is not absolute (no leading '/', '\\' or '~', no drive letter and ':') and no
// ".." climbs above its start. '\\' counts as a separator, as the file handlers read it.
bool IsPathInsideRoot(std::string_view path);

// The non-empty pieces of characters[0, length) between separators.
std::vector<std::string> SplitString(const char* characters, size_t length, char separator);

// Skips pattern[0, patternLength) (at the start only, or its first occurrence anywhere), then any
// '/' characters; returns the rest of text. Text without the pattern only loses its leading '/'s.
const char* SkipPathPrefix(const char* text, const char* pattern, size_t patternLength, bool atStartOnly);
