/*
 * Answers null with -1 itself, so the name table only sees real strings.
 */
#include "Runtime/Player/Loop/PropertyNames.h"
#include "Runtime/Shaders/Pipeform/FastPropertyName.h"

int32_t PropertyNameToID(const char* utf8NameOrNull)
{
    if (utf8NameOrNull == nullptr)
        return -1;
    return FastPropertyName::Init(utf8NameOrNull);
}
