#pragma once

// Registers the audio library's classes (the audio manager) before the class list runs; once.
void RegisterAudioClasses();
