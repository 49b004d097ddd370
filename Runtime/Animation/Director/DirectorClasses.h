#pragma once

// The director's classes (the director player), after the object model's; once per process.
void RegisterDirectorClasses();
