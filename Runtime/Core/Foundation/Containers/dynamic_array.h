#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// The engine's growable array of plain-data elements, bound to one memory label for its whole life.
//
// Elements are moved and copied with memory copies and never constructed or destroyed one by one,
// so growing is one reallocation (ReallocWithLabel, which may grow in place) and copying the array is
// one memory copy. The array can also view memory it does not own (an "external" buffer: file data,
// a managed array): bit 63 of the capacity marks such a view, which is never freed; the first growth
// copies it into an owned buffer.
//
// Growth: appending doubles the capacity (at least one element, or the needed size when larger);
// reserve, assign and copying allocate exactly; only clear_dealloc gives the buffer back.
template<class T>
class dynamic_array
{
    static_assert(std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>,
                  "dynamic_array holds plain data: its elements are copied as bytes");

public:
    using value_type = T;
    using size_type = uint64_t;
    using iterator = T*;
    using const_iterator = const T*;

    static constexpr uint64_t kExternalBit = uint64_t(1) << 63;

    dynamic_array() = default;
    explicit dynamic_array(MemoryLabel label) : m_Label(label) {}
    dynamic_array(size_type count, MemoryLabel label) : m_Label(label) { resize_uninitialized(count); }
    dynamic_array(size_type count, const T& value, MemoryLabel label) : m_Label(label) { resize_initialized(count, value); }

    // Same label, exactly the other's size as capacity.
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept : m_Label(other.m_Label) { swap_buffers(other); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    // Takes the other's buffer and label; the other is left empty under its label.
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            clear_dealloc();
            swap(other);
        }
        return *this;
    }

    ~dynamic_array() { free_owned_buffer(); }

    // Element access ---------------------------------------------------------------------------
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_type index) { return m_Data[index]; }
    const T& operator[](size_type index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    // Size and capacity ------------------------------------------------------------------------
    size_type size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    // The element count of the buffer, without the external bit.
    size_type capacity() const { return m_Capacity & ~kExternalBit; }
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    MemoryLabel get_label() const { return m_Label; }

    // Makes room for at least count elements: an owned buffer is reallocated to exactly count
    // elements, an external view is copied into a new owned buffer of exactly count elements.
    void reserve(size_type count)
    {
        if (capacity() >= count)
            return;
        if (owns_data())
        {
            m_Data = static_cast<T*>(ReallocWithLabel(m_Data, count * sizeof(T), alignof(T), m_Label,
                                                      kAllocateOptionNone, __FILE__, __LINE__));
        }
        else
        {
            T* owned = static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), m_Label,
                                                       kAllocateOptionNone, __FILE__, __LINE__));
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(owned), m_Data, m_Size * sizeof(T));
            m_Data = owned;
        }
        m_Capacity = count;
    }

    // New elements are left as the memory held them.
    void resize_uninitialized(size_type count, bool doubleWhenGrowing = false)
    {
        if (count > capacity())
            reserve(grown_capacity(count, doubleWhenGrowing));
        m_Size = count;
    }

    // New elements take value; shrinking only sets the size.
    void resize_initialized(size_type count, const T& value = T(), bool doubleWhenGrowing = false)
    {
        const T copy = value; // value may live inside the buffer that is about to move
        if (count > capacity())
            reserve(grown_capacity(count, doubleWhenGrowing));
        for (size_type index = m_Size; index < count; ++index)
            m_Data[index] = copy;
        m_Size = count;
    }

    T& push_back(const T& value)
    {
        const T copy = value;
        T& slot = push_back_uninitialized();
        slot = copy;
        return slot;
    }

    T& push_back_uninitialized()
    {
        if (m_Size == capacity())
            reserve(capacity() == 0 ? 1 : capacity() * 2);
        return m_Data[m_Size++];
    }

    void pop_back() { --m_Size; }

    void append_range(const T* first, const T* last) { insert_range(end(), first, last); }

    // Inserts [first, last) before position; returns the first inserted element.
    iterator insert_range(iterator position, const T* first, const T* last)
    {
        const size_type offset = static_cast<size_type>(position - m_Data);
        const size_type count = static_cast<size_type>(last - first);
        if (count == 0)
            return m_Data + offset;
        if (points_into_buffer(first))
        {
            // The source would move with the buffer: insert from a copy instead.
            dynamic_array copy(m_Label);
            copy.assign(first, last);
            return insert_range(m_Data + offset, copy.begin(), copy.end());
        }
        const size_type newSize = m_Size + count;
        if (newSize > capacity())
        {
            const size_type doubled = capacity() * 2;
            reserve(doubled > newSize ? doubled : newSize);
        }
        T* at = m_Data + offset;
        std::memmove(static_cast<void*>(at + count), at, (m_Size - offset) * sizeof(T));
        std::memcpy(static_cast<void*>(at), first, count * sizeof(T));
        m_Size = newSize;
        return at;
    }

    iterator insert(iterator position, const T& value)
    {
        const T copy = value;
        return insert_range(position, &copy, &copy + 1);
    }

    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        const size_type count = static_cast<size_type>(last - first);
        if (last != end()) // an empty array has no buffer to move within
            std::memmove(static_cast<void*>(first), last, static_cast<size_t>(end() - last) * sizeof(T));
        m_Size -= count;
        return first;
    }

    // size = the range's length; allocates exactly that when the buffer is too small.
    void assign(const T* first, const T* last)
    {
        const size_type count = static_cast<size_type>(last - first);
        if (count > capacity() && points_into_buffer(first))
        {
            dynamic_array copy(m_Label);
            copy.assign(first, last);
            swap_buffers(copy);
            return;
        }
        reserve(count);
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
    }

    // Views [first, last) without owning it; an owned buffer is freed first.
    void assign_external(T* first, T* last)
    {
        free_owned_buffer();
        m_Data = first;
        m_Size = static_cast<size_type>(last - first);
        m_Capacity = m_Size | kExternalBit;
        if (m_Size == 0 && first == nullptr)
            m_Capacity = 0;
    }

    void clear() { m_Size = 0; }

    void clear_dealloc()
    {
        free_owned_buffer();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Exchanges everything, labels included.
    void swap(dynamic_array& other) noexcept
    {
        swap_buffers(other);
        MemoryLabel label = m_Label;
        m_Label = other.m_Label;
        other.m_Label = label;
    }

private:
    size_type grown_capacity(size_type count, bool doubleWhenGrowing) const
    {
        const size_type doubled = capacity() * 2;
        return doubleWhenGrowing && doubled > count ? doubled : count;
    }

    bool points_into_buffer(const T* pointer) const
    {
        return m_Data != nullptr && pointer >= m_Data && pointer < m_Data + capacity();
    }

    void swap_buffers(dynamic_array& other) noexcept
    {
        T* data = m_Data;
        m_Data = other.m_Data;
        other.m_Data = data;
        size_type size = m_Size;
        m_Size = other.m_Size;
        other.m_Size = size;
        size_type capacityWord = m_Capacity;
        m_Capacity = other.m_Capacity;
        other.m_Capacity = capacityWord;
    }

    void free_owned_buffer()
    {
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label = kMemDynamicArray;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0; // bit 63: the buffer is an external view
};
