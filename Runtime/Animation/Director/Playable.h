#pragma once
#include <cstdint>
#include "Runtime/Animation/Director/FrameData.h"
#include "Runtime/Animation/Director/PlayableConnections.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class Playable;
class DirectorPlayer;

// Stored where a node is expected: this output is bound to a director player.
inline Playable* const kPlayerMarker = reinterpret_cast<Playable*>(uintptr_t(2));
inline bool IsNode(const Playable* node) { return node != nullptr && node != kPlayerMarker; }

// What a walk does at each node it reaches with a positive accumulated weight, and what it learns
// of the graph on the way.
struct PlayableVisitor
{
    using Callback = void (*)(FrameData& frameData, Playable* node, Playable* parent, void* a, intptr_t b, intptr_t c);

    Callback callback = nullptr;
    bool allAllowWorker = true;
    uint64_t topologyHash = 0;
    // Enter playing inputs of weight 0 too (their inputs count in the hash; they are not called).
    bool visitZeroWeightPlaying = false;
};

// A node of a playable graph: weighted inputs and outputs in a pooled block.
class Playable
{
public:
    static constexpr int32_t kPlaying = 1;

    Playable();
    // A node defined by a script: an object of the managed class (no constructor run) held by a
    // strong handle, registered with the manager, its script methods looked up once per class.
    explicit Playable(ScriptingClassPtr managedClass);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    virtual bool AllowsWorkerPrepare() const { return m_ScriptMethodIndex == -1; }
    virtual void PrepareFrame(const FrameData& frameData);
    // Passes the time to every input node.
    virtual void SetTime(double time);
    virtual double GetTime() const { return 0.0; }
    // Stores the state and passes it to every input node.
    virtual void SetPlayState(int32_t state);
    virtual int32_t GetPlayState() const { return m_PlayState; }
    virtual void ForwardToInputs(intptr_t first, intptr_t second);
    virtual void ProcessFrame(DirectorPlayer* player, const FrameData& frameData, Playable* parent, int32_t outputIndex);
    virtual void ReleaseScriptHandle();
    // index -1 appends an input of weight 1; an existing index takes the node unless the player holds it.
    virtual bool SetInputConnection(Playable* node, int32_t index);
    // port -1 is port 0; a port already connected to a node is refused with an error.
    virtual bool SetOutputConnection(Playable* node, int32_t port);

    static bool Connect(Playable* source, Playable* target, int32_t sourcePort, int32_t targetPort);
    // The input's node loses its first output and the input its node; the entry and weight stay.
    void DisconnectInput(int32_t index);
    void SetInputWeight(int32_t index, float weight);
    // Null for a node without script (and through a null playable or the player marker).
    static ScriptingObjectPtr GetManagedObject(const Playable* playable);
    int16_t GetScriptMethodIndex() const { return m_ScriptMethodIndex; }
    float GetInputWeight(int32_t index) const;

    // Depth first from node: calls the visitor's callback where the accumulated weight is
    // positive and folds every visited node's inputs into the topology hash.
    static void Traverse(PlayableVisitor& visitor, FrameData& frameData, Playable* node, Playable* parent, void* a, intptr_t b,
                         intptr_t c, float weight);
    // The visitor callback of the preparation walk.
    static void CallPrepareFrame(FrameData& frameData, Playable* node, Playable* parent, void* a, intptr_t b, intptr_t c);

    const dynamic_array<PlayableInput>& GetInputs() const { return m_Connections->inputs; }
    const dynamic_array<PlayableOutput>& GetOutputs() const { return m_Connections->outputs; }
    int32_t GetConnectionSizeClass() const { return m_Connections->sizeClass; }

protected:
    // What stays the same over one traversal, passed down as one pointer: every level of the walk
    // then hands on three arguments and the weight instead of eight.
    struct WalkContext
    {
        PlayableVisitor& visitor;
        FrameData& frameData;
        void* a;
        intptr_t b;
        intptr_t c;
    };
    // The walk below Traverse: returns the hash share of node's subtree.
    static uint64_t Walk(const WalkContext& context, Playable* node, Playable* parent, float weight);
    static void VisitNode(const WalkContext& context, Playable* node, Playable* parent, float weight);
    // Calls the script method (0 "PrepareFrame" … 3 "OnSetPlayState") when the node's script has it.
    void CallScriptMethod(int which, const FrameData* frameData, void* userData, float time, int32_t state);

    ScriptingObjectPtr m_ManagedObject = nullptr;
    PlayableConnections* m_Connections = nullptr;
    int32_t m_PlayState = kPlaying;
    int16_t m_ScriptMethodIndex = -1; // -1 no script methods, 0 not resolved yet, else 1-based
    uint32_t m_ManagedHandle = 0;
};
