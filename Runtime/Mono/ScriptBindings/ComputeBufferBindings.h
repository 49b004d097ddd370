#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"
#include "Runtime/Shaders/Materials/ComputeBuffer.h"

// The internal calls of the managed ComputeBuffer, which holds its native buffer in its first
// field (zero before creation and after release).

// Makes the native buffer and stores it in the managed one. Main thread.
void ComputeBuffer_CUSTOM_InitBuffer(ScriptingObjectPtr buffer, int32_t count, int32_t stride, int32_t type);
// Frees the native buffer when there is one; nothing for a null or released managed buffer. From
// the finaliser's thread the buffer is freed on the main thread, whose device owns its storage.
void ComputeBuffer_CUSTOM_DestroyBuffer(ScriptingObjectPtr buffer);
// The array's bytes (element size times length, never past the array's own storage); a released
// buffer raises NullReferenceException "GetRef". Main thread.
void ComputeBuffer_CUSTOM_InternalSetData(ScriptingPointerArg<ComputeBuffer> self, ScriptingArrayPtr data, int32_t elementSize);
// A missing buffer on either side copies nothing. Main thread.
void ComputeBuffer_CUSTOM_CopyCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int32_t destinationOffset);
