// Reading one object's bytes out of a serialised file, with the transfer kind its stored layout
// and the file's byte order call for.
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Serialization/Persistence/SerializedFile/FileCacherRead.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

namespace
{
// The slot's parameter type ties it to LinearKind, so a transfer class cannot be paired with the
// other kind's function. The result is the absolute position where the cursor stopped, not a byte
// count: an object of 40 bytes at position 4096 that is read whole gives 4136, and the caller
// subtracts position.
template<class LinearKind>
uint64_t ReadObjectLinearly(Object& object, CacheReaderBase& reader, uint64_t position, uint64_t size, uint32_t options,
                            void (Object::*slot)(LinearKind&))
{
    LinearKind transfer(options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, position, size);
    (object.*slot)(transfer);
    return transfer.GetCursor().EndRead();
}
} // namespace

// Only logs. The object keeps whatever the transfer put into it and ReadObject carries on
// afterwards. The counts are narrowed to int to match the %d in the format.
void ReportLayoutMismatch(int32_t classID, uint32_t bytesExpected, uint64_t bytesRead, Object& object)
{
    if (classID == kClassMonoBehaviour)
    {
        // Naming the script needs its loaded class; without it the script is unknown.
        const char* scriptText = "script unknown or not yet loaded";
        ErrorStringObject(Format("A script behaviour (%s) has a different serialization layout when loading. (Read %d bytes "
                                 "but expected %d bytes)\nDid you #ifdef ORLEN_EDITOR a section of your serialized "
                                 "properties in any of your scripts?",
                                 scriptText, static_cast<int>(bytesRead), static_cast<int>(bytesExpected)),
                          object.GetInstanceID());
        return;
    }
    ErrorStringObject(Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                             ClassNameOfID(classID), static_cast<int>(bytesRead), static_cast<int>(bytesExpected)),
                      object.GetInstanceID());
}

void ObjectFile::ReadObject(int64_t pathID, int mode, bool makePersistent, const TypeTree** storedTree, bool* layoutDiffered,
                            Object& object)
{
    // Both outputs are cleared before the lookup, so an unknown pathID leaves them false and null
    // and the object untouched.
    if (layoutDiffered != nullptr)
        *layoutDiffered = false;
    if (storedTree != nullptr)
        *storedTree = nullptr;
    const ObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr)
        return;

    auto typeIt = m_Types.find(entry->typeID);
    StoredType* type = typeIt != m_Types.end() ? &typeIt->second : nullptr;
    // The running layout is compared with the stored one once per type and file.
    if (type != nullptr && type->tree != nullptr && m_HasTypeTrees && entry->classID == entry->typeID &&
        type->layoutState == kLayoutNotCompared)
    {
        // The result is kept in the type, so later objects of it skip this build. A type whose
        // typeID differs from the classID is not compared here; while its state stays
        // kLayoutNotCompared, a stored tree sends it to the matching read below.
        TypeTree running;
        BuildTypeTreeOfObject(object, running, m_LoadOptions | kTransferBuildForLayoutComparison);
        type->layoutState = TypeTree::IsLayoutEqual(type->tree->Root(), running.Root()) ? kLayoutEqual : kLayoutDiffers;
    }

    uint32_t options = m_LoadOptions | kTransferFileLocalReferences;
    // The matching read learns the byte order only from this option, while the linear read also
    // picks its transfer class by m_BigEndian. The two choices have to stay in step.
    if (m_BigEndian)
        options |= kTransferSwapByteOrder;
    if (mode == 1)
        options |= kTransferReadOnLoadingThread;

    object.SetIsPersistent(makePersistent);
    // Widened before the addition, so the sum cannot wrap at 32 bits: 0xFFFFFFF0 + 0x20 gives
    // 0x100000010.
    const uint64_t position = uint64_t(m_StartOffset) + entry->byteStart;
    const uint64_t size = entry->byteSize;
    const int32_t classID = entry->classID;

    // Tests for "not equal" rather than "differs", so a layout that was never compared also takes
    // the slower matching read.
    if (type != nullptr && type->tree != nullptr && type->layoutState != kLayoutEqual)
    {
        // Has to come before the read, since afterwards it would act on the values just read.
        object.Reset();
        const uint64_t end = ReadObjectWithMatchingRead(object, type->tree->Root(), *m_Reader, position, size, options);
        // The matching read follows the stored layout, so it may stop short of the last bytes.
        if (end - position > size)
            ReportLayoutMismatch(classID, entry->byteSize, end - position, object);
        if (layoutDiffered != nullptr)
            *layoutDiffered = true;
    }
    else
    {
        // Reached when the layouts are equal, but also when the file has no tree for the type. In
        // that case the size check below is the only check made here on the layout.
        const uint64_t end = m_BigEndian
                                 ? ReadObjectLinearly<LinearReadSwapped>(object, *m_Reader, position, size, options,
                                                                         &Object::RedirectTransferLinearReadSwapped)
                                 : ReadObjectLinearly<LinearRead>(object, *m_Reader, position, size, options,
                                                                  &Object::RedirectTransferLinearRead);
        // A linear read has to use up the object exactly, so stopping short is reported too. With
        // a size of 40, reading 36 bytes is reported here but accepted by the matching branch,
        // while 44 is reported by both.
        if (end - position != size)
            ReportLayoutMismatch(classID, entry->byteSize, end - position, object);
    }

    // The caller gets a borrowed pointer to the file's own tree, not a copy. It stays null when
    // the type is unknown or has no tree.
    if (storedTree != nullptr)
        *storedTree = type != nullptr ? type->tree : nullptr;
    if (m_LoadOptions & kLoadBuiltinResourceFile)
        object.SetHideFlags(object.GetHideFlags() | (Object::kHideFlagsMask >> Object::kHideFlagsShift));
}
