#pragma once
#include <string>
#include <sparsehash/dense_hash_map>
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

// Names of the form "archive:/<name>" for files inside loaded archives. Binding an entry rewrites
// its path to wherever the archive's loader put that file (usually a "mem:" file) and hands the
// entry to the handler of the new path; this handler stores no data and does no file operation.
// The redirect map has no lock: redirects are added under the persistent manager's lock, which
// the loading threads that bind entries also hold.
class AssetBundleFileSystem : public FileSystemHandler
{
public:
    static constexpr const char* kPrefix = "archive:/";

    AssetBundleFileSystem();

    // Mounts this handler on the first call; a later target for the same key replaces the earlier.
    void SetRedirect(const std::string& name, const std::string& targetPath);
    // Forgets the name's target (an unloaded archive's file): the name binds as unknown again.
    void RemoveRedirect(const std::string& name);
    size_t GetRedirectCount() const { return m_Redirects.size(); }

    bool HandlesPath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    std::string ToAbsolutePath(const char* path) override;
    void BindEntry(FileEntry* entry) override;
    const char* GetName() const override { return "ArchiveRedirect"; }
    bool DeleteRecursive(FileEntry* entry) override;

    // The name without the prefix and without leading "/"; compared case-sensitively.
    static std::string KeyForName(const std::string& name);

private:
    // djb2 with exclusive-or: start at 5381, multiply by 33 and xor each byte.
    struct NameHash
    {
        size_t operator()(const std::string& text) const;
    };

    // The empty string marks empty slots and "<>" deleted ones, so neither can be a name.
    google::dense_hash_map<std::string, std::string, NameHash> m_Redirects;
    bool m_Mounted = false;
};

// Created on first call (not mounted by creation).
AssetBundleFileSystem* GetAssetBundleFileSystem();
// Runs at shutdown. Takes the handler out of a still-existing file system first, so that no
// mounted pointer outlives it.
void DestroyAssetBundleFileSystem();
