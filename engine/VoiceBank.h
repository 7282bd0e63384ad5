#pragma once

#include "InstrumentSound.h"

#include <algorithm>
#include <cstdint>

// The voices' sound state, one lane per voice and one array per state variable, so that a frame
// of several voices is computed at once in the widest vector unit the processor offers (chosen at
// run time). The sounding voices occupy the first lanes.
//
// A run of frames goes through one kernel for any number of voices: first the vibrato's sines
// over the whole run, then every voice's clocks, envelopes and phases frame after frame, then the
// wobble, the oscillators' sines and everything else that does not wait for the frame before over
// the whole run at once, then the filters frame after frame. The sines and the filters' tangents
// are the C library's, bit for bit, and everything else is the same arithmetic in the same order
// as the plain frame-by-frame voice, including the sum.
class VoiceBank
{
public:
    static constexpr int capacity = 24;
    // The longest run of frames rendered at once: a few voices render long runs, many shorter
    // ones, so that the run's arrays stay the size of 64 frames of every lane (see maxFrames).
    static constexpr int maxSpan = 256;
    static constexpr int laneFrames = 64 * capacity;
    // The longest run for `voices` voices: whole multiples of eight frames, whose lanes (padded to
    // whole vectors of up to eight) fit the run's arrays.
    static constexpr int maxFrames(int voices)
    {
        const int lanes = voices <= 1 ? 1 : (voices + 7) / 8 * 8;
        return std::min(maxSpan, laneFrames / lanes / 8 * 8);
    }

    explicit VoiceBank(const float* sineTable);

    void setRate(double engineRate);
    void start(int lane, const NoteStart& start);
    void release(int lane);
    void move(int from, int to);
    // A lane that sounds nothing and keeps every check of the kernel quiet.
    void free(int lane);

    // A single voice's last stage, its filter and stereo spread, left to run frame by frame in a
    // loop of the caller's own: in a loop of their own, the filter's wait for the frame before
    // would be nearly all there is to do. Only a session makes one, and finishes it.
    class Tail
    {
    public:
        Tail(const Tail&) = delete;
        Tail& operator=(const Tail&) = delete;

        // The voice's input to the filter, wobble and spread depth of frame i of the run.
        const float* input = nullptr;
        const float* wobble = nullptr;
        const float* rightWobble = nullptr;
        float depth = 0.0f;
        // The frames after this one are silent: the voice has finished.
        int lastFrame = 0;
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    private:
        friend class VoiceBank;
        Tail() = default;
    };

    // One run of frames of the sounding voices; they start and stop only between sessions.
    class Session
    {
    public:
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        // Renders the run's voices, summed in order, into left[] and right[].
        void render(float* left, float* right);
        // When the run has one voice whose inputs hold still, renders all but its last stage,
        // which lastStage(tail) runs; answers false, having rendered nothing, otherwise.
        template <class LastStage>
        bool renderThrough(LastStage&& lastStage)
        {
            Tail tail;
            if (!beginTail(tail))
                return false;
            lastStage(static_cast<Tail&>(tail));
            finishTail(tail);
            return true;
        }

    private:
        friend class VoiceBank;
        Session(VoiceBank& owner, const SoundRun& frames)
            : bank(owner)
            , run(frames)
        {
        }
        bool beginTail(Tail& tail);
        void finishTail(const Tail& tail);

        VoiceBank& bank;
        const SoundRun& run;
    };

    // A lane's amplitude envelope as it stands, for reports.
    struct EnvelopeReading
    {
        AdsrEnvelope::State state = AdsrEnvelope::State::idle;
        float level = 0.0f;
    };
    EnvelopeReading ampEnvelope(int lane) const
    {
        return {(AdsrEnvelope::State)(int32_t)lanes.amp.state[lane], lanes.amp.level[lane]};
    }

    // Opens the session of a run; the run's lanes must be the first voiceCount lanes.
    Session open(const SoundRun& run) { return Session(*this, run); }

    // The vector unit the bank uses, for reports.
    static const char* getTargetName();

    // One envelope of every lane. The state is a number (AdsrEnvelope::State), the counters and
    // lengths whole numbers, all as doubles so that they share the vectors of the other lanes.
    struct EnvelopeLanes
    {
        alignas(64) double state[capacity];
        alignas(64) double counter[capacity];
        alignas(64) double attackFrames[capacity];
        alignas(64) double decayFrames[capacity];
        alignas(64) double releaseFrames[capacity];
        alignas(64) double attackStep[capacity];
        alignas(64) double decayStep[capacity];
        alignas(64) double releaseStep[capacity];
        // The step of each lane's segment over a run in which no segment ends.
        alignas(64) double runStep[capacity];
        alignas(64) float level[capacity];
        alignas(64) float sustainLevel[capacity];
    };

    struct Lanes
    {
        alignas(64) double wobblePhase[capacity];
        // Whole periods taken off the two wobble angles last time.
        alignas(64) double wobblePeriods[capacity];
        alignas(64) double rightWobblePeriods[capacity];
        alignas(64) double vibratoPhase[capacity];
        alignas(64) double modulatorPhase[capacity];
        alignas(64) double carrierPhase[capacity];
        alignas(64) double x1[capacity];
        alignas(64) double x2[capacity];
        alignas(64) double y1[capacity];
        alignas(64) double y2[capacity];
        alignas(64) double b0[capacity];
        alignas(64) double b1[capacity];
        alignas(64) double b2[capacity];
        alignas(64) double a1[capacity];
        alignas(64) double a2[capacity];
        // What the coefficients were made from, and the pitch and increments of the last frame.
        alignas(64) double lastCutoff[capacity];
        alignas(64) double lastDamping[capacity];
        // 1 where the coefficients are near ones (the filter's steps are then checked), else 0.
        alignas(64) double nearCoefficients[capacity];
        alignas(64) double lastPitch[capacity];
        alignas(64) double modulatorIncrement[capacity];
        alignas(64) double carrierIncrement[capacity];
        alignas(64) float frequency[capacity];
        alignas(64) float feedbackVelocityFactor[capacity];
        alignas(64) float filterVelocityFactor[capacity];
        alignas(64) float volumeVelocityFactor[capacity];
        EnvelopeLanes amp;
        EnvelopeLanes mod;
        double lastRatio = 0.0;
        // Whether the coefficients are those of the last frame's filter inputs, and those inputs.
        bool filtersCurrent = false;
        bool anyNearCoefficients = false;
        float lastCutoffPosition = 0.0f;
        float lastResonance = 0.0f;
        // Shared by every lane.
        double rate = 88200.0;
        double filterRate = 88200.0;
        double inverseRate = 1.0 / 88200.0;
        const float* sineTable = nullptr;
    };

    // What the passes over a run hand on to each other, for every frame and voice: frame i's
    // voice v at [i * lanes + v], lanes being the voice count padded to whole vectors. Padded at
    // the end to a multiple of 16 lanes, the most a vector holds.
    struct Run
    {
        static constexpr int size = laneFrames + 16;
        // The wobble phases; where every lane's are alike, lane 0's moved to the front, one a frame.
        alignas(64) double wobblePhase[size];
        alignas(64) double modulatorPhase[size];
        alignas(64) double carrierPhase[size];
        alignas(64) double pitch[size];
        alignas(64) float ampLevel[size];
        alignas(64) float modLevel[size];
        alignas(64) float shiftScale[size];
        alignas(64) float volume[size];
        alignas(64) float modScale[size];
        alignas(64) float wobble[size];
        alignas(64) float rightWobble[size];
        alignas(64) float angle[size];
        alignas(64) float sine[size];
        alignas(64) float input[size];
        alignas(64) float left[size];
        alignas(64) float right[size];
        alignas(64) float vibrato[size];
        // Whether any voice's pitch differs from the frame before.
        bool pitchMoved[maxSpan];
    };

private:
    Lanes lanes{};
    Run scratch{};
};

static_assert(VoiceBank::maxFrames(VoiceBank::capacity) * VoiceBank::capacity <= VoiceBank::laneFrames &&
              VoiceBank::maxFrames(1) == VoiceBank::maxSpan);
