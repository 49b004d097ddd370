#pragma once
// An audio manager on the kit's null output (that mixes only when a test asks), installed in its
// manager slot, with the memory file system mounted for sound files; and a download a test feeds.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/AudioKit/Tests/KitTestSupport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

namespace audiotest
{
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FMOD_Kit_SetDefaultOutput(OutputType(), nullptr);
        if (OutputType() == FMOD_OUTPUTTYPE_WAVWRITER_NRT)
        {
            m_WavPath = kittest::TemporaryPath(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav";
            FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_WAVWRITER_NRT, m_WavPath.c_str());
        }
        m_Manager = ObjectCast<AudioManager>(CreateObjectOfClass(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        SetManagerInSlot(kAudioManagerSlot, m_Manager);
        GetFileSystem().MountMemoryFileSystem();
    }

    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObject(object);
        DestroyObject(m_Manager);
        SetManagerInSlot(kAudioManagerSlot, nullptr);
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
        if (!m_WavPath.empty())
            std::remove(m_WavPath.c_str());
    }

    // Mixing only when a test asks, by default; a fixture whose kit mixes into a WAV file (read with
    // FinishRendering) answers FMOD_OUTPUTTYPE_WAVWRITER_NRT, one that mixes on the kit's own mixer
    // thread in real time FMOD_OUTPUTTYPE_NOSOUND.
    virtual int OutputType() const { return FMOD_OUTPUTTYPE_NOSOUND_NRT; }

    // The loudest sample of the first channel in frames [first, end) of a rendered mix.
    static float PeakBetween(const kittest::WavContents& mix, size_t first, size_t end)
    {
        float peak = 0.0f;
        for (size_t frame = first; frame < std::min(end, mix.Frames()); ++frame)
            peak = std::max(peak, std::fabs(mix.At(frame, 0)));
        return peak;
    }

    // Closes the kit's output and reads what it mixed.
    kittest::WavContents FinishRendering()
    {
        m_Manager->CloseAudioSystem();
        return kittest::ReadFloatWav(m_WavPath);
    }

    void Start()
    {
        m_Manager->AwakeAfterLoad(0);
        ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
    }

    FMOD::System* Kit() const { return m_Manager->GetFMODSystem(); }

    // An object the fixture destroys after the test.
    template<class T>
    T* Make()
    {
        T* object = ObjectCast<T>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object);
        return object;
    }

    // A 16-bit mono WAV file of a 440 Hz tone in the memory file system.
    static std::string WriteTone(const std::string& name, int rate = 48000, size_t frames = 4800)
    {
        const std::vector<uint8_t> bytes = kittest::WavBytes(kittest::SineTone(440, rate, frames), 1, rate);
        const std::string path = "mem:/" + name;
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), int(bytes.size()), path.c_str()));
        return path;
    }

    static std::string NameOf(FMOD::ChannelGroup* group)
    {
        char name[64] = {};
        group->getName(name, sizeof(name));
        return name;
    }

    AudioManager* m_Manager = nullptr;
    std::vector<Object*> m_Objects;
    std::string m_WavPath;
};

// A download whose bytes and progress the test sets.
class TestDownload final : public WWW
{
public:
    explicit TestDownload(std::string url) : WWW(false, 0, 0, 0), m_Url(std::move(url)) {}
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() override { return m_Bytes.data(); }
    int GetSize() override { return int(m_Bytes.size()); }
    int GetPartialSize() override { return int(m_Bytes.size()); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { ++m_Locks; }
    void UnlockPartialData() override { --m_Locks; }
    void Cancel() override {}
    float GetProgress() override { return m_Progress; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return m_Url.c_str(); }
    bool IsDownloadFinished() override { return m_Progress >= 1.0f; }

    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    float m_Progress = 1.0f;
    int m_Locks = 0; // the callbacks must leave it as they found it
};
} // namespace audiotest
