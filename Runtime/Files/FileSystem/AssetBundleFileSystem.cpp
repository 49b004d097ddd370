/*
 * Resolves "archive:/" names by looking them up in a map of target paths, rewriting the entry's
 * path and passing the entry on to the handler that owns the new path. Adding, removing and
 * binding reduce their names through KeyForName, so a name finds its target whether or not it
 * carries the prefix. The one instance is made on demand, starts taking part in path lookup with
 * the first SetRedirect, and is unmounted and freed by the shutdown clean-up.
 */
#include "Runtime/Files/FileSystem/AssetBundleFileSystem.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

namespace
{
AssetBundleFileSystem* g_AssetBundleFileSystem = nullptr;
const size_t kPrefixLength = std::strlen(AssetBundleFileSystem::kPrefix);

void DestroyAssetBundleFileSystemAtShutdown(void*)
{
    DestroyAssetBundleFileSystem();
}

// The redirects live until the engine's clean-ups run at shutdown.
InitCleanupRegistration s_AssetBundleFileSystemCleanup(nullptr, &DestroyAssetBundleFileSystemAtShutdown, 1);
}

size_t AssetBundleFileSystem::NameHash::operator()(const std::string& text) const
{
    // The 32-bit arithmetic wraps on overflow, and the unsigned bytes keep values above 127 from
    // being sign-extended. For "a": 5381 * 33 = 177573, xor 97 gives 177604.
    uint32_t hash = 5381;
    for (unsigned char byte : text)
        hash = (hash * 33) ^ byte;
    return hash;
}

AssetBundleFileSystem::AssetBundleFileSystem()
{
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase, so both are set on construction.
    m_Redirects.set_empty_key(std::string());
    m_Redirects.set_deleted_key(std::string("<>"));
}

std::string AssetBundleFileSystem::KeyForName(const std::string& name)
{
    size_t start = name.compare(0, kPrefixLength, kPrefix) == 0 ? kPrefixLength : 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    return name.substr(start);
}

void AssetBundleFileSystem::SetRedirect(const std::string& name, const std::string& targetPath)
{
    if (!m_Mounted)
    {
        GetFileSystem().Mount(this);
        m_Mounted = true;
    }
    const std::string key = KeyForName(name);
    // The two marker keys cannot be stored in the map.
    if (key.empty() || key == "<>")
        return;
    m_Redirects[key] = targetPath;
}

void AssetBundleFileSystem::RemoveRedirect(const std::string& name)
{
    const std::string key = KeyForName(name);
    if (key.empty() || key == "<>")
        return;
    m_Redirects.erase(key);
}

bool AssetBundleFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && std::strncmp(path, kPrefix, kPrefixLength) == 0;
}

std::string AssetBundleFileSystem::ToAbsolutePath(const char* path)
{
    if (HandlesPath(path))
        return path;
    return AppendPathName(kPrefix, path != nullptr ? path : "");
}

void AssetBundleFileSystem::BindEntry(FileEntry* entry)
{
    const std::string key = KeyForName(entry->path);
    // The marker keys must not reach find either, so such names count as unknown.
    auto found = (key.empty() || key == "<>") ? m_Redirects.end() : m_Redirects.find(key);
    FileSystem& fileSystem = GetFileSystem();
    if (found == m_Redirects.end())
    {
        // Unknown names fall to the local handler unchanged and fail there as missing files.
        fileSystem.GetLocalHandler()->BindEntry(entry);
        return;
    }
    // From here on the entry has lost its archive name: the handler lookup and both binds below
    // see the target path.
    CopyPathIntoEntryBuffer(entry->path, found->second.c_str());
    FileSystemHandler* target = fileSystem.FindHandler(entry->path);
    if (target == this)
    {
        // A redirect that points back into the archive namespace would bind forever.
        fileSystem.GetLocalHandler()->BindEntry(entry);
        return;
    }
    target->BindEntry(entry);
}

bool AssetBundleFileSystem::DeleteRecursive(FileEntry* entry)
{
    Delete(entry, true);
    return true;
}

AssetBundleFileSystem* GetAssetBundleFileSystem()
{
    if (g_AssetBundleFileSystem == nullptr)
        g_AssetBundleFileSystem = ORLEN_NEW(AssetBundleFileSystem, kMemFile)();
    return g_AssetBundleFileSystem;
}

void DestroyAssetBundleFileSystem()
{
    if (g_AssetBundleFileSystem == nullptr)
        return;
    // The file system may already be gone when the clean-ups run.
    if (FileSystemExists())
        GetFileSystem().Unmount(g_AssetBundleFileSystem);
    ORLEN_DELETE(g_AssetBundleFileSystem, kMemFile);
    // A second call then returns at once, and a later Get would build a new, unmounted instance
    // without redirects.
    g_AssetBundleFileSystem = nullptr;
}
