#pragma once
// A kit system on the null output that mixes only when a test asks, a sound manager over it, and
// sound files whose opening a test can hold back: the kit opens files through callbacks that wait
// while the gate is closed, so a non-blocking sound stays loading for as long as the test needs.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/Tests/KitTestSupport.h"
#include "Runtime/Audio/Sound/SoundChannel.h"
#include "Runtime/Audio/Sound/SoundManager.h"

namespace soundtest
{
inline std::atomic<bool> g_OpenGate{true};

inline FMOD_RESULT GatedOpen(const char* name, int unicode, unsigned int* size, void** handle, void** userData)
{
    while (!g_OpenGate.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return kittest::StdioOpen(name, unicode, size, handle, userData);
}

// A sample bank ("OKSB") holding the given WAV files as its sub-sounds.
inline std::vector<uint8_t> SampleBank(const std::vector<std::vector<uint8_t>>& sounds)
{
    std::vector<uint8_t> bytes = {'O', 'K', 'S', 'B'};
    kittest::PutWord(bytes, 1);
    kittest::PutWord(bytes, uint32_t(sounds.size()));
    for (const std::vector<uint8_t>& sound : sounds)
    {
        kittest::PutWord(bytes, 0); // no name
        kittest::PutWord(bytes, FMOD_SOUND_TYPE_WAV);
        kittest::PutWord(bytes, uint32_t(sound.size()));
        bytes.insert(bytes.end(), sound.begin(), sound.end());
    }
    return bytes;
}

class SoundSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_OpenGate = true;
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
        ASSERT_EQ(FMOD::System_Create(&m_System), FMOD_OK);
        ASSERT_EQ(m_System->setFileSystem(GatedOpen, kittest::StdioClose, kittest::StdioRead, kittest::StdioSeek, nullptr,
                                          nullptr, -1),
                  FMOD_OK);
        ASSERT_EQ(m_System->setDSPBufferSize(512, 4), FMOD_OK);
        ASSERT_EQ(m_System->init(MaxChannels(), 0, nullptr), FMOD_OK);
        m_Manager = std::make_unique<SoundManager>(m_System);
        m_TonePath = kittest::WriteTemporaryFile(Name("tone.wav"), kittest::WavBytes(kittest::SineTone(440, 48000, 4800), 1, 48000));
    }

    void TearDown() override
    {
        g_OpenGate = true;
        m_Manager.reset();
        if (m_System != nullptr)
            m_System->release();
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
        for (const std::string& path : m_Files)
            std::remove(path.c_str());
        std::remove(m_TonePath.c_str());
    }

    virtual int MaxChannels() const { return 16; }

    std::string Name(const std::string& file) const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + file;
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_Files.push_back(kittest::WriteTemporaryFile(Name(name), bytes));
        return m_Files.back();
    }

    static StreamedResource Resource(const std::string& path)
    {
        StreamedResource resource;
        resource.m_Source = path.c_str();
        return resource;
    }

    SoundHandle Load(FMOD_MODE extraMode = 0, uint32_t flags = 0, const std::string& path = std::string())
    {
        return m_Manager->GetHandle(Resource(path.empty() ? m_TonePath : path), -1, FMOD_SOFTWARE | FMOD_LOOP_OFF | extraMode,
                                    flags, nullptr, 0, true);
    }

    // Runs the manager's and the kit's updates until `done` holds (at most a minute: it returns as soon as it holds).
    template<class Condition>
    bool UpdateUntil(Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Manager->Update();
            m_System->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    FMOD::System* m_System = nullptr;
    std::unique_ptr<SoundManager> m_Manager;
    std::string m_TonePath;
    std::vector<std::string> m_Files;
};
} // namespace soundtest
