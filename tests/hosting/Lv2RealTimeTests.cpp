#include "Lv2TestHost.h"
#include "RealTimeCounters.h"

#include <gtest/gtest.h>

#include <thread>

// The host's audio thread runs the plug-in: with MIDI, the host's tempo and control ports that
// change between blocks, run() neither allocates nor takes any lock but the callback lock.
TEST(Lv2RealTimeSafety, RunNeitherAllocatesNorLocks)
{
    Lv2TestHost host;
    host.run(); // the first block may size what a host did not announce
    realtime::reset(&host.processor().getCallbackLock());
    std::thread audio(
        [&]
        {
            for (int block = 0; block < 40; ++block)
            {
                // The host's side, not counted.
                for (int p = 0; p < instrumentParameterCount; ++p)
                {
                    const auto port = ParameterText::portOf(p);
                    host.controls[(size_t)p] = port.minimum + (port.maximum - port.minimum) *
                                                                  (float)((block * 7 + p * 3) % 11) / 10.0f;
                }
                for (int n = 0; n < 6; ++n)
                    host.addMidi(n * 20, {(uint8_t)(0x90 + n), (uint8_t)(36 + (block * 6 + n) % 60), 90});
                host.addMidi(100, {0xB0, 1, (uint8_t)(block * 3)});
                host.addMidi(120, {0xB0, 19, (uint8_t)(block * 5)});
                host.addMidi(130, {0xE0, 0, (uint8_t)(block * 2)});
                host.addTempo(0, 80.0f + (float)block, 1.0f);
                realtime::armed = true;
                host.run();
                realtime::armed = false;
            }
        });
    audio.join();
    const auto counts = realtime::counts();
    EXPECT_EQ(counts.allocations, 0) << "heap allocations on the audio thread";
    EXPECT_EQ(counts.foreignLocks, 0) << "locks other than the callback lock";
    EXPECT_GT(counts.callbackLocks, 0) << "the counters see the callback lock";
}
