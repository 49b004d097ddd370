#include "Runtime/Core/Foundation/Registration/Tests/TestInternalCallNatives.h"

int TestInternalCall_Transform_get_position() { return 1; }
int TestInternalCall_Transform_set_position(int value) { return value + 2; }
int TestInternalCall_AudioSource_Play() { return 3; }
bool TestInternalCall_Application_get_isPlaying() { return true; }
