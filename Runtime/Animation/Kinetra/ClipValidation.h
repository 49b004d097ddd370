#pragma once
#include <cstdint>

namespace kinetra
{
struct BlendTreeData;
struct ClipConstant;
struct ClipData;

// The checks a clip or blend tree passes once, when it is loaded or built, so that evaluation can
// trust it every frame. Each returns null when the record is sound, else what is wrong with it.

// Key frames inside the stream with curve indices below the key-stream count and a terminating
// frame (+infinity) inside it; a sample table of at least one frame when it has columns, with all
// its rows; constant values when it has constants.
const char* ValidateClipData(const ClipData& clip);
// The clip's curves, and every slot's curve and start and stop values present.
const char* ValidateClipConstant(const ClipConstant& clip);
// Nodes present, children after their parent and inside the tree, each kind's data covering its
// children, 2-D neighbours among the node's children, leaf clips below clipCount.
const char* ValidateBlendTree(const BlendTreeData& tree, uint32_t clipCount);
} // namespace kinetra
