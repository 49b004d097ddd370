#pragma once
// The rich-text markup: <b>, <i>, <color=…>, <size=…>, <material=…> and <quad …> tags as format
// records of the text they stand in.
#include <cstdint>
#include <vector>
#include "Runtime/TextRendering/TextFormat.h"

// Fills the records of the tags in the text; leaves none when the tags do not nest.
void ParseRichText(const uint16_t* text, int32_t length, std::vector<TextFormatChange>& changes);
