#pragma once
// Lists of strings (and of other records) kept in standard vectors, in every transfer kind. The stored form is a "vector" holding an "Array" of "size"
// and "data" elements: an Int32 count, then the elements; nothing is aligned after the list
// itself (each string aligns after its characters).
#include <cstdint>
#include <type_traits>
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"

// The array inside the list's own node ---------------------------------------------------------

template<class List>
void TransferListContent(List& /*list*/, TreeBuild& transfer)
{
    int32_t count = 0;
    transfer.BeginArrayField("Array", "Array", &count, 0);
    typename List::value_type element{};
    transfer.Transfer(element, "data", 0);
    transfer.EndArrayField();
}

// The readers resize the list to the stored count first (new entries default, surplus dropped);
// a count the remaining bytes cannot hold is refused before anything is allocated.
template<class List, class LinearReadKind>
void ReadListContent(List& list, LinearReadKind& transfer)
{
    using Element = typename List::value_type;
    int32_t count = 0;
    transfer.ReadValue(count);
    if (!transfer.GetCursor().AcceptStoredCount(count, kStoredElementSizeForCountCheck<Element>))
        count = 0;
    list.resize(static_cast<size_t>(count));
    for (Element& element : list)
        transfer.Transfer(element);
}

template<class List>
void TransferListContent(List& list, LinearRead& transfer) { ReadListContent(list, transfer); }
template<class List>
void TransferListContent(List& list, LinearReadSwapped& transfer) { ReadListContent(list, transfer); }

template<class List>
void TransferListContent(List& list, LinearWrite& transfer)
{
    transfer.WriteValue(static_cast<int32_t>(list.size()));
    for (auto& element : list)
        transfer.Transfer(element);
}

// The caller has entered the list's own node. Elements are matched one by one ("data" at the
// running element index), each converted where the stored element type differs and a
// conversion exists; a stored count is checked against the remaining bytes by the reader.
template<class List>
void TransferListContent(List& list, MatchingRead& transfer)
{
    int32_t count = static_cast<int32_t>(list.size());
    if (transfer.BeginArrayField("Array", "Array", count) == kMatchingFieldNotStored)
        return;
    list.resize(static_cast<size_t>(count));
    for (auto& element : list)
        transfer.Transfer(element, "data");
    transfer.EndArrayField();
}

// The named string-list transfers ------------------------------------------------------------

// TreeBuild also opens the list's node (name, "vector", metaFlags).
template<class StringList>
void TransferStringVector(TreeBuild& transfer, StringList& list, const char* name, uint32_t metaFlags)
{
    transfer.BeginField(name, "vector", &list, metaFlags);
    TransferListContent(list, transfer);
    transfer.EndField();
}

template<class StringList>
void TransferStringVector(LinearRead& transfer, StringList& list) { TransferListContent(list, transfer); }
template<class StringList>
void TransferStringVector(LinearReadSwapped& transfer, StringList& list) { TransferListContent(list, transfer); }
template<class StringList>
void TransferStringVector(LinearWrite& transfer, StringList& list) { TransferListContent(list, transfer); }
// The caller has already entered the list's "vector" node.
template<class StringList>
void TransferStringVector(MatchingRead& transfer, StringList& list) { TransferListContent(list, transfer); }

// One list field of a class routine ------------------------------------------------------------

// Transfers the list as the field (name, typeName, metaFlags). Answers whether the list was taken
// from stored data: always for the linear reads, only when the field is stored under that type
// name for the matching read, never for the other kinds. The remap pass visits every element.
template<class Kind, class List>
bool TransferListField(Kind& transfer, List& list, const char* name, uint32_t metaFlags,
                       const char* typeName = "vector")
{
    if constexpr (Kind::IsRemapping())
    {
        for (auto& element : list)
            transfer.Transfer(element, "data");
        return false;
    }
    else if constexpr (Kind::IsTreeBuild())
    {
        transfer.BeginField(name, typeName, &list, metaFlags);
        TransferListContent(list, transfer);
        transfer.EndField();
        return false;
    }
    else if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        const int32_t result = transfer.BeginField(name, typeName, nullptr, 0);
        if (result == kMatchingFieldNotStored)
            return false;
        if (result > 0)
            TransferListContent(list, transfer);
        transfer.EndField();
        return result > 0;
    }
    else
    {
        TransferListContent(list, transfer);
        return Kind::IsReading();
    }
}
