/*
 * Builds a type tree from the same Transfer calls that would move data. BeginField opens a node
 * under m_Current and EndField closes it, adding its size to the parent, so the calls must nest
 * strictly. Flags travel both ways: a new node inherits its parent's, while the mark for aligned
 * children climbs as nodes close.
 */
#include "Runtime/Serialization/Transfer/TreeBuild.h"

TreeBuild::TreeBuild(TypeTree& tree, uint32_t options, const void* objectBase, int32_t objectSize)
    : m_Options(options), m_Tree(&tree), m_ObjectBase(static_cast<const uint8_t*>(objectBase)), m_ObjectSize(objectSize)
{
}

void TreeBuild::SetManagedRegion(const void* base, int32_t size)
{
    m_ManagedBase = static_cast<const uint8_t*>(base);
    m_ManagedSize = size;
}

// A field 12 bytes into the object records 12; at the same place in the managed region it records
// 0x8000000C. An address in neither region, such as a local standing in for an array element,
// records nothing.
void TreeBuild::RecordByteOffset(const TypeTreeIterator& node, const void* fieldAddress)
{
    if (fieldAddress == nullptr || m_ObjectBase == nullptr)
        return;
    const uint8_t* address = static_cast<const uint8_t*>(fieldAddress);
    const int32_t inObject = static_cast<int32_t>(address - m_ObjectBase);
    if (inObject >= 0 && inObject < m_ObjectSize)
    {
        m_Tree->SetByteOffset(node, static_cast<uint32_t>(inObject));
        return;
    }
    if (m_ManagedBase == nullptr)
        return;
    const int32_t inManaged = static_cast<int32_t>(address - m_ManagedBase);
    if (inManaged >= 0 && inManaged < m_ManagedSize)
        m_Tree->SetByteOffset(node, static_cast<uint32_t>(inManaged) | 0x80000000u);
}

void TreeBuild::BeginField(const char* name, const char* typeName, const void* fieldAddress, uint32_t metaFlags)
{
    TypeTreeIterator node;
    // With no open node this is the root, which the tree already holds, so none is added.
    if (m_Current.IsNull())
    {
        node = m_Tree->Root();
        m_Tree->NodeAt(0).metaFlags = metaFlags;
    }
    else
    {
        const uint32_t inherited = CurrentNode().metaFlags;
        node = m_Tree->AddChild(m_Current);
        // The alignment mark describes a node's own children, so one already set on the parent
        // must not reach later siblings.
        m_Tree->NodeAt(node.GetIndex()).metaFlags = (metaFlags | inherited) & ~uint32_t(kMetaAnyChildAligns);
    }
    m_Tree->SetTypeString(node, typeName);
    m_Tree->SetNameString(node, name);

    TypeTreeNode& created = m_Tree->NodeAt(node.GetIndex());
    // Replaces the -1 of a new node, which EndField would take for variable size.
    created.byteSize = 0;
    // A skipped node uses up no number: with the middle one of three skipped, the indices are 0,
    // -1, 1.
    if ((created.metaFlags & kMetaNoIndex) && (m_Options & kTransferUnindexFlaggedNodes))
        created.index = -1;
    else
        created.index = m_NextIndex++;

    RecordByteOffset(node, fieldAddress);
    m_Current = node;
}

void TreeBuild::EndField()
{
    const TypeTreeIterator closed = m_Current;
    m_Current = closed.Parent();
    if (m_Current.IsNull())
        return;
    const TypeTreeNode& child = m_Tree->NodeAt(closed.GetIndex());
    TypeTreeNode& parent = CurrentNode();
    // Variable size is contagious: one -1 child makes each enclosing node -1 as it closes.
    if (parent.byteSize == -1 || child.byteSize == -1)
        parent.byteSize = -1;
    else
        parent.byteSize += child.byteSize;
    if (child.metaFlags & kMetaAnyChildAligns)
        parent.metaFlags |= kMetaAnyChildAligns;
}

void TreeBuild::BeginArrayField(const char* name, const char* typeName, const void* sizeAddress, uint32_t metaFlags)
{
    BeginField(name, typeName, nullptr, metaFlags);
    CurrentNode().isArray = 1;
    BeginField("size", "int", sizeAddress, 0);
    CurrentNode().byteSize = 4;
    EndField();
}

void TreeBuild::EndArrayField()
{
    // Overrides the sum of "size" and one element, since the real length depends on the count.
    CurrentNode().byteSize = -1;
    EndField();
}

void TreeBuild::SetVersion(int16_t version)
{
    CurrentNode().version = version;
}

void TreeBuild::Align()
{
    if (m_Current.IsNull())
        return;
    const TypeTreeIterator first = m_Current.FirstChild();
    if (first.IsNull())
        return;
    // Alignment is stored on the last child closed so far, so Align must follow the field it pads.
    m_Tree->NodeAt(first.LastSibling().GetIndex()).metaFlags |= kMetaAlignAfter;
    CurrentNode().metaFlags |= kMetaAnyChildAligns;
}

void TreeBuild::AddMetaFlagsToCurrentNode(uint32_t flags)
{
    // Children opened later inherit these flags through BeginField; those already closed do not.
    CurrentNode().metaFlags |= flags;
}

void TreeBuild::TransferTypelessData(const void* sizeAddress, const char* name, uint32_t metaFlags)
{
    BeginArrayField(name, "TypelessData", sizeAddress, metaFlags);
    BeginField("data", "UInt8", nullptr, metaFlags);
    CurrentNode().byteSize = 1;
    EndField();
    EndArrayField();
    // The array is closed by now, so the mark lands on the array node itself, as its parent's last
    // child.
    Align();
}
