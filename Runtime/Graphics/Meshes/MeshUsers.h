#pragma once

class Component;

// A node of one of a mesh's circular lists; the list's head is a node that links to itself. The
// holder owns its node; destroying the node unlinks it.
template<class User>
struct MeshListNode
{
    MeshListNode* prev = nullptr;
    MeshListNode* next = nullptr;
    User* user = nullptr;

    MeshListNode() = default;
    explicit MeshListNode(User* owner) : user(owner) {}
    MeshListNode(const MeshListNode&) = delete;
    MeshListNode& operator=(const MeshListNode&) = delete;
    ~MeshListNode() { RemoveFromList(); }

    bool IsInList() const { return prev != nullptr; }
    void MakeHead() { prev = next = this; }
    void RemoveFromList()
    {
        if (prev == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
    // Links this node at the end of the list of head, leaving any list it was in.
    void InsertBefore(MeshListNode& head)
    {
        RemoveFromList();
        prev = head.prev;
        next = &head;
        head.prev->next = this;
        head.prev = this;
    }
};

// An immediate-draw renderer currently drawing a mesh.
class MeshIntermediateUser
{
public:
    virtual ~MeshIntermediateUser() = default;
    // The mesh is being destroyed: drop what the draw holds of it.
    virtual void ReleaseResources() = 0;
    virtual void MeshBoundsChanged() = 0;
};

// The components that receive the mesh's "OnDidModifyMesh", "OnDidModifyMeshBounds" and
// "OnDidModifyMeshDelete".
using MeshUserNode = MeshListNode<Component>;
using MeshIntermediateNode = MeshListNode<MeshIntermediateUser>;
