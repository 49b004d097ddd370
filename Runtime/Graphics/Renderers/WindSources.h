#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"

class GameObject;
struct WindSource;

struct WindSourceListNode : IntrusiveListNode<WindSourceListNode, WindSource>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// A scene wind source as particles and tree wind read it: its game object (for the transform),
// its mode and the strength settings. The wind-zone component that will own these is not built
// yet; until then whoever makes a source links it into the list and unlinks it before it goes.
struct WindSource
{
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    GameObject* gameObject = nullptr;
    int32_t mode = kDirectional;
    float radius = 20.0f;
    float windMain = 1.0f;
    float windTurbulence = 1.0f; // read by tree wind only
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;
    WindSourceListNode node{this};

    WindSource() = default;
    WindSource(const WindSource&) = delete;
    WindSource& operator=(const WindSource&) = delete;
    ~WindSource() { node.Unlink(); }
};

// The active wind sources, a circular list with a sentinel head; main thread only.
WindSourceListNode& GetWindSourceList();
// Links the source at the end of the list (once).
void AddWindSource(WindSource& source);
