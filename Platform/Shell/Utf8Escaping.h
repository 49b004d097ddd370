#pragma once
#include <string>
#include <string_view>

namespace plat
{
// Text for a message that ends up in a managed string or a UTF-8 log: well-formed UTF-8 is kept
// as it is, and every byte that is not part of it (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, a code point past U+10FFFF) is written as \xNN (upper-case hex).
// Managed strings take ill-formed UTF-8 as the empty string, which would drop the whole message.
std::string EscapeIllFormedUtf8(std::string_view text);
}
