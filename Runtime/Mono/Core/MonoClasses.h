#pragma once

// Registers the classes of this library (the script manager, scripts, script behaviours and the start-up method manager) and, first, those of the libraries below
// it, for the processes that link it: before the class list runs. Once per process, however many
// libraries above call it.
void RegisterMonoClasses();
