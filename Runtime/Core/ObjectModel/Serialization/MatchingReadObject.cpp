/*
 * Points a matching read at the stored root and at the object's byte range, then passes it to the
 * object's own slot. Both must be set up first, because the slot reads the fields while it runs.
 */
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"

uint64_t ReadObjectWithMatchingRead(Object& object, const TypeTreeIterator& storedRoot, CacheReaderBase& reader,
                                    uint64_t position, uint64_t size, uint32_t options)
{
    MatchingRead transfer;
    transfer.Start(storedRoot, static_cast<int64_t>(position), options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, position, size);
    object.RedirectTransferMatchingRead(transfer);
    return transfer.GetCursor().EndRead();
}
