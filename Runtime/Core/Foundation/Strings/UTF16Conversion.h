#pragma once
#include <cstdint>

// UTF-8 (RFC 3629) to 16-bit code units and back. Both UTF-8 readers decode through the same
// character decoder and differ only in what they do with what it finds:
// - UTF8ToUTF16 is strict: text that is not entirely valid UTF-8 is rejected, and characters above
//   U+FFFF become surrogate pairs (UTF16String builds its text with it);
// - ConvertUTF8ToUTF16 / ConvertUTF16ToUTF8 are lenient: characters that cannot be represented are
//   replaced or passed through; only ill-formed UTF-8 byte sequences fail.

// `destination` must hold at least byteLength code units (no UTF-8 sequence yields more units than
// it has bytes). On an illegal sequence (bad lead or continuation byte, overlong form, surrogate,
// beyond U+10FFFF, cut short by the end) `outLength` becomes 0 and the result is false.
bool UTF8ToUTF16(const char* utf8, int byteLength, uint16_t* destination, int* outLength);

// `output` must hold at least one unit per input byte (not checked). Characters above U+FFFF
// become the single unit U+FFFD - no surrogate pairs are produced. A character cut off by the
// end of the input is dropped and the conversion succeeds. On failure `unitCount` is 0.
bool ConvertUTF8ToUTF16(const char* bytes, int byteCount, uint16_t* output, int* unitCount);

// `outputEnd` bounds the output (callers give four bytes per input unit). A surrogate pair
// becomes one 4-byte character; any other surrogate unit is encoded as a code point by itself.
// A character that does not fit before the end stops the conversion, which still succeeds.
bool ConvertUTF16ToUTF8(const uint16_t* units, int unitCount, char* output, char* outputEnd, int* byteCount);
