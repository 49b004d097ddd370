#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Log/LogAssert.h"

// A fixed-capacity list of plain function pointers, in registration order. Registration is
// allocation-free; a full list refuses further functions with an error. Main thread only.
inline constexpr uint32_t kMaxCallback = 32;

void ReportCallbackArrayFull();

template<class Function>
class CallbackArray;

template<class Result, class... Arguments>
class CallbackArray<Result (*)(Arguments...)>
{
public:
    using FunctionType = Result (*)(Arguments...);

    // Appends at the end; a 33rd function is refused with
    // "Callback registration failed. Increase kMaxCallback.".
    bool Register(FunctionType function)
    {
        if (m_Count >= kMaxCallback)
        {
            ReportCallbackArrayFull();
            return false;
        }
        m_Callbacks[m_Count++] = function;
        return true;
    }

    // Removes the first equal entry and closes the gap (order kept); absent functions are ignored.
    void Unregister(FunctionType function)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Callbacks[i] != function)
                continue;
            for (uint32_t j = i + 1; j < m_Count; ++j)
                m_Callbacks[j - 1] = m_Callbacks[j];
            m_Callbacks[--m_Count] = nullptr;
            return;
        }
    }

    // Calls entries 0 ... count-1 in order.
    void Invoke(Arguments... arguments) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Callbacks[i](arguments...);
    }

    bool IsRegistered(FunctionType function) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Callbacks[i] == function)
                return true;
        }
        return false;
    }

    uint32_t GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    FunctionType operator[](uint32_t index) const { return m_Callbacks[index]; }
    void Clear()
    {
        for (FunctionType& callback : m_Callbacks)
            callback = nullptr;
        m_Count = 0;
    }

private:
    FunctionType m_Callbacks[kMaxCallback] = {};
    uint32_t m_Count = 0;
};
