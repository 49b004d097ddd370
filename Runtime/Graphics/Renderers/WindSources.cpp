/*
 * Keeps one circular list of wind sources, created on first use, and appends a source only when it
 * is unlinked.
 */
#include "Runtime/Graphics/Renderers/WindSources.h"

namespace
{
struct WindSourceListHead
{
    WindSourceListHead() { node.MakeEmptyHead(); }
    WindSourceListNode node;
};
} // namespace

WindSourceListNode& GetWindSourceList()
{
    static WindSourceListHead head;
    return head.node;
}

void AddWindSource(WindSource& source)
{
    if (!source.node.IsLinked())
        source.node.InsertBefore(GetWindSourceList());
}
