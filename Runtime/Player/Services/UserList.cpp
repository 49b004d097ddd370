#include "Runtime/Player/Services/UserList.h"

void UserListNode::Clear()
{
    if (m_List != nullptr)
        m_List->RemoveAt(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void UserList::AddUser(UserListNode& node)
{
    node.Clear();
    node.m_List = this;
    node.m_Index = GetCount();
    m_Entries.push_back(UserListEntry{&node, -1});
}

void UserList::AddMutual(UserList& other)
{
    const int32_t here = GetCount();
    const int32_t there = other.GetCount();
    m_Entries.push_back(UserListEntry{&other, there});
    other.m_Entries.push_back(UserListEntry{this, here});
}

void UserList::RemoveAt(int32_t index)
{
    const int32_t last = GetCount() - 1;
    if (index != last)
    {
        const UserListEntry moved = m_Entries[static_cast<size_t>(last)];
        m_Entries[static_cast<size_t>(index)] = moved;
        if (moved.IsNode())
            moved.AsNode()->m_Index = index;
        else
            moved.AsList()->m_Entries[static_cast<size_t>(moved.backIndex)].backIndex = index;
    }
    m_Entries.pop_back();
}

void UserList::Clear()
{
    // A partner list's removal may move one of its entries that points back here; that only fixes
    // the back index of an entry this loop has not reached yet.
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const UserListEntry entry = m_Entries[i];
        if (entry.IsNode())
        {
            entry.AsNode()->m_List = nullptr;
            entry.AsNode()->m_Index = -1;
        }
        else
        {
            entry.AsList()->RemoveAt(entry.backIndex);
        }
    }
    m_Entries.clear_dealloc();
}
