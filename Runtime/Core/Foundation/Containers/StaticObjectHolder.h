#pragma once
#include <cstddef>
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

// When a held static object is created.
enum StaticObjectCreationMode
{
    kStaticObjectCreateNow = 0,            // at registration, while static constructors run
    kStaticObjectCreateAtInitialization = 1, // when the start-up list runs its initialisations
};

// Holds one process-wide object in labelled memory, created and destroyed with the start-up and
// clean-up lists instead of by static construction, so that it lives exactly as long as the engine
// and its memory comes from the memory manager. Declare the holder as a namespace-scope static; it is
// zero-initialised before any constructor runs, so Get() answers null until the object exists.
//
//   static StaticObjectHolder<LogOnceSet> s_LogMessages("LogMessages", "Log", kMemUtility, 16,
//                                                       kStaticObjectCreateAtInitialization, 0);
//   if (LogOnceSet* set = s_LogMessages.Get()) ...
template<class T>
class StaticObjectHolder
{
public:
    static constexpr size_t kMaxNameLength = 31;

    StaticObjectHolder(MemoryLabel label, int alignment) : m_Label(static_cast<int>(label)), m_Alignment(alignment) {}

    // Constructs and registers in one step.
    StaticObjectHolder(const char* name, const char* areaName, MemoryLabel label, int alignment,
                       StaticObjectCreationMode mode, int order)
        : StaticObjectHolder(label, alignment)
    {
        Register(name, areaName, mode, order);
    }

    StaticObjectHolder(const StaticObjectHolder&) = delete;
    StaticObjectHolder& operator=(const StaticObjectHolder&) = delete;

    // Stores the names (cut to 31 characters) and puts the clean-up that destroys the object on
    // the start-up list with order; mode 1 also puts the creation there, mode 0 creates at once.
    // The holder must outlive the list it is registered on (the engine's list by default).
    void Register(const char* name, const char* areaName, StaticObjectCreationMode mode, int order,
                  InitCleanupList& list = GetInitCleanupList())
    {
        CopyName(m_Name, name);
        CopyName(m_AreaName, areaName);
        if (mode == kStaticObjectCreateNow)
        {
            Create();
            list.Register(nullptr, &DestroyCallback, order, this);
        }
        else
        {
            list.Register(&CreateCallback, &DestroyCallback, order, this);
        }
    }

    // Creates the object unless it exists.
    T* Create()
    {
        if (m_Object == nullptr)
        {
            void* memory = MallocWithLabel(sizeof(T), m_Alignment, static_cast<MemoryLabel>(m_Label),
                                           kAllocateOptionNone, __FILE__, __LINE__);
            m_Object = new (memory) T();
        }
        return m_Object;
    }

    void Destroy()
    {
        if (m_Object == nullptr)
            return;
        m_Object->~T();
        FreeWithLabel(m_Object, static_cast<MemoryLabel>(m_Label));
        m_Object = nullptr;
    }

    // Null while the object does not exist.
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    bool Exists() const { return m_Object != nullptr; }

    const char* GetName() const { return m_Name; }
    const char* GetAreaName() const { return m_AreaName; }
    MemoryLabel GetLabel() const { return static_cast<MemoryLabel>(m_Label); }
    int GetAlignment() const { return m_Alignment; }

private:
    static void CreateCallback(void* holder) { static_cast<StaticObjectHolder*>(holder)->Create(); }
    static void DestroyCallback(void* holder) { static_cast<StaticObjectHolder*>(holder)->Destroy(); }

    static void CopyName(char (&destination)[kMaxNameLength + 1], const char* source)
    {
        size_t length = 0;
        if (source != nullptr)
            for (; length < kMaxNameLength && source[length] != '\0'; ++length)
                destination[length] = source[length];
        destination[length] = '\0';
    }

    T* m_Object = nullptr;
    int m_Label;
    int m_Alignment;
    char m_Name[kMaxNameLength + 1] = {};
    char m_AreaName[kMaxNameLength + 1] = {};
};
