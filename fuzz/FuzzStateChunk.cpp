/*
 * Fuzzes state restore by feeding arbitrary bytes to setStateInformation and checking the
 * parameters and a short render. It then saves the state, checks that the saved bytes have one of
 * the known shapes, and checks that restoring them saves the same bytes again.
 */
#include "FuzzSupport.h"
#include "StateExtension.h"

// Host state chunks of any bytes: restored, rendered, saved again, and what was saved restores
// to itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = fuzzing::processor();
    // Inputs longer than 1 MiB are cut to their first 1,048,576 bytes.
    p.setStateInformation(data, (int)std::min(size, (size_t)1 << 20));
    fuzzing::expectParametersInRange(p);
    fuzzing::renderChecked(p, 64);

    juce::MemoryBlock saved;
    p.getStateInformation(saved);
    const auto* bytes = static_cast<const uint8_t*>(saved.getData());
    // The two fixed sizes are the bare parameter block and that block followed by its 8-byte
    // identity trailer.
    if (saved.getSize() != 124 && saved.getSize() != 132 &&
        !StateExtension::read(bytes, (int)saved.getSize()))
        fuzzing::fail(
            "the saved state is neither a parameter block, nor one with the preset identity, nor one "
            "with a readable extension block");

    p.setStateInformation(saved.getData(), (int)saved.getSize());
    juce::MemoryBlock again;
    p.getStateInformation(again);
    if (again != saved)
        fuzzing::fail("a saved state does not restore to itself");
    return 0;
}
