#pragma once
#include <cstdint>
#include <string>

// UTF-16 as managed strings hold it, to the engine's UTF-8. Managed strings may carry unpaired
// surrogates; those have no UTF-8 form, so such a string converts to "" rather than to bytes that
// no UTF-8 reader would accept.
bool IsWellFormedUTF16(const uint16_t* units, int unitCount);
std::string ConvertScriptingUTF16ToUtf8(const uint16_t* units, int unitCount);
