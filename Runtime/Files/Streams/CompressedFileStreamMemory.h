#pragma once
#include "Runtime/Files/Streams/CompressedFileStream.h"

// An LZMA container unpacked into a folder of the memory file system ("mem:/...").
class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    ~CompressedFileStreamMemory() override;

    void FinishedFeeding() override;
    int GetStreamKind() const override { return kCompressedFileStreamMemory; }

protected:
    void ProcessDecompressedData(uint64_t size) override;
    bool FinishCaching() override { return true; }
    bool PrepareDestination() override;
};
