#pragma once
#include <cstddef>
#include <cstdint>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Transform;

// The repair of loaded hierarchy links, one transform at a time in the order given (which link of
// a loop is cut, and the order of the messages, follow it): a father loop through the transform is
// cut, its father is made to list it, and null, foreign and repeated entries leave its child list,
// each with its error (FatherLinkToCut has the rule for the link a loop loses).
//
// One repair serves all the transforms of a load and remembers what it learnt of the hierarchy, so
// that a load of n transforms costs time linear in n and their child entries, whatever its shape:
// each transform's father chain is walked once (every transform met is coloured: on the walk's
// path, on a loop, or off any loop), and each child list is read once to count how often it names
// each of its children. It trusts that the links it has seen change only through it: nothing else
// may change the hierarchy, nor destroy a transform, while it is alive. Main thread.
class TransformLinkRepair
{
public:
    // Room for about expectedTransforms transforms without growing.
    explicit TransformLinkRepair(size_t expectedTransforms = 0);
    TransformLinkRepair(const TransformLinkRepair&) = delete;
    TransformLinkRepair& operator=(const TransformLinkRepair&) = delete;

    void Repair(Transform& transform);

    // Father-chain steps and child entries read by every repair of this process so far: tests hold
    // a load's to a bound linear in its transforms and children.
    static uint64_t GetStepCount();

private:
    enum Colour : uint8_t
    {
        kUnvisited,
        kOnPath,  // on the chain being walked
        kOnLoop,  // on a father loop not yet cut
        kOffLoop, // its chain ends at a root, or joins a loop it is not on
    };
    // Value-initialised (all zero: unvisited, nothing counted) when first met.
    struct Mark
    {
        Colour colour;
        // Its own child list has been counted into its children's listedByFather.
        bool listCounted;
        // Entries naming it in its father's child list, once that list is counted.
        uint32_t listedByFather;
    };
    struct AddressHash
    {
        size_t operator()(const Transform* transform) const;
    };
    using Marks = google::dense_hash_map<const Transform*, Mark, AddressHash, std::equal_to<const Transform*>,
                                         DenseHashAllocator<std::pair<const Transform* const, Mark>, kMemTempAlloc>>;

    Colour ChainColour(Transform& transform);
    uint32_t ListedByFather(const Transform& transform);
    void CountList(const Transform& father);
    Transform& FatherLinkToCut(Transform& start);
    void CutLoopThrough(Transform& transform);
    void FilterChildren(Transform& transform);

    Marks m_Marks;
    dynamic_array<Transform*> m_Path;
};
