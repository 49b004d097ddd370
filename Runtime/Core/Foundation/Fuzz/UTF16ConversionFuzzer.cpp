// Random bytes as UTF-8 and as UTF-16 code units through the conversions: each writes only inside
// the room its contract promises, a strict conversion that succeeds round-trips exactly, and the
// engine's UTF-16 text type agrees with the strict conversion.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"
#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
void CheckConversion(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureFoundationTestEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const char* utf8 = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);

    // Exactly the room each contract asks for, so the address sanitizer sees any write past it.
    std::vector<uint16_t> strict(size + 1);
    int strictLength = -1;
    const bool strictValid = UTF8ToUTF16(utf8, length, strict.data(), &strictLength);
    CheckConversion(strictValid ? strictLength >= 0 && strictLength <= length : strictLength == 0);
    if (strictValid)
    {
        std::vector<char> back(static_cast<size_t>(strictLength) * 4 + 1);
        int backLength = -1;
        CheckConversion(ConvertUTF16ToUTF8(strict.data(), strictLength, back.data(), back.data() + back.size(), &backLength));
        CheckConversion(backLength == length && std::memcmp(back.data(), utf8, size) == 0);
    }

    std::vector<uint16_t> lenient(size + 1);
    int lenientLength = -1;
    const bool lenientValid = ConvertUTF8ToUTF16(utf8, length, lenient.data(), &lenientLength);
    CheckConversion(lenientValid ? lenientLength >= 0 && lenientLength <= length : lenientLength == 0);

    // The same bytes as code units, surrogates and all.
    const int unitCount = length / 2;
    std::vector<uint16_t> units(static_cast<size_t>(unitCount) + 1);
    if (unitCount > 0)
        std::memcpy(units.data(), data, static_cast<size_t>(unitCount) * 2);
    std::vector<char> encoded(static_cast<size_t>(unitCount) * 4 + 1);
    int encodedLength = -1;
    ConvertUTF16ToUTF8(units.data(), unitCount, encoded.data(), encoded.data() + encoded.size(), &encodedLength);
    CheckConversion(encodedLength >= 0 && encodedLength <= static_cast<int>(encoded.size()));
    // A short output buffer stops the conversion instead of overrunning it.
    std::vector<char> tight(static_cast<size_t>(unitCount) + 1);
    ConvertUTF16ToUTF8(units.data(), unitCount, tight.data(), tight.data() + tight.size(), &encodedLength);
    CheckConversion(encodedLength <= static_cast<int>(tight.size()));

    const std::string terminated(utf8, size);
    UTF16String text(terminated.c_str());
    const size_t terminatedLength = std::strlen(terminated.c_str());
    std::vector<uint16_t> expected(terminatedLength + 1);
    int expectedLength = 0;
    if (!UTF8ToUTF16(terminated.c_str(), static_cast<int>(terminatedLength), expected.data(), &expectedLength))
        expectedLength = 0;
    CheckConversion(text.GetLength() == expectedLength);
    UTF16String copy(text);
    CheckConversion(copy.GetLength() == text.GetLength());
    return 0;
}
