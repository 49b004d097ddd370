// Whole-sound decoding into floats: WAV, AIFF, FLAC and Ogg Vorbis through libsndfile, MPEG audio
// through libmpg123, tracker modules through libxmp, headerless PCM, and the kit's sample banks.
// Only this file includes the decoders' headers.
#include <mpg123.h>
#include <sndfile.h>
#include <xmp.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include "Platform/AudioKit/KitObjects.h"

namespace audiokit
{
namespace
{
// Tracker modules loop for ever by design: a decoded module stops after this many frames.
constexpr uint64_t kModuleFrameLimit = uint64_t(48000) * 600;

// Presents bytes in memory as a file to libsndfile. It holds a plain pointer, so the bytes must
// outlive the SNDFILE reading them. position stays between 0 and size, which VirtualRead relies
// on.
struct MemoryReader
{
    const uint8_t* bytes;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t VirtualLength(void* user)
{
    return static_cast<MemoryReader*>(user)->size;
}

// Refuses a target outside the data without moving. The end itself is allowed: in 100 bytes,
// SEEK_END with -10 gives 90, with 0 gives 100 and with 1 gives -1.
sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = reader.position + offset;
    else if (whence == SEEK_END)
        target = reader.size + offset;
    if (target < 0 || target > reader.size)
        return -1;
    reader.position = target;
    return target;
}

// Hands out what is left when less than count remains: at position 90 of 100, a request for 32
// copies 10 bytes, and the next request returns 0, the end of the file.
sf_count_t VirtualRead(void* destination, sf_count_t count, void* user)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(user);
    const sf_count_t available = std::min(count, reader.size - reader.position);
    if (available <= 0)
        return 0;
    std::memcpy(destination, reader.bytes + reader.position, size_t(available));
    reader.position += available;
    return available;
}

// Fills the write slot of SF_VIRTUAL_IO; the file is opened with SFM_READ, so there is nothing to
// write.
sf_count_t VirtualWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t VirtualTell(void* user)
{
    return static_cast<MemoryReader*>(user)->position;
}

int SoundTypeOfSndfileFormat(int format)
{
    // libsndfile packs container and sample encoding into one word, and the mask leaves the
    // container. Ogg is thus reported as Vorbis without a look at its codec, and a container not
    // listed here is still decoded, as unknown.
    switch (format & SF_FORMAT_TYPEMASK)
    {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
            return FMOD_SOUND_TYPE_WAV;
        case SF_FORMAT_AIFF:
            return FMOD_SOUND_TYPE_AIFF;
        case SF_FORMAT_FLAC:
            return FMOD_SOUND_TYPE_FLAC;
        case SF_FORMAT_OGG:
            return FMOD_SOUND_TYPE_OGGVORBIS;
        default:
            return FMOD_SOUND_TYPE_UNKNOWN;
    }
}

FMOD_RESULT DecodeWithSndfile(const uint8_t* bytes, size_t size, SoundData& data)
{
    SF_VIRTUAL_IO io{VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell};
    // libsndfile goes on using io and reader, which live on this stack frame, so once the file is
    // open sf_close comes before each return.
    MemoryReader reader{bytes, sf_count_t(size), 0};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (file == nullptr)
        return FMOD_ERR_FORMAT;
    // The buffer sizes below are products of the channel count, so it is bounded before any of
    // them is computed.
    if (info.channels <= 0 || info.channels > kMaxMixChannels || info.samplerate <= 0 || info.frames < 0)
    {
        sf_close(file);
        return FMOD_ERR_FORMAT;
    }
    data.channels = info.channels;
    data.rate = info.samplerate;
    data.type = SoundTypeOfSndfileFormat(info.format);
    // The frame count in the header is a claim: read in pieces until the decoder stops.
    constexpr sf_count_t kPiece = 4096;
    data.samples.clear();
    sf_count_t frames = 0;
    for (;;)
    {
        // Makes room for a full piece after what has been read; the resize after the loop cuts the
        // unused tail. For 10000 frames the reads give 4096, 4096, 1808 and 0, while the buffer
        // grows to 14096 frames and ends at 10000.
        data.samples.resize(size_t(frames + kPiece) * size_t(info.channels));
        const sf_count_t read = sf_readf_float(file, data.samples.data() + size_t(frames) * size_t(info.channels), kPiece);
        if (read <= 0)
            break;
        frames += read;
    }
    data.samples.resize(size_t(frames) * size_t(info.channels));
    data.frames = uint64_t(frames);
    sf_close(file);
    return FMOD_OK;
}

// Accepts an ID3 tag or a frame's sync of eleven set bits: FF FB passes because FB & E0 is E0,
// while FF D8 fails with C0. The size is tested before the bytes are touched.
bool LooksLikeMpeg(const uint8_t* bytes, size_t size)
{
    if (size >= 3 && std::memcmp(bytes, "ID3", 3) == 0)
        return true;
    return size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

// Feeds the whole input at once, then drains the decoder piece by piece. Samples are appended, so
// data has to come in empty.
FMOD_RESULT DecodeWithMpg123(const uint8_t* bytes, size_t size, SoundData& data)
{
    // The library is set up once, before the first handle. The loader thread and a thread calling
    // createSound may both get here, hence the once flag.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr)
        return FMOD_ERR_MEMORY;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted output formats, then allows 32-bit floats alone, at each rate the
    // library lists. Reading piece as floats below depends on this.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t index = 0; index < rateCount; ++index)
        mpg123_format(handle, rates[index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    FMOD_RESULT result = FMOD_ERR_FORMAT;
    if (mpg123_open_feed(handle) == MPG123_OK && mpg123_feed(handle, bytes, size) == MPG123_OK)
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        unsigned char piece[16384];
        for (;;)
        {
            size_t done = 0;
            const int status = mpg123_read(handle, piece, sizeof(piece), &done);
            // The format is announced before the first samples; until then channels is 0 and
            // nothing is stored.
            if (status == MPG123_NEW_FORMAT)
            {
                mpg123_getformat(handle, &rate, &channels, &encoding);
                continue;
            }
            // Stored before the status is judged, because the read that ends the loop can still
            // bring samples.
            if (done > 0 && channels > 0)
            {
                const float* samples = reinterpret_cast<const float*>(piece);
                data.samples.insert(data.samples.end(), samples, samples + done / sizeof(float));
            }
            // All input was fed up front, so a request for more means the end. An error ends the
            // loop too, and what was decoded before it is kept.
            if (status != MPG123_OK)
                break;
        }
        if (channels > 0 && rate > 0 && !data.samples.empty())
        {
            data.channels = channels;
            data.rate = int(rate);
            // Rounds down to whole frames, and the resize drops the rest: 7 stereo samples make 3
            // frames and leave 6 samples.
            data.frames = data.samples.size() / size_t(channels);
            data.samples.resize(size_t(data.frames) * size_t(channels));
            data.type = FMOD_SOUND_TYPE_MPEG;
            result = FMOD_OK;
        }
    }
    mpg123_delete(handle);
    return result;
}

// Goes by words within libxmp's description of the format; a null or unmatched text counts as MOD.
int SoundTypeOfModule(const char* type)
{
    std::string text = type != nullptr ? type : "";
    if (text.find("Impulse") != std::string::npos)
        return FMOD_SOUND_TYPE_IT;
    if (text.find("Scream Tracker 3") != std::string::npos)
        return FMOD_SOUND_TYPE_S3M;
    if (text.find("Fast Tracker") != std::string::npos || text.find("FastTracker") != std::string::npos)
        return FMOD_SOUND_TYPE_XM;
    return FMOD_SOUND_TYPE_MOD;
}

// Renders a module to 16-bit stereo at the given rate and appends it as floats, so data has to
// come in empty. Player, module and context are ended in the reverse order of their making, each
// only if it was reached.
FMOD_RESULT DecodeWithXmp(const uint8_t* bytes, size_t size, int rate, SoundData& data)
{
    xmp_context context = xmp_create_context();
    if (context == nullptr)
        return FMOD_ERR_MEMORY;
    FMOD_RESULT result = FMOD_ERR_FORMAT;
    if (xmp_load_module_from_memory(context, const_cast<uint8_t*>(bytes), long(size)) == 0)
    {
        xmp_module_info info{};
        xmp_get_module_info(context, &info);
        if (xmp_start_player(context, rate, 0) == 0)
        {
            int16_t piece[4096];
            // A piece is 4096 values, or 2048 stereo frames, and the limit is tested between
            // pieces, so the last one may pass it: 28,800,000 frames are reached with piece 14063,
            // at 28,801,024.
            while (data.samples.size() / 2 < kModuleFrameLimit)
            {
                // The last argument lets libxmp report the end once the module has looped; the
                // frame limit stops one that runs longer.
                if (xmp_play_buffer(context, piece, int(sizeof(piece)), 1) != 0)
                    break;
                for (int16_t sample : piece)
                    data.samples.push_back(float(sample) / 32768.0f);
            }
            xmp_end_player(context);
            data.channels = 2;
            data.rate = rate;
            data.frames = data.samples.size() / 2;
            // info.mod points into the loaded module, so its type is read before the module is
            // released.
            data.type = SoundTypeOfModule(info.mod != nullptr ? info.mod->type : nullptr);
            result = data.frames > 0 ? FMOD_OK : FMOD_ERR_FORMAT;
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    return result;
}

// Headerless data says nothing of its format, so channels, rate and sample format all come from
// exinfo, which is required here.
FMOD_RESULT DecodeRaw(const uint8_t* bytes, size_t size, const FMOD_CREATESOUNDEXINFO* exinfo, SoundData& data)
{
    if (exinfo == nullptr || exinfo->numchannels <= 0 || exinfo->numchannels > kMaxMixChannels ||
        exinfo->defaultfrequency <= 0)
        return FMOD_ERR_INVALID_PARAM;
    const int sampleBytes = BytesPerSample(exinfo->format);
    if (sampleBytes == 0)
        return FMOD_ERR_FORMAT;
    const size_t frameBytes = size_t(sampleBytes) * size_t(exinfo->numchannels);
    data.channels = exinfo->numchannels;
    data.rate = exinfo->defaultfrequency;
    // Bytes short of a whole frame are ignored: 10 bytes of 16-bit stereo are 2 frames of 4 bytes,
    // with 2 left over. The divisor is not zero, as both its factors were checked above.
    data.frames = size / frameBytes;
    data.format = exinfo->format;
    data.bits = sampleBytes * 8;
    data.type = FMOD_SOUND_TYPE_RAW;
    data.samples.resize(size_t(data.frames) * size_t(data.channels));
    ConvertPCM(bytes, exinfo->format, data.samples.size(), data.samples.data());
    return FMOD_OK;
}

// Builds the little-endian word byte by byte, so the host's byte order and alignment do not
// matter: 2C 01 00 00 is 300. The caller makes sure that four bytes are there.
uint32_t ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Raw mode or a raw type goes first, then MPEG, then libsndfile, with libxmp as the last resort. A
// failed MPEG decode is final, whereas a libsndfile failure falls through to libxmp.
FMOD_RESULT DecodeOne(const uint8_t* bytes, size_t size, int type, const FMOD_CREATESOUNDEXINFO* exinfo, FMOD_MODE mode,
                      SoundData& data)
{
    if ((mode & FMOD_OPENRAW) != 0 || type == FMOD_SOUND_TYPE_RAW)
        return DecodeRaw(bytes, size, exinfo, data);
    // The bytes are examined for an unknown type alone; a type that names another format is not
    // overruled by a chance match.
    const bool mpeg = type == FMOD_SOUND_TYPE_MPEG || (type == FMOD_SOUND_TYPE_UNKNOWN && LooksLikeMpeg(bytes, size));
    if (mpeg)
        return DecodeWithMpg123(bytes, size, data);
    const bool module = type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M ||
                        type == FMOD_SOUND_TYPE_XM;
    if (!module && DecodeWithSndfile(bytes, size, data) == FMOD_OK)
        return FMOD_OK;
    // DecodeWithXmp appends, so anything a failed attempt left behind has to go first.
    data = SoundData();
    return DecodeWithXmp(bytes, size, 48000, data);
}
} // namespace

// 0 marks a format that cannot be converted; callers refuse it before they divide by the frame
// size.
int BytesPerSample(int format)
{
    switch (format)
    {
        case FMOD_SOUND_FORMAT_PCM8:
            return 1;
        case FMOD_SOUND_FORMAT_PCM16:
            return 2;
        case FMOD_SOUND_FORMAT_PCM24:
            return 3;
        case FMOD_SOUND_FORMAT_PCM32:
        case FMOD_SOUND_FORMAT_PCMFLOAT:
            return 4;
        default:
            return 0;
    }
}

// Divides by each integer format's largest magnitude: for 16 bits, -32768 gives -1.0 and 16384
// gives 0.5. source must hold samples times BytesPerSample(format) bytes. The format is tested per
// sample, so an unknown one returns true when samples is 0.
bool ConvertPCM(const void* source, int format, size_t samples, float* destination)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    for (size_t index = 0; index < samples; ++index)
    {
        switch (format)
        {
            case FMOD_SOUND_FORMAT_PCM8: // signed, as the kit's PCM8 always is
                destination[index] = float(int8_t(bytes[index])) / 128.0f;
                break;
            case FMOD_SOUND_FORMAT_PCM16:
            {
                int16_t value;
                // Copied instead of read through a cast pointer, as the source need not be
                // aligned.
                std::memcpy(&value, bytes + index * 2, 2);
                destination[index] = float(value) / 32768.0f;
                break;
            }
            case FMOD_SOUND_FORMAT_PCM24:
            {
                const uint8_t* sample = bytes + index * 3;
                // The bytes go to the top of the word to put the sign in bit 31, and the shift
                // back by 8 extends it: 00 00 80 becomes 80000000, then -8388608, then -1.0.
                int32_t value = int32_t(uint32_t(sample[0]) << 8 | uint32_t(sample[1]) << 16 | uint32_t(sample[2]) << 24);
                destination[index] = float(value >> 8) / 8388608.0f;
                break;
            }
            case FMOD_SOUND_FORMAT_PCM32:
            {
                int32_t value;
                std::memcpy(&value, bytes + index * 4, 4);
                destination[index] = float(double(value) / 2147483648.0);
                break;
            }
            case FMOD_SOUND_FORMAT_PCMFLOAT:
                std::memcpy(destination + index, bytes + index * 4, 4);
                break;
            default:
                return false;
        }
    }
    return true;
}

// A sample bank: "OKSB", version 1, the sub-sound count, then per sub-sound its name's length and
// bytes, its sound type and its data's length and bytes (little-endian words).
FMOD_RESULT DecodeSound(const uint8_t* bytes, size_t size, int suggestedType, const FMOD_CREATESOUNDEXINFO* exinfo,
                        FMOD_MODE mode, DecodedSound& decoded)
{
    // The mark is looked for whatever the mode and type, so bytes that begin with it are read as a
    // bank even when raw data was asked for.
    const bool bank = size >= 12 && std::memcmp(bytes, "OKSB", 4) == 0;
    if (suggestedType == FMOD_SOUND_TYPE_SAMPLEBANK && !bank)
        return FMOD_ERR_FORMAT;
    if (!bank)
        return DecodeOne(bytes, size, suggestedType, exinfo, mode, decoded.data);

    if (ReadWord(bytes + 4) != 1)
        return FMOD_ERR_FORMAT;
    // Three entries need at least 36 bytes after the header's 12, so 47 bytes in all are refused.
    // The product is taken in 64 bits because 32 could wrap and let a huge count through.
    const uint32_t count = ReadWord(bytes + 8);
    size_t offset = 12;
    // Each entry takes at least its three words: a count the bytes cannot hold is refused first.
    if (uint64_t(count) * 12 > size - offset)
        return FMOD_ERR_FORMAT;
    decoded.bank = true;
    decoded.data.type = FMOD_SOUND_TYPE_SAMPLEBANK;
    for (uint32_t index = 0; index < count; ++index)
    {
        // offset does not pass size in this loop, so the subtraction cannot wrap; the checks
        // before each advance keep it that way.
        if (size - offset < 4)
            return FMOD_ERR_FORMAT;
        const uint32_t nameLength = ReadWord(bytes + offset);
        offset += 4;
        // The order matters: the second subtraction could wrap if the first test had not passed.
        // With 20 bytes left, a name of 12 leaves the 8 for type and length, and one of 13 is
        // refused. The name itself is skipped.
        if (nameLength > size - offset || size - offset - nameLength < 8)
            return FMOD_ERR_FORMAT;
        offset += nameLength;
        const uint32_t type = ReadWord(bytes + offset);
        const uint32_t length = ReadWord(bytes + offset + 4);
        offset += 8;
        if (length > size - offset || type == FMOD_SOUND_TYPE_SAMPLEBANK)
            return FMOD_ERR_FORMAT;
        SoundData sub;
        // The raw bit is removed so that each entry is decoded by its own type; with it, all of
        // them would go to DecodeRaw. An entry typed as raw still takes its format from exinfo.
        const FMOD_RESULT result = DecodeOne(bytes + offset, length, int(type), exinfo, mode & ~FMOD_OPENRAW, sub);
        // One bad entry fails the bank, and those decoded before it stay in decoded, so callers
        // use it on FMOD_OK alone.
        if (result != FMOD_OK)
            return result;
        decoded.subSounds.push_back(std::move(sub));
        offset += length;
    }
    return FMOD_OK;
}
} // namespace audiokit
