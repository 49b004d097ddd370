/*
 * Turns a result code into an English text by using the code as an index into a constant table.
 * The position of a text is its only link to its code; the numbers at the line ends are comments
 * that the compiler does not check. Inserting or removing a text in the middle therefore shifts
 * the meaning of every later code. FMOD_ErrorString is the only way into the table from outside,
 * since the unnamed namespace hides it, and it checks the range before reading.
 */
#include "Platform/AudioKit/AudioKit.h"

namespace
{
// One text per code 0–95; codes the kit does not return keep a text so that every published code
// reads as something.
const char* const kErrorTexts[96] = {
    "No errors.",                                                          // 0
    "Tried to call a locking function on an already locked object.",       // 1
    "Tried to call a function on an object that does not support it here.", // 2
    "The audio CD reader could not load its drivers.",                     // 3
    "The audio CD reader failed to start.",                                // 4
    "The audio CD device is not valid.",                                   // 5
    "No audio tracks on the CD.",                                          // 6
    "No audio CD device was found.",                                       // 7
    "No disc in the audio CD device.",                                     // 8
    "Reading the audio CD failed.",                                        // 9
    "Error trying to allocate a channel.",                                 // 10
    "The channel was stolen by another sound.",                            // 11
    "A platform component call failed.",                                   // 12
    "A DMA transfer failed.",                                              // 13
    "DSP connection error: the connection would make a loop, or it does not exist.", // 14
    "DSP format error: a unit was given data it cannot process.",          // 15
    "The DSP unit was not found.",                                         // 16
    "The DSP unit is running and cannot be changed now.",                  // 17
    "The DSP unit has too many connections.",                              // 18
    "Error loading file.",                                                 // 19
    "Couldn't perform seek operation.",                                    // 20
    "The media was ejected while reading.",                                // 21
    "End of file unexpectedly reached while trying to read essential data (truncated data?).", // 22
    "File not found.",                                                     // 23
    "The file is not wanted here.",                                        // 24
    "Unsupported file or audio format.",                                   // 25
    "An HTTP error occurred.",                                             // 26
    "The HTTP server refused access.",                                     // 27
    "The HTTP proxy refused access.",                                      // 28
    "The HTTP server answered with an error.",                             // 29
    "The HTTP request timed out.",                                         // 30
    "The sound system is not initialized in a way this call supports.",    // 31
    "The sound system is already initialized in a way this call conflicts with.", // 32
    "A file callback was given no file handle.",                           // 33
    "Cannot call this command after System::init.",                        // 34
    "An internal error occurred.",                                         // 35
    "An invalid object handle was used.",                                  // 36
    "An invalid parameter was passed to this function.",                   // 37
    "An invalid seek position was passed to this function.",               // 38
    "An invalid speaker was passed to this function.",                     // 39
    "An invalid sync point was used.",                                     // 40
    "The vectors passed in are not unit length, or perpendicular.",        // 41
    "The maximum number of audible voices was exceeded.",                  // 42
    "Not enough memory or resources.",                                     // 43
    "Can't use an in-memory sound with a streaming operation.",            // 44
    "Not enough memory for hardware mixing.",                              // 45
    "This command needs software mixing.",                                 // 46
    "Tried to call a command on a 2d sound when the command was meant for 3d sound.", // 47
    "This command needs hardware mixing.",                                 // 48
    "This command needs a software sound.",                                // 49
    "The network connection failed.",                                      // 50
    "Cannot call this command before System::init.",                       // 51
    "The network operation timed out.",                                    // 52
    "The network host was not found.",                                     // 53
    "The operation could not be performed because the specified sound/DSP connection is not ready.", // 54
    "The output device is in use by another application.",                 // 55
    "The output device could not be created.",                             // 56
    "The output device could not make a buffer.",                          // 57
    "The output device driver failed.",                                    // 58
    "The output device does not support the format.",                      // 59
    "The output device failed to initialise.",                             // 60
    "Error initializing output device.",                                   // 61
    "The output device has no drivers installed.",                         // 62
    "The output device hit an unrecoverable error.",                       // 63
    "A call to a standard soundcard driver failed.",                       // 64
    "The output device could not open the driver.",                        // 65
    "The plug-in could not be found.",                                     // 66
    "The plug-in reported an error.",                                      // 67
    "The plug-in needs a resource it could not find.",                     // 68
    "The plug-in was built for another version of the kit.",               // 69
    "The recording driver failed.",                                        // 70
    "The reverb instance is not valid.",                                   // 71
    "The sound is not part of a sound group.",                             // 72
    "The sound sentence list is not valid.",                               // 73
    "The sub-sound is already in use elsewhere.",                          // 74
    "The sub-sound index is not valid.",                                   // 75
    "This operation does not apply to a sound with sub-sounds.",           // 76
    "The sub-sound was not yet loaded.",                                   // 77
    "The tag was not found.",                                              // 78
    "Too many sounds are playing on this voice.",                          // 79
    "A command issued was not supported by this object.",                  // 80
    "The version of the file is not supported.",                           // 81
    "The event system failed to start.",                                   // 82
    "The event is already loaded.",                                        // 83
    "The event reported an error.",                                        // 84
    "The event's data is not valid.",                                      // 85
    "The event is not loaded.",                                            // 86
    "The event was not found.",                                            // 87
    "The event is still loading.",                                         // 88
    "The event's parameter was not found.",                                // 89
    "The event's project is not loaded.",                                  // 90
    "The event's project is of another version.",                          // 91
    "The music system failed to start.",                                   // 92
    "The music cue was not found.",                                        // 93
    "The music system's data is not valid.",                               // 94
    "The music entity was not found.",                                     // 95
};
} // namespace

// Returns a pointer to a string literal, which lives as long as the program, so the caller may
// keep it but must not free or change it. The result is never null, because all 96 entries hold a
// text and other values get the fallback. Nothing is allocated, locked or written, so the function
// can report an out-of-memory code without needing memory, and several threads may call it at
// once. The table is built from constants, so it is ready even for calls made while other globals
// are still being constructed.
const char* FMOD_ErrorString(FMOD_RESULT result)
{
    // Dividing the table's size by the size of one pointer gives the number of entries, for
    // example 768 / 8 = 96 with 8-byte pointers. Code 95 is therefore the last one looked up,
    // while 96 and -1 both get the fallback text. The limit follows the declared size, not the
    // number of texts written: with one text too few, or a comma lost between two literals so that
    // they join, the table still compiles, its last entry becomes null and this check lets it
    // through. One text too many does not compile.
    if (result < 0 || result >= int(sizeof(kErrorTexts) / sizeof(kErrorTexts[0])))
        return "Unknown error.";
    // The code is now known to lie within 0 to 95, so it can serve as the index without an offset.
    // Code 0 gives "No errors.", so a success can be printed like a failure, and code 36 gives "An
    // invalid object handle was used."
    return kErrorTexts[result];
}
