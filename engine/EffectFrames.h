#pragma once

#include "ChorusLine.h"
#include "DelayLine.h"
#include "VoiceBank.h"

#include <limits>

// How each frame of a stretch of a run (at most ChorusLine::maxFrames) goes through the effects.
struct EffectPlan
{
    static constexpr int maxFrames = ChorusLine::maxFrames;

    // Frame i's delay mix, master gain and delay feedback.
    alignas(64) float mix[maxFrames];
    alignas(64) float gain[maxFrames];
    alignas(64) float feedback[maxFrames];
    // Whether the band's corners move from frame to frame: each frame then has near coefficients
    // of its own, b0, b1, b2, a1, a2 of filter A and of filter B, and their cutoffs.
    bool bandMoves = false;
    alignas(64) double bandA[5][maxFrames];
    alignas(64) double bandB[5][maxFrames];
    alignas(64) double cutoffA[maxFrames];
    alignas(64) double cutoffB[maxFrames];
    // Where the chorus lines read.
    ChorusLine::ReadPlan leftReads;
    ChorusLine::ReadPlan rightReads;
    // A single voice's tail, whose frames are the inputs (or none: the inputs are in left[] and
    // right[]), its frame of frame 0, and which of its frames are heard: those of parity
    // heardParity, or all (-1).
    VoiceBank::Tail* tail = nullptr;
    int tailFrame = 0;
    int heardParity = -1;
};

// The delay's input band on both sides: filter A, then B on A's output less its input. Both sides
// have the same coefficients; each filter keeps its own state, the left side first.
struct DelayBand
{
    static constexpr double unset = std::numeric_limits<double>::quiet_NaN();

    // b0, b1, b2, a1, a2 of filter A and of filter B.
    double a[5] = {};
    double b[5] = {};
    // What they were made from: NaN never compares equal, so the first corners make them.
    double cutoffA = unset;
    double cutoffB = unset;
    // Whether the coefficients are near ones, made while the corners move (the steps are then
    // checked); they are made exact once the corners hold still.
    bool near = false;
    // Filter A runs at the engine rate, B at the engine rate rounded to single precision.
    double rateA = 88200.0;
    double rateB = 88200.0;
    // x1, x2, y1, y2 of each filter, left and right side by side.
    double stateA[4][2] = {};
    double stateB[4][2] = {};

    void setRate(double rate);
    // The coefficients for the corners of a frame ("Delay Lowpass Filter" and "Delay Highpass
    // Filter", plain values), made again only when the corners moved or held still for the first
    // time.
    void setCorners(float lowCorner, float highCorner);
    // The same for `count` frames' corners: when they move within the frames, each frame's near
    // coefficients go to the plan, made in one pass.
    void followCorners(RunInputs inputs, int count, EffectPlan& plan);
    // True when the state is all +0: a +0 input then gives +0 and leaves it as it is.
    bool atRest() const;
};

// The channel's effects, as a run of frames goes through them.
struct EffectChain
{
    DelayBand& band;
    DelayLine& delayLeft;
    DelayLine& delayRight;
    ChorusLine& chorusLeft;
    ChorusLine& chorusRight;
};

// Frames [first, first + count) of a plan, of one delay length, through the delay (band, lines,
// mixed in), the chorus and the gain, in place in left[] and right[] (frame 0 of the plan first),
// frame after frame. With a voice's tail, each frame's input is the tail's frame instead: the
// tail's filter then runs alongside the effects'. Unheard frames' samples are left unfinished.
// In the widest vector unit the processor offers (chosen at run time): the two sides' filters run
// side by side.
void processEffectFrames(EffectChain& chain, float* left, float* right, int first, int count,
                         const EffectPlan& plan);
