#pragma once
// FreeType for the text code: one library on the engine's allocator, started and stopped with the
// Font class, and the converted bitmap reused for glyphs that are not 8-bit grey.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace TextRenderingPrivate
{
void InitializeFreeType();
void CleanupFreeType();
// Null until FreeType started (or when it could not).
FT_Library GetFreeTypeLibrary();
// Raised by every start: faces opened under an earlier library went with it.
uint32_t GetFreeTypeGeneration();
// The one bitmap grey conversions write into, initialised on first use.
FT_Bitmap& GetConvertedBitmap();
}
