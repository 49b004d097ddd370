/*
 * Reads and writes four integer offsets in a native record that the managed object reaches through
 * its pointer field. Init puts a fresh record there and Cleanup takes it away, while the accessors
 * in between resolve the pointer anew on every call and keep nothing. The two sums are computed on
 * demand from the sides, so they cannot go stale.
 */
#include "Runtime/Mono/Core/Bindings/RectOffsetBindings.h"

#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

void RectOffset_CUSTOM_Init(ScriptingObjectPtr self)
{
    // Raised before the allocation below, so no record is made without a wrapper to hold it.
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    // A repeated Init on the same object would otherwise lose the address of the earlier record.
    DeleteNativePeer<RectOffset>(self);
    AttachNewNativePeer(self, new RectOffset());
}

void RectOffset_CUSTOM_Cleanup(ScriptingObjectPtr self) { DeleteNativePeer<RectOffset>(self); }

int32_t RectOffset_Get_Custom_PropLeft(ScriptingPointerArg<RectOffset> self) { return self.GetRefOrThrow()->m_Left; }
void RectOffset_Set_Custom_PropLeft(ScriptingPointerArg<RectOffset> self, int32_t value) { self.GetRefOrThrow()->m_Left = value; }
int32_t RectOffset_Get_Custom_PropRight(ScriptingPointerArg<RectOffset> self) { return self.GetRefOrThrow()->m_Right; }
void RectOffset_Set_Custom_PropRight(ScriptingPointerArg<RectOffset> self, int32_t value) { self.GetRefOrThrow()->m_Right = value; }
int32_t RectOffset_Get_Custom_PropTop(ScriptingPointerArg<RectOffset> self) { return self.GetRefOrThrow()->m_Top; }
void RectOffset_Set_Custom_PropTop(ScriptingPointerArg<RectOffset> self, int32_t value) { self.GetRefOrThrow()->m_Top = value; }
int32_t RectOffset_Get_Custom_PropBottom(ScriptingPointerArg<RectOffset> self) { return self.GetRefOrThrow()->m_Bottom; }
void RectOffset_Set_Custom_PropBottom(ScriptingPointerArg<RectOffset> self, int32_t value) { self.GetRefOrThrow()->m_Bottom = value; }

// Wrapping sums, like the managed int arithmetic they stand for.
int32_t RectOffset_Get_Custom_PropHorizontal(ScriptingPointerArg<RectOffset> self)
{
    const RectOffset& offsets = *self.GetRefOrThrow();
    // Unsigned addition because signed overflow is undefined in C++: 2147483647 + 1 comes out as
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(offsets.m_Left) + static_cast<uint32_t>(offsets.m_Right));
}

int32_t RectOffset_Get_Custom_PropVertical(ScriptingPointerArg<RectOffset> self)
{
    const RectOffset& offsets = *self.GetRefOrThrow();
    return static_cast<int32_t>(static_cast<uint32_t>(offsets.m_Top) + static_cast<uint32_t>(offsets.m_Bottom));
}
