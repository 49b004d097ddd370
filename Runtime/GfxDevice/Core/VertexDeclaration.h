#pragma once
#include <map>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"

// A device's record of one vertex layout; the devices derive their own.
class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

// Declarations by layout: each layout is created once and kept until the cache is cleared.
class VertexDeclarationCache
{
public:
    virtual ~VertexDeclarationCache() = default;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout);
    // Destroys every declaration, in layout order.
    void Clear();
    size_t GetCount() const { return m_Declarations.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    std::map<VertexChannelLayout, VertexDeclaration*> m_Declarations;
};
