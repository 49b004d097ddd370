// The seeds of the audio clip target: a short tone as 16-bit mono and 8-bit stereo WAV, FLAC and
// Ogg Vorbis files, each in the three load types, and a clip's stored form to read.
#include <sndfile.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "Platform/AudioKit/Tests/KitTestSupport.h"

namespace
{
bool WriteSeed(const std::string& path, uint8_t way, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(way));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The tone encoded by libsndfile in the given format, through a file beside the corpus.
std::vector<uint8_t> Encoded(const std::string& scratch, int format, const std::vector<int16_t>& tone)
{
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return {};
    sf_write_short(file, tone.data(), sf_count_t(tone.size()));
    sf_close(file);
    std::ifstream in(scratch, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(scratch.c_str());
    return bytes;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<int16_t> tone = kittest::SineTone(440, 22050, 600);
    std::vector<int16_t> stereo;
    for (int16_t sample : tone)
    {
        stereo.push_back(sample);
        stereo.push_back(int16_t(-sample));
    }
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"wav-mono", kittest::WavBytes(tone, 1, 22050)},
        {"wav-stereo", kittest::WavBytes(stereo, 2, 22050)},
        {"flac", Encoded(folder + "/scratch.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tone)},
        {"ogg", Encoded(folder + "/scratch.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, tone)},
    };
    bool ok = true;
    for (const auto& [name, bytes] : files)
    {
        if (bytes.empty())
            continue; // a format this libsndfile cannot write
        // Decompressed on load, compressed in memory, streamed.
        for (uint8_t loadType = 0; loadType < 3; ++loadType)
            ok &= WriteSeed(folder + "/" + name + "-" + std::to_string(loadType), uint8_t(loadType << 1), bytes);
    }
    // A valid stored clip with nothing scattered over it, in each read kind.
    ok &= WriteSeed(folder + "/stored-linear", 0x09, {});
    ok &= WriteSeed(folder + "/stored-swapped", 0x0B, {});
    ok &= WriteSeed(folder + "/stored-matching", 0x0D, {});
    return ok ? 0 : 1;
}
