#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

class DataBufferGLES;

// One compute buffer of the device, kept under its ComputeBufferID.
struct ComputeBufferGLES
{
    DataBufferGLES* buffer = nullptr;
    int32_t counterSlot = -1;   // atomic-counter slot of the last storage bind; -1 none
    uint32_t counterOffset = 0; // its counter's byte offset in that slot's counter buffer
    uint64_t count = 0;
    uint64_t stride = 0;
    int32_t flags = 0;
    uint64_t lastWrite = 0; // barrier serial of the last GPU write; 0 never
};

// Creation flag of a buffer that holds indirect draw or dispatch arguments.
constexpr int32_t kComputeBufferIndirectArguments = 0x100;
// Each counter slot's buffer holds this many bytes of 4-byte counters.
constexpr int kCounterBufferSize = 1024;

// A pooled buffer of the class with storage of the size allocated (its contents undefined).
DataBufferGLES* AcquireBufferWithStorageGLES(int size, uint32_t usageClass);

// A compute program: its GL program name, kGLESNoObject after a failed link.
struct ComputeProgramGLES
{
    uint32_t name = kGLESNoObject;
};
