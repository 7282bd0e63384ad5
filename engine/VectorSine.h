#pragma once

// sines[i] = std::sin(angles[i]) for angles in [0, 2pi], bit for bit, computed with the same lane
// code as the voices' oscillators and the chorus LFOs, in the widest vector unit the processor
// offers. The tests check that code over many angles at once through here.
void sinesOf(const float* angles, float* sines, int count);

// The filter's coefficients b0, b1, b2, a1, a2 for each cutoff and damping at a rate: the exact
// ones, or the near ones that its checked steps use.
void filterCoefficientsOf(const double* cutoffs, const double* dampings, double rate, bool near,
                          double (*coefficients)[5], int count);

// outputs[i] = one step, from states[i] = {x1, x2, y1, y2} and inputs[i], of the filter at
// cutoffs[i] and dampings[i] with near coefficients, checked; count is a whole number of the
// widest vectors (16 always is).
void nearFilterSteps(const double* cutoffs, const double* dampings, double rate, const double (*states)[4],
                     const float* inputs, float* outputs, int count);
