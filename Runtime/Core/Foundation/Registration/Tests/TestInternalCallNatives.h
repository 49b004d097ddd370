#pragma once

// Native sides of the test internal-call description; each returns a number that names it.
int TestInternalCall_Transform_get_position();
int TestInternalCall_Transform_set_position(int value);
int TestInternalCall_AudioSource_Play();
bool TestInternalCall_Application_get_isPlaying();

// The test list generated from TestInternalCalls.json.
void RegisterTestInternalCallList();
