#pragma once

#include "ChorusLine.h"
#include "DelayLine.h"
#include "VoiceBank.h"

#include <limits>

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

// `count` frames set up alike through the delay (band, lines, mixed in at `mix`), the chorus
// (reading where the plans say, from their frame planFrame on) and the gain, in place, frame after
// frame. With a voice's tail, each frame's input is the tail's next frame (from tailFrame on)
// instead of left[] and right[]: the tail's filter then runs alongside the effects'. With a
// heardParity of 0 or 1, only the frames of the run (counting from the tail's frame 0) of that
// parity are heard: the others' samples are left unfinished.
// In the widest vector unit the processor offers (chosen at run time): the two sides' filters run
// side by side.
void processEffectFrames(EffectChain& chain, float* left, float* right, int count, float mix, float gain,
                         const ChorusLine::ReadPlan& leftReads, const ChorusLine::ReadPlan& rightReads,
                         int planFrame, VoiceBank::Tail* tail, int tailFrame, int heardParity);
