#pragma once
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

// The control block shared by the weak pointers of one object: an atomic count starting at 1 for
// the creator and the label the block was made under, so that the last Release frees it there.
// Each weak-pointer type derives its block, holds the object pointer and clears it when the
// object dies; the pointers then read null while the block lives on.
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(MemoryLabel label) : m_Label(label) {}

    MemoryLabel GetLabel() const { return m_Label; }
    // Drops one reference; the last one destroys the block under its label.
    void Release() { ThreadSharedObject::Release(m_Label); }

    // The object, or null once it is gone.
    virtual void* GetObject() const = 0;

protected:
    ~WeakPtrSharedData() override = default;

private:
    MemoryLabel m_Label;
};
