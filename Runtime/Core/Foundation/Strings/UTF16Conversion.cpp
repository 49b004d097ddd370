#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"

namespace
{
constexpr uint16_t kReplacementCharacter = 0xFFFD;

enum class UTF8Sequence
{
    kCharacter,  // a well-formed character was decoded
    kCutOff,     // the lead byte announces more bytes than the input has left
    kIllFormed,
};

int TrailingByteCountForLead(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// RFC 3629's table of well-formed sequences. It rules out overlong forms, encoded surrogates and
// values beyond U+10FFFF by the lead byte and the range of the second byte.
bool IsWellFormedSequence(const uint8_t* sequence, int trailingCount)
{
    if (trailingCount > 3)
        return false;
    const uint8_t lead = sequence[0];
    if (trailingCount == 0)
        return lead < 0x80;
    if (lead < 0xC2 || lead > 0xF4)
        return false;
    for (int i = 1; i <= trailingCount; ++i)
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    const uint8_t second = sequence[1];
    switch (lead)
    {
        case 0xE0: return second >= 0xA0;
        case 0xED: return second <= 0x9F;
        case 0xF0: return second >= 0x90;
        case 0xF4: return second <= 0x8F;
        default: return true;
    }
}

// Decodes the character starting at `bytes`, with `available` (> 0) bytes left in the input. The
// end of the input is checked before the form, so a lenient reader can drop a cut-off character
// whatever bytes it has.
UTF8Sequence DecodeUTF8Character(const uint8_t* bytes, int available, uint32_t* codePoint, int* sequenceLength)
{
    const int trailing = TrailingByteCountForLead(bytes[0]);
    if (trailing >= available)
        return UTF8Sequence::kCutOff;
    if (!IsWellFormedSequence(bytes, trailing))
        return UTF8Sequence::kIllFormed;
    uint32_t value = trailing == 0 ? bytes[0] : bytes[0] & (0x3F >> trailing);
    for (int i = 1; i <= trailing; ++i)
        value = (value << 6) | (bytes[i] & 0x3F);
    *codePoint = value;
    *sequenceLength = trailing + 1;
    return UTF8Sequence::kCharacter;
}

inline bool IsSurrogate(uint32_t codePoint) { return codePoint >= 0xD800 && codePoint <= 0xDFFF; }
}

bool UTF8ToUTF16(const char* utf8, int byteLength, uint16_t* destination, int* outLength)
{
    const uint8_t* in = reinterpret_cast<const uint8_t*>(utf8);
    int read = 0;
    int written = 0;
    while (read < byteLength)
    {
        uint32_t codePoint = 0;
        int sequenceLength = 0;
        if (DecodeUTF8Character(in + read, byteLength - read, &codePoint, &sequenceLength) != UTF8Sequence::kCharacter)
        {
            *outLength = 0;
            return false;
        }
        read += sequenceLength;
        if (codePoint >= 0x10000)
        {
            codePoint -= 0x10000;
            destination[written++] = static_cast<uint16_t>(0xD800 + (codePoint >> 10));
            destination[written++] = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            destination[written++] = static_cast<uint16_t>(codePoint);
        }
    }
    *outLength = written;
    return true;
}

bool ConvertUTF8ToUTF16(const char* bytes, int byteCount, uint16_t* output, int* unitCount)
{
    const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes);
    int read = 0;
    int written = 0;
    while (read < byteCount)
    {
        uint32_t codePoint = 0;
        int sequenceLength = 0;
        const UTF8Sequence found = DecodeUTF8Character(in + read, byteCount - read, &codePoint, &sequenceLength);
        if (found == UTF8Sequence::kCutOff)
            break; // a character cut off by the end of the input is dropped
        if (found == UTF8Sequence::kIllFormed)
        {
            *unitCount = 0;
            return false;
        }
        read += sequenceLength;
        output[written++] = (codePoint <= 0xFFFF && !IsSurrogate(codePoint)) ? static_cast<uint16_t>(codePoint) : kReplacementCharacter;
    }
    *unitCount = written;
    return true;
}

bool ConvertUTF16ToUTF8(const uint16_t* units, int unitCount, char* output, char* outputEnd, int* byteCount)
{
    char* out = output;
    int index = 0;
    while (index < unitCount)
    {
        uint32_t codePoint = units[index];
        int consumed = 1;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && index + 1 < unitCount)
        {
            const uint32_t low = units[index + 1];
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                codePoint = ((codePoint - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
                consumed = 2;
            }
        }

        const int length = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        if (outputEnd - out < length)
            break;
        switch (length)
        {
            case 1:
                out[0] = static_cast<char>(codePoint);
                break;
            case 2:
                out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
                out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
                break;
            case 3:
                out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
                out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
                break;
            default:
                out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
                out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
                out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
                break;
        }
        out += length;
        index += consumed;
    }
    *byteCount = static_cast<int>(out - output);
    return true;
}
