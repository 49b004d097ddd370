#pragma once
// The engine services the kit runs on: its memory comes from the engine's allocator under the
// audio labels, and its files are read through the engine's file system, only from where the
// player keeps its data.
#include <string>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

// The engine label of a kit memory type: stream memory, sample data, DSP buffers, the rest.
MemoryLabel AudioKitMemoryLabel(FMOD_MEMORY_TYPE type);
void* AudioKitAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char* sourceString);
void* AudioKitRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char* sourceString);
void AudioKitFree(void* pointer, FMOD_MEMORY_TYPE type, const char* sourceString);

// Whether the kit may open this absolute path: a mounted file system (asset bundles, memory
// files), or a file under the data folder, the caches folder or the user data folder.
bool IsAudioKitPathAllowed(const std::string& absolutePath);
FMOD_RESULT AudioKitFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
FMOD_RESULT AudioKitFileClose(void* handle, void* userData);
FMOD_RESULT AudioKitFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
FMOD_RESULT AudioKitFileSeek(void* handle, unsigned int position, void* userData);
