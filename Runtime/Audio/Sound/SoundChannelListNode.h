#pragma once
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"

class SoundChannelInstance;

// The node a channel joins its sound's pending and channel lists and the sound manager's list with.
struct SoundChannelListNode : IntrusiveListNode<SoundChannelListNode, SoundChannelInstance>
{
    using IntrusiveListNode::IntrusiveListNode;
};
