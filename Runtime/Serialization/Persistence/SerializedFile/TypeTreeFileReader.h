#pragma once
#include <cstdint>
#include "Runtime/Serialization/Persistence/SerializedFile/MetadataReader.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

// Reads one stored type tree from a file's metadata into tree (which is reset first), in the form
// the file version uses: flat (versions 10 and 12-15) or recursive (11 and below 10). False when
// the tree does not lie inside the block or breaks the limits of the form; the recursive form
// then logs "Fatal error while reading file. Header is invalid!" for a node with more than 5000
// children or 50 ancestors.
bool ReadTypeTreeFromFile(TypeTree& tree, MetadataReader& reader, uint32_t version);
