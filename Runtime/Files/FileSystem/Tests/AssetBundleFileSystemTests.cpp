/*
 * Drives the archive redirect handler through ordinary path lookups. Redirects map archive names
 * onto two small memory files, and FileEntry or the whole-file helpers then resolve "archive:/"
 * paths through them. GetAssetBundleFileSystem hands back one shared object until
 * DestroyAssetBundleFileSystem is called, so tests set the redirects they need themselves and
 * compare counts relative to what they found. Names without a redirect are expected to fall
 * through to the local handler.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
class AssetBundleFileSystemTest : public FilesTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the memory file system must be mounted before the
        // writes, which need a handler for "mem:/" paths.
        FilesTest::SetUp();
        GetFileSystem().MountMemoryFileSystem();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a redirect
        // target missing.
        ASSERT_TRUE(WriteBytesToFile("first", 5, "mem:/bundle/first"));
        ASSERT_TRUE(WriteBytesToFile("second", 6, "mem:/bundle/second"));
    }
};

TEST_F(AssetBundleFileSystemTest, CreationDoesNotMountTheFirstRedirectDoes)
{
    AssetBundleFileSystem* archive = GetAssetBundleFileSystem();
    EXPECT_EQ(archive, GetAssetBundleFileSystem());
    // Holds only while no redirect has been set, so this check has to come before the first
    // SetRedirect.
    EXPECT_FALSE(GetFileSystem().IsMounted(archive));
    archive->SetRedirect("CAB-one", "mem:/bundle/first");
    EXPECT_TRUE(GetFileSystem().IsMounted(archive));
    archive->SetRedirect("CAB-two", "mem:/bundle/second");
    EXPECT_TRUE(GetFileSystem().IsMounted(archive));
}

TEST_F(AssetBundleFileSystemTest, RedirectedNameReadsTheMemoryFile)
{
    GetAssetBundleFileSystem()->SetRedirect("CAB-one", "mem:/bundle/first");
    FileEntry entry("archive:/CAB-one");
    // The name is resolved while the entry is built: path and handler are already the target's, so
    // later operations on the entry go to the memory file directly.
    EXPECT_STREQ(entry.path, "mem:/bundle/first");
    ASSERT_NE(entry.handler, nullptr);
    EXPECT_STREQ(entry.handler->GetName(), "Memory");
    std::string text;
    EXPECT_TRUE(ReadStringFromFile(&text, "archive:/CAB-one"));
    EXPECT_EQ(text, "first");

    // A copy is bound again and stays with the target's handler.
    FileEntry copy(entry);
    EXPECT_STREQ(copy.path, "mem:/bundle/first");
    EXPECT_EQ(copy.handler, entry.handler);
}

TEST_F(AssetBundleFileSystemTest, NamesWithAndWithoutThePrefixShareAKey)
{
    AssetBundleFileSystem* archive = GetAssetBundleFileSystem();
    archive->SetRedirect("archive:/CAB-x", "mem:/bundle/first");
    archive->SetRedirect("//CAB-x", "mem:/bundle/second"); // same key: replaces the first target
    EXPECT_EQ(AssetBundleFileSystem::KeyForName("archive://CAB-x"), "CAB-x");
    FileEntry entry("archive:/CAB-x");
    EXPECT_STREQ(entry.path, "mem:/bundle/second");
    FileEntry differentCase("archive:/cab-x"); // keys are case-sensitive
    // Without a matching redirect the entry keeps the path it was given.
    EXPECT_STREQ(differentCase.path, "archive:/cab-x");
}

TEST_F(AssetBundleFileSystemTest, ARemovedRedirectLeavesItsNameUnknownAndTheOthersInPlace)
{
    AssetBundleFileSystem* archive = GetAssetBundleFileSystem();
    archive->SetRedirect("CAB-gone/file", "mem:/bundle/first");
    archive->SetRedirect("CAB-kept/file", "mem:/bundle/second");
    // Taken after both redirects are set, so the test doesn't depend on redirects that were there
    // before.
    const size_t count = archive->GetRedirectCount();
    // Set without the prefix but removed with it: removal reduces the name to the same key.
    archive->RemoveRedirect("archive:/CAB-gone/file");
    EXPECT_EQ(archive->GetRedirectCount(), count - 1);
    std::string text;
    EXPECT_FALSE(ReadStringFromFile(&text, "archive:/CAB-gone/file"));
    EXPECT_TRUE(ReadStringFromFile(&text, "archive:/CAB-kept/file"));
    EXPECT_EQ(text, "second");
    // Names never redirected, and the marker keys, change nothing.
    archive->RemoveRedirect("CAB-never");
    archive->RemoveRedirect("<>");
    archive->RemoveRedirect("archive:/");
    EXPECT_EQ(archive->GetRedirectCount(), count - 1);
    archive->RemoveRedirect("CAB-kept/file");
}

TEST_F(AssetBundleFileSystemTest, UnknownNameFallsToTheLocalHandlerAndIsMissing)
{
    // Setting a redirect mounts the handler, so the unknown name below is really offered to it and
    // declined.
    GetAssetBundleFileSystem()->SetRedirect("CAB-one", "mem:/bundle/first");
    FileEntry entry("archive:/CAB-unknown");
    ASSERT_NE(entry.handler, nullptr);
    EXPECT_STREQ(entry.handler->GetName(), "Local");
    FileAccessor accessor;
    // Building the entry succeeds even for a missing file; the failure shows at Open and is read
    // from the accessor's own entry.
    EXPECT_FALSE(accessor.Open(entry, kFileOpenRead, 0));
    EXPECT_EQ(accessor.GetEntry().error, kFileErrorNotFound);
}

TEST_F(AssetBundleFileSystemTest, HandlerAnswers)
{
    AssetBundleFileSystem* archive = GetAssetBundleFileSystem();
    EXPECT_TRUE(archive->HandlesPath("archive:/a"));
    // The slash belongs to the prefix, so "archive:" alone isn't enough to claim a path.
    EXPECT_FALSE(archive->HandlesPath("archive:a"));
    EXPECT_TRUE(archive->IsAbsolutePath("archive:/a"));
    EXPECT_EQ(archive->ToAbsolutePath("archive:/a"), "archive:/a");
    // A bare name is placed under the prefix, while an absolute one comes back unchanged.
    EXPECT_EQ(archive->ToAbsolutePath("a"), "archive:/a");
    EXPECT_STREQ(archive->GetName(), "ArchiveRedirect");
    FileEntry unbound;
    // With no target bound, deleting counts as success because there is nothing to remove.
    EXPECT_TRUE(archive->DeleteRecursive(&unbound));
    EXPECT_FALSE(archive->Exists(&unbound));
}

TEST_F(AssetBundleFileSystemTest, DestructionTakesTheHandlerOutOfTheFileSystem)
{
    AssetBundleFileSystem* archive = GetAssetBundleFileSystem();
    archive->SetRedirect("CAB-one", "mem:/bundle/first");
    DestroyAssetBundleFileSystem();
    EXPECT_FALSE(GetFileSystem().IsMounted(archive));
    // The redirect went with its handler, so the name is now treated like one that was never
    // redirected.
    EXPECT_STREQ(FileEntry("archive:/CAB-one").handler->GetName(), "Local");
}
}
