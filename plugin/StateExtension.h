#pragma once

#include "ControllerBindings.h"
#include "ParameterBlock.h"
#include "TuningSource.h"

#include <optional>

// What an instance keeps beyond its sound and that travels with the session but not with a
// preset: the controller map and the tuning. It follows the host state's identity trailer:
//
//   offset   0  the parameter block (124 bytes)
//   offset 124  the preset identity (8 bytes); zeros when no preset is current
//   offset 132  "OrvX", the version (1) and the length of what follows (little-endian words)
//   offset 144  the controller map: for each controller 0..127 the parameter it moves, -1 none
//   offset 272  the scale's file name and text, then the mapping's: each a word giving its length
//               in bytes, then as many bytes of UTF-8
//
// The block always sits at offset 132, after a trailer that is written even when no preset is
// current, so that neither part can be taken for the other: a chunk of 124 or 132 bytes, as
// every version before wrote, has no block. The zero trailer names no preset (only an empty
// name hashes to 0), which is what a reader should make of it. Older versions read the values
// and the trailer and ignore the rest.
namespace StateExtension
{
constexpr int offset = ParameterBlock::valuesSize + 8;
constexpr int headerSize = 12;
constexpr uint32_t version = 1;

struct Contents
{
    ControllerBindings::Map map{};
    TuningSource tuning;
};

// Appends the block (the caller has written the values and a trailer before it).
void append(juce::MemoryBlock& destination, const Contents& contents);

// The block of a host state chunk; nullopt when the chunk has none, or a damaged one (short, a
// length that does not fit, another version, text that is not UTF-8). Whether the map and the
// tuning inside make sense is for the caller to check.
std::optional<Contents> read(const uint8_t* data, int sizeInBytes);
} // namespace StateExtension
