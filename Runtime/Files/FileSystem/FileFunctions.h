#pragma once
#include <cstdint>
#include <set>
#include <string>

// The everyday file calls of the engine, on plain path strings. Each builds an entry for its path;
// the ones marked "resolves" make the path absolute first.

std::string ToAbsolutePath(const char* path);
bool IsAbsoluteFilePath(const char* path);
bool FileExists(const char* path);      // resolves; an existing item that is not a folder
bool DirectoryExists(const char* path); // resolves; an existing folder
uint64_t GetFileLength(const char* path);
bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size);
// True only when exactly the file's size was read; a failed open leaves `text` as it was.
bool ReadStringFromFile(std::string* text, const char* path);
// Creates or truncates the file; the answer is the write's (the close is not part of it).
bool WriteBytesToFile(const void* data, uint64_t size, const char* path);
// Inserts every listed item's full path; true also for a folder that cannot be listed.
bool GetFolderContentsAtPath(const char* path, std::set<std::string>& contents);
bool DeleteFileOrDirectory(const char* path); // recursive
// resolves; prints "CreateDirectory '%s' failed: %s\n" on failure.
bool CreateDirectoryAtPath(const char* path);
bool CreateDirectoryRecursive(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t flags);
bool IsFileLocked(const char* path);

// The local handler's application-contents path (the app bundle).
std::string GetApplicationContentsPath();
// The application-contents path joined with "Data": the bundle's data folder.
std::string GetDataPath();
std::string GetDataFolderPath();

// Moves a file or folder, replacing an existing destination file with a backup kept until the
// move has succeeded. False when the destination's parent is not a folder, or when an existing
// folder other than the source itself is at the destination. Names that differ only in letter
// case are different names here: such a move is an ordinary rename.
bool MoveFileOrDirectory(const std::string& from, const std::string& to);
