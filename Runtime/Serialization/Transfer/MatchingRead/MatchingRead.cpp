/*
 * Reads stored data by means of the type tree that describes it: a requested field is looked up by
 * name among the stored children, and its position is found by walking over the siblings before
 * it. BeginField and EndField push and pop the open fields, and an open field remembers its last
 * matched child, so requests in stored order continue from there. A second stack counts array
 * elements. Start must come first, and successful begins must be paired with their ends. Stored
 * array counts are checked against the readable range before a caller gets them.
 */
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"
#include <limits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

namespace
{
constexpr uint32_t kAnyAlignFlags = kMetaAlignAfter | kMetaAnyChildAligns;
constexpr int32_t kNoCachedIndex = std::numeric_limits<int32_t>::max();

// A stored byte size other than a non-negative number means "variable": a corrupted tree must
// not move positions backwards.
bool HasFixedStoredSize(const TypeTreeNode& node)
{
    // The node's own align-after flag does not matter here, because WalkStoredNode adds that
    // padding separately.
    return node.byteSize >= 0 && (node.metaFlags & kMetaAnyChildAligns) == 0;
}

// Elements whose positions can be computed as first + index × byteSize.
bool IsFixedSizeElement(const TypeTreeNode& node)
{
    // Padding after an element rules this out: elements of 5 bytes aligned to 4 may start at 0, 8
    // and 16, not at 0, 5 and 10.
    return node.byteSize >= 0 && (node.metaFlags & kAnyAlignFlags) == 0;
}

bool NamesEqual(const char* stored, const char* requested)
{
    return stored != nullptr && TypeNamesEqual(stored, requested);
}

int64_t AlignUp4(int64_t position)
{
    return (position + 3) & ~int64_t(3);
}

// The second child of an array node: its element. Null in a malformed tree.
TypeTreeIterator ArrayElementNode(const TypeTreeIterator& array)
{
    const TypeTreeIterator size = array.FirstChild();
    return size.IsNull() ? TypeTreeIterator() : size.NextSibling();
}
} // namespace

// A lower bound that leaves out padding and counts an array as its 4-byte count, since it may be
// empty. A variable-size record of one int and one array gives 4 + 4 = 8. The node must not be
// null.
uint64_t MinimumStoredLength(const TypeTreeIterator& node)
{
    const TypeTreeNode& record = *node.GetNode();
    if (HasFixedStoredSize(record))
        return static_cast<uint64_t>(record.byteSize);
    if (record.isArray)
        return 4;
    uint64_t total = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        total += MinimumStoredLength(child);
    return total;
}

MatchingRead::MatchingRead() : m_FieldStack(kMemTempAlloc), m_ArrayStack(kMemTempAlloc)
{
    m_FieldStack.reserve(64);
    m_ArrayStack.reserve(64);
}

void MatchingRead::Start(const TypeTreeIterator& storedRoot, int64_t basePosition, uint32_t options, MemoryLabel memoryLabel)
{
    m_StoredRoot = storedRoot;
    m_BasePosition = basePosition;
    m_Options = options;
    m_MemoryLabel = memoryLabel;
    m_FieldStack.clear();
    m_ArrayStack.clear();
    m_Top = nullptr;
    m_TopArray = nullptr;
}

bool MatchingRead::CheckReadable(int64_t position, uint64_t size)
{
    if (IsReadable(position, size))
        return true;
    // A negative position stands for one past any range: the cursor reports it as out of bounds.
    m_Cursor.CheckRange(position < 0 ? ~uint64_t(0) : static_cast<uint64_t>(position), size);
    return false;
}

void MatchingRead::ReadBytesAt(void* destination, int64_t position, uint64_t size)
{
    if (size == 0)
        return;
    if (!CheckReadable(position, size))
    {
        // An unreadable value becomes zeros, so the caller never goes on with uninitialised bytes.
        std::memset(destination, 0, size);
        return;
    }
    // Positions come from the tree walk, not from the previous read, so the cursor has to be moved
    // first.
    m_Cursor.LockBlockAt(static_cast<uint64_t>(position));
    m_Cursor.Read(destination, size);
}

void MatchingRead::PushField(const TypeTreeIterator& node, const char* expectedType, int64_t position)
{
    FieldEntry entry;
    entry.node = node;
    entry.expectedType = expectedType;
    entry.position = position;
    // Stands until the routine calls SetVersion.
    entry.expectedVersion = 1;
    entry.child = node.FirstChild();
    entry.childPosition = position;
    // The array grows by doubling when a layout nests deeper than the reserve.
    m_FieldStack.push_back(entry);
    // push_back may move the entries, so m_Top is taken anew and older references into the stack
    // are no longer valid.
    m_Top = &m_FieldStack.back();
    if (!m_ArrayStack.empty())
        m_TopArray = &m_ArrayStack.back();
}

int32_t MatchingRead::ReadStoredCount(int64_t position)
{
    int32_t count = 0;
    ReadValueAt(count, position);
    return count;
}

bool MatchingRead::AcceptStoredCount(int32_t count, const TypeTreeIterator& element, int64_t position)
{
    // An element of no stored bytes still counts one, so a count never exceeds the bytes left.
    uint64_t elementLength = element.IsNull() ? 1 : MinimumStoredLength(element);
    if (elementLength == 0)
        elementLength = 1;
    if (count >= 0 && !IsPastRange(position))
    {
        // Dividing avoids an overflowing product. With 40 bytes left and elements of at least 12,
        // 40 / 12 = 3, so a count of 3 passes and 4 is refused.
        const uint64_t remaining = m_Cursor.GetRangeEnd() - static_cast<uint64_t>(position);
        if (static_cast<uint64_t>(count) <= remaining / elementLength)
            return true;
    }
    // Called only to have the cursor record the failed range.
    CheckReadable(position, count < 0 ? ~uint64_t(0) : static_cast<uint64_t>(count) * elementLength);
    return false;
}

int64_t MatchingRead::WalkElements(const TypeTreeIterator& element, int64_t position, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
    {
        const int64_t next = WalkStoredNode(element, position);
        // The walk depends only on (node, position): an element of no bytes repeats identically.
        if (next == position)
            break;
        position = next;
        // Stops a huge stored count from looping on: each step that gets here has moved forward,
        // so the loop ends with the range.
        if (IsPastRange(position))
            break;
    }
    return position;
}

// Returns the position just after the node, reading nothing but array counts. For a variable-size
// array at 8 with five 1-byte elements, 8 + 4 + 5 = 17, which align-after rounds up to 20.
int64_t MatchingRead::WalkStoredNode(const TypeTreeIterator& node, int64_t position)
{
    const TypeTreeNode& record = *node.GetNode();
    if (HasFixedStoredSize(record))
    {
        position += record.byteSize;
    }
    else if (record.isArray)
    {
        int32_t count = ReadStoredCount(position);
        position += 4;
        if (count < 0)
        {
            CheckReadable(position, ~uint64_t(0));
            count = 0;
        }
        const TypeTreeIterator element = ArrayElementNode(node);
        if (!element.IsNull() && count > 0)
        {
            const TypeTreeNode& elementRecord = *element.GetNode();
            if (IsFixedSizeElement(elementRecord))
                position += static_cast<int64_t>(count) * elementRecord.byteSize;
            else
                position = WalkElements(element, position, count);
        }
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull() && !IsPastRange(position); child = child.NextSibling())
            position = WalkStoredNode(child, position);
    }
    if (record.metaFlags & kMetaAlignAfter)
        position = AlignUp4(position);
    return position;
}

// On entry position is the start of child; each sibling passed over moves it on, so on a match it
// is the start of the returned node.
TypeTreeIterator MatchingRead::FindSibling(TypeTreeIterator child, int64_t& position, const char* name,
                                           const FormerFieldNames* formerNames)
{
    for (; !child.IsNull(); child = child.NextSibling())
    {
        const char* storedName = child.Name();
        if (NamesEqual(storedName, name))
            return child;
        if (formerNames != nullptr && storedName != nullptr && formerNames->count(storedName) != 0)
            return child;
        position = WalkStoredNode(child, position);
    }
    return {};
}

int64_t MatchingRead::ElementPosition(const TypeTreeIterator& element, int64_t firstPosition)
{
    // The depths agree only while the array node itself is the top field. Inside an element the
    // stack is deeper, so an array node opened there as a plain field does not use up the outer
    // array's elements.
    const bool ownArray = m_TopArray != nullptr && m_TopArray->ownerDepth == m_FieldStack.size();
    if (!ownArray)
        return firstPosition; // an array node opened as a plain field: only element 0 is known
    ArrayEntry& array = *m_TopArray;
    const int32_t k = array.elementIndex;
    int64_t position;
    const TypeTreeNode& record = *element.GetNode();
    if (!IsFixedSizeElement(record))
    {
        int64_t from = firstPosition;
        int32_t fromIndex = 0;
        // Variable-size elements have to be walked. With element 4 cached, asking for 6 walks two
        // elements on from it, while asking for 2 starts again at the first.
        if (k >= array.cachedIndex)
        {
            from = array.cachedPosition;
            fromIndex = array.cachedIndex;
        }
        position = WalkElements(element, from, static_cast<int64_t>(k) - fromIndex);
        array.cachedIndex = k;
        array.cachedPosition = position;
    }
    else
    {
        position = firstPosition + static_cast<int64_t>(k) * record.byteSize;
    }
    if (array.elementIndex < kNoCachedIndex)
        ++array.elementIndex;
    return position;
}

int32_t MatchingRead::BeginField(const char* name, const char* expectedType, ConversionFunction* conversion, uint32_t flags)
{
    if (conversion != nullptr)
        *conversion = nullptr;
    // Remains 0 when the field is not stored: nothing is pushed then, and the caller must not call
    // EndField.
    m_DidReadLastField = 0;

    if (m_Top == nullptr)
    {
        if (m_StoredRoot.IsNull())
            return kMatchingFieldNotStored;
        const char* rootName = m_StoredRoot.Name();
        if (rootName == nullptr || std::strcmp(rootName, name) != 0)
            ErrorString("name != m_OldBaseType.Name ()");
        PushField(m_StoredRoot, expectedType, m_BasePosition);
        return kMatchingFieldRead;
    }

    FieldEntry& open = *m_Top;
    int64_t position = open.childPosition;
    TypeTreeIterator match = FindSibling(open.child, position, name, nullptr);
    if (match.IsNull())
    {
        // Starts over from the first child, which finds fields requested out of stored order as
        // well as renamed ones. If a, b and c are stored and a is requested after b, the first
        // search sees only b and c.
        position = open.position;
        match = FindSibling(open.node.FirstChild(), position, name, FindFormerFieldNames(open.expectedType, name));
        if (match.IsNull())
            return kMatchingFieldNotStored;
    }
    // Stored before PushField, which may move the stack and leave open dangling. For an array this
    // keeps the position of element 0, to which ElementPosition adds the offset on each request.
    open.child = match;
    open.childPosition = position;

    const TypeTreeNode& openRecord = *open.node.GetNode();
    if (openRecord.isArray && match != open.node.FirstChild())
        position = ElementPosition(match, position);

    PushField(match, expectedType, position);

    const TypeTreeNode& record = *match.GetNode();
    const char* storedType = match.Type();
    if ((flags & kMatchingIgnoreTypeName) != 0 || NamesEqual(storedType, expectedType))
    {
        if (record.byteSize < 0)
            return kMatchingFieldRead;
        // The fixed-size answer tells the caller that elements lie exactly byteSize apart, as
        // MoveFieldToElement needs.
        return (record.metaFlags & kAnyAlignFlags) == 0 ? kMatchingFieldReadFixedSize : kMatchingFieldRead;
    }
    if (conversion != nullptr && storedType != nullptr)
        *conversion = FindBasicTypeConversion(storedType, expectedType);
    // The field is open even if no conversion was found, so EndField is still due.
    return kMatchingFieldConvert;
}

void MatchingRead::EndField()
{
    DebugAssert(!m_FieldStack.empty());
    if (!m_FieldStack.empty())
        m_FieldStack.pop_back();
    // The parent keeps the closed field as its last match, so requesting the same name again finds
    // it at once, as array elements do.
    m_Top = m_FieldStack.empty() ? nullptr : &m_FieldStack.back();
    m_DidReadLastField = 1;
}

int32_t MatchingRead::BeginArrayField(const char* name, const char* expectedType, int32_t& count)
{
    if (BeginField(name, expectedType, nullptr, 0) == kMatchingFieldNotStored)
        return kMatchingFieldNotStored;

    ConversionFunction conversion = nullptr;
    const int32_t sizeResult = BeginField("size", "int", &conversion, 0);
    if (sizeResult != kMatchingFieldNotStored)
    {
        int32_t stored = count;
        if (sizeResult > 0)
            ReadStoredValue(stored);
        else if (conversion != nullptr)
            conversion(&stored, *this);
        // Worked out before EndField, while m_Top is still the size field; afterwards m_Top is the
        // array node, whose element type the check needs.
        const int64_t dataPosition = m_Top->position + 4;
        EndField();
        // Checked before the caller resizes anything for it.
        count = AcceptStoredCount(stored, ArrayElementNode(m_Top->node), dataPosition) ? stored : 0;
    }

    ArrayEntry entry;
    entry.elementIndex = 0;
    entry.cachedPosition = -1;
    entry.cachedIndex = kNoCachedIndex;
    entry.ownerDepth = m_FieldStack.size();
    m_ArrayStack.push_back(entry);
    m_TopArray = &m_ArrayStack.back();
    return kMatchingFieldRead;
}

// Call it only after a BeginArrayField that found the array; otherwise it would close the
// enclosing array and field.
void MatchingRead::EndArrayField()
{
    DebugAssert(!m_ArrayStack.empty());
    if (!m_ArrayStack.empty())
        m_ArrayStack.pop_back();
    m_TopArray = m_ArrayStack.empty() ? nullptr : &m_ArrayStack.back();
    EndField();
}

// Reuses the open element field instead of closing and reopening it. Base 100, index 3 and size 12
// give position 136, and the next BeginField on the array takes element 4. The child is reset so
// that nested lookups start at the new element.
void MatchingRead::MoveFieldToElement(int64_t basePosition, int64_t index, int64_t elementSize)
{
    m_Top->position = basePosition + index * elementSize;
    m_Top->childPosition = m_Top->position;
    m_Top->child = m_Top->node.FirstChild();
    if (m_TopArray != nullptr)
        m_TopArray->elementIndex = static_cast<int32_t>(index + 1);
}

void MatchingRead::SetVersion(int16_t version)
{
    if (m_Top != nullptr)
        m_Top->expectedVersion = version;
}

bool MatchingRead::IsCurrentVersion() const
{
    return m_Top != nullptr && m_Top->node.GetNode()->version == m_Top->expectedVersion;
}

bool MatchingRead::IsVersion(int16_t version) const
{
    return m_Top != nullptr && m_Top->node.GetNode()->version == version;
}

bool MatchingRead::IsVersionAtMost(int16_t version) const
{
    return m_Top != nullptr && m_Top->node.GetNode()->version <= version;
}

// Also changes the class name under which former names of the children are looked up.
void MatchingRead::SetExpectedType(const char* typeName)
{
    if (m_Top != nullptr)
        m_Top->expectedType = typeName;
}

void MatchingRead::ReadTypelessDataSize(uint32_t& count, const char* name)
{
    int32_t stored = 0;
    if (BeginArrayField(name, "TypelessData", stored) == kMatchingFieldNotStored)
    {
        count = 0;
        return;
    }
    EndArrayField();
    // The bytes follow the count at the cursor, where reading the count left it.
    if (stored < 0 || static_cast<uint64_t>(stored) > m_Cursor.GetRemainingInRange())
    {
        m_Cursor.CheckRange(m_Cursor.GetPosition(), stored < 0 ? ~uint64_t(0) : static_cast<uint64_t>(stored));
        stored = 0;
    }
    count = static_cast<uint32_t>(stored);
}

void MatchingRead::ReadTypelessData(uint32_t count, void* destination)
{
    // Continues at the cursor, so no other read may come between this and ReadTypelessDataSize. A
    // null destination needs no skip, and no alignment follows, because later fields get their
    // positions from the tree.
    if (count != 0 && destination != nullptr)
        m_Cursor.Read(destination, count);
}
