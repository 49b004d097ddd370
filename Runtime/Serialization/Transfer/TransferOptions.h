#pragma once
#include <cstdint>

// The option word copied into every transfer context when the transfer starts. Bits not named
// here pass through untouched to the class routines, which may test them.
enum TransferOptionBits : uint32_t
{
    kTransferNoOptions = 0,
    // Object references are file-local (m_FileID, m_PathID) pairs mapped through the persistent
    // manager; without it m_FileID carries the instance ID itself.
    kTransferFileLocalReferences = 0x1,
    // TreeBuild gives index -1 to every node flagged kMetaNoIndex.
    kTransferUnindexFlaggedNodes = 0x20,
    // Set by the serialised-file reader on every read.
    kTransferFromSerializedFile = 0x100,
    // The stored data has the other byte order (the type-tolerant read swaps; the linear kinds
    // are chosen by the caller instead).
    kTransferSwapByteOrder = 0x200,
    // In-memory copy: class routines leave out the links between a game object and its components.
    kTransferInMemoryCopy = 0x4000,
    // Set on every object a serialised file reads for the loading paths: a reference met that names
    // an object not read yet resolves to that object's placeholder, whose data the same load reads.
    kTransferReadOnLoadingThread = 0x800000,
};

// Per-field meta flags, given to BeginField and kept in the field's type-tree node. A new node
// inherits its parent's flags except kMetaAnyChildAligns.
enum TransferMetaFlags : uint32_t
{
    kMetaNone = 0,
    // Stored in the nodes of reference members, colour members, gradients and curves; only read
    // by the remap functors, never by the transfer machinery.
    kMetaHideInInspector = 0x1,
    // The reference is followed when collecting dependencies.
    kMetaFollowReference = 0x40,
    // With kTransferUnindexFlaggedNodes the node gets index -1.
    kMetaNoIndex = 0x1000,
    // After this field's data the stream position is raised to the next multiple of 4.
    kMetaAlignAfter = 0x4000,
    // Some descendant carries kMetaAlignAfter: the node's stored length is not its byteSize alone.
    kMetaAnyChildAligns = 0x8000,
    // A game object's component list.
    kMetaComponentList = 0x10000,
    // Small records shown compactly (colours, bounds members); not interpreted here.
    kMetaCompactRecord = 0x200000,
};
