#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;
class UserList;
class UserListNode;

// One link of a UserList: the partner (a node, or a list when backIndex is not -1) and, for a
// list partner, the position of the matching entry in that list.
struct UserListEntry
{
    void* partner;
    int32_t backIndex;

    bool IsNode() const { return backIndex == -1; }
    UserListNode* AsNode() const { return static_cast<UserListNode*>(partner); }
    UserList* AsList() const { return static_cast<UserList*>(partner); }
};

// One object's single link into another object's list. Every link is recorded on both sides, so
// unlinking is constant time from either. Main thread only.
class UserListNode
{
public:
    explicit UserListNode(Object* owner) : m_Owner(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Leaves the list it is linked into.
    void Clear();
    bool IsLinked() const { return m_List != nullptr; }
    UserList* GetList() const { return m_List; }
    int32_t GetIndex() const { return m_Index; }
    Object* GetOwner() const { return m_Owner; }

private:
    friend class UserList;
    Object* m_Owner;
    UserList* m_List = nullptr;
    int32_t m_Index = -1;
};

// The links of one object to many others: nodes that registered with it, and lists linked both
// ways. Removal swaps the last link into the gap and fixes its partner's back reference.
class UserList
{
public:
    explicit UserList(Object* owner) : m_Owner(owner) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Moves the node here from wherever it was linked.
    void AddUser(UserListNode& node);
    // Links the two lists both ways.
    void AddMutual(UserList& other);
    void RemoveAt(int32_t index);
    // Unlinks every partner, then frees the entries.
    void Clear();

    int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }
    const UserListEntry& GetEntry(int32_t index) const { return m_Entries[static_cast<size_t>(index)]; }
    Object* GetOwner() const { return m_Owner; }
    size_t GetCapacity() const { return m_Entries.capacity(); }

private:
    Object* m_Owner;
    dynamic_array<UserListEntry> m_Entries{kMemBaseObject};
};
