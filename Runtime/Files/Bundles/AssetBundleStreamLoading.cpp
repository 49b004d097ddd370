#include "Runtime/Files/Bundles/AssetBundleStreamLoading.h"
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
// The persistent manager's options for a file inside an archive.
constexpr uint32_t kArchiveFileLoadOptions = 0x100;

// The redirect map has no lock of its own: it changes under the persistent manager's, which the
// loading threads that bind "archive:/" entries hold too.
void ReleaseArchiveFiles(const std::vector<std::string>& archiveNames)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    for (const std::string& name : archiveNames)
    {
        if (IsSerializedFileName(name))
            persistent.UnloadStream(name.c_str(), true);
        else
            GetAssetBundleFileSystem()->RemoveRedirect(name);
    }
    persistent.Unlock();
}

// Every file reachable under its archive name; the names made so far, which the caller gives back
// when one is refused (LoadStream logs why).
bool MakeArchiveFilesReachable(const std::vector<FileStream::DirectoryEntry>& entries, std::vector<std::string>& archiveNames)
{
    const std::string folder = GetArchiveFolderForFile(entries.front().name);
    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    bool reachable = true;
    for (const FileStream::DirectoryEntry& entry : entries)
    {
        const std::string name = folder + entry.name;
        if (IsSerializedFileName(entry.name))
        {
            if (!persistent.LoadStream(name.c_str(), entry.path.c_str(), kArchiveFileLoadOptions, 0, -1))
            {
                reachable = false;
                break;
            }
        }
        else
        {
            GetAssetBundleFileSystem()->SetRedirect(name, entry.path);
        }
        archiveNames.push_back(name);
    }
    persistent.Unlock();
    return reachable;
}

AssetBundle* FindBundleObject(const std::vector<std::string>& archiveNames)
{
    PersistentManager& persistent = GetPersistentManager();
    for (const std::string& name : archiveNames)
    {
        if (!IsSerializedFileName(name))
            continue;
        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<int> classIDs(kMemTempAlloc);
        persistent.ListObjectsInFile(name.c_str(), localIDs, classIDs);
        for (size_t i = 0; i < localIDs.size(); ++i)
        {
            if (classIDs[i] == AssetBundle::kClassID)
                return PPtr<AssetBundle>(persistent.InstanceIDFromPathAndLocalID(name.c_str(), localIDs[i])).Resolve();
        }
    }
    return nullptr;
}

// The live objects read from the serialised files, the bundle object aside; found among the live
// objects rather than by the files' local IDs, which would give an ID to every object never loaded.
// Each is looked up again before it goes, since destroying one may take others with it.
void DestroyObjectsReadFromArchive(const std::vector<std::string>& archiveNames, const AssetBundle& bundle)
{
    PersistentManager& persistent = GetPersistentManager();
    std::set<int32_t> streams;
    persistent.Lock();
    for (const std::string& name : archiveNames)
        if (IsSerializedFileName(name))
            streams.insert(persistent.InsertPathName(name.c_str(), false));
    persistent.Unlock();
    dynamic_array<Object*> objects(kMemTempAlloc);
    CollectLiveObjectsOfClass(Object::kClassID, objects, false);
    dynamic_array<int> read(kMemTempAlloc);
    for (Object* object : objects)
    {
        StreamLocalID location;
        if (object != &bundle && object->IsPersistent() &&
            persistent.InstanceIDToFileLocalID(object->GetInstanceID(), location) && streams.count(location.streamIndex) != 0)
            read.push_back(object->GetInstanceID());
    }
    for (int instanceID : read)
        DestroyObject(FindInstanceIDInMap(instanceID));
}

bool IsDiskCacheStream(const FileStream& files)
{
    const int kind = files.GetStreamKind();
    return kind == FileStream::kCompressedFileStreamDiskCache || kind == FileStream::kUncompressedFileStreamDiskCache;
}
} // namespace

AssetBundle* LoadAssetBundleFromStream(WebStream& stream)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const FileStream* files = stream.GetFileStream();
    if (stream.IsFailed() || !stream.IsFinished() || files == nullptr)
    {
        ErrorString("An asset bundle is made only of a web stream that has finished unpacking without an error.");
        return nullptr;
    }
    const std::vector<FileStream::DirectoryEntry> entries = files->GetEntries();
    if (entries.empty())
    {
        ErrorString("The web stream holds no files: it carries no asset bundle.");
        return nullptr;
    }

    std::vector<std::string> archiveNames;
    AssetBundle* bundle = nullptr;
    if (MakeArchiveFilesReachable(entries, archiveNames))
    {
        bundle = FindBundleObject(archiveNames);
        if (bundle == nullptr)
            ErrorString("The web stream's serialised files hold no AssetBundle object.");
    }
    if (bundle == nullptr)
    {
        ReleaseArchiveFiles(archiveNames);
        return nullptr;
    }

    stream.Retain();
    bundle->AdoptStream(&stream);
    if (IsDiskCacheStream(*files))
    {
        std::vector<std::string> names;
        for (const FileStream::DirectoryEntry& entry : entries)
            names.push_back(entry.name);
        bundle->AdoptCacheLock(std::make_unique<CachedFolderLock>(files->GetDestinationFolder(), std::move(names)));
    }
    bundle->SetArchiveFileNames(std::move(archiveNames));
    GetAssetBundleManager().RegisterBundle(*bundle);
    return bundle;
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    ORLEN_ASSERT_MAIN_THREAD();
    GetAssetBundleManager().UnregisterBundle(bundle);
    const std::vector<std::string> archiveNames = bundle.GetArchiveFileNames();
    if (unloadAllLoadedObjects)
        DestroyObjectsReadFromArchive(archiveNames, bundle);
    // The bundle goes before its files close, so that its own file records it as destroyed rather
    // than being looked for again; the stream that holds the files' bytes stays until they are
    // closed.
    WebStream* stream = bundle.GetStream();
    if (stream != nullptr)
        stream->Retain();
    DestroyObject(&bundle);
    ReleaseArchiveFiles(archiveNames);
    if (stream != nullptr)
        stream->Release();
}
