#pragma once

#include "PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// What the user changed in the window, undone and redone a step at a time. A step is a gesture,
// a click, a typed value, a preset load, a learned controller or a tuning; it holds only the
// parameters the window touched during it, so host automation of other parameters in between is
// neither recorded nor undone. Changes from the host (automation, a restored state) record nothing.
// Message thread only.
class EditHistory
{
public:
    static constexpr int minimumSteps = 100;

    EditHistory(juce::AudioProcessor& processor, PresetStore& presets);

    // Steps nest: only the outermost end records, and only what changed. A step named after its
    // first begin.
    void beginStep(const juce::String& name);
    // The window is about to change this parameter within the open step.
    void touch(int index);
    // Every parameter, and the current preset, may change within the open step (a preset load);
    // undoing it shows the preset that was shown before.
    void touchPreset(const PresetEntry& shownBefore);
    void endStep();

    // A change the window made outside the parameters (a controller binding, a tuning), with
    // what undoes and redoes it; it is a step of its own, or part of the open one.
    void record(const juce::String& name, std::function<void()> undo, std::function<void()> redo);

    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }
    juce::String getUndoName() const { return history.getUndoDescription(); }
    juce::String getRedoName() const { return history.getRedoDescription(); }
    bool undo();
    bool redo();

private:
    juce::AudioProcessor& processor;
    PresetStore& presets;
    juce::UndoManager history;
    int depth = 0;
    juce::String stepName;
    std::vector<float> before;
    std::vector<bool> touched;
    bool presetTouched = false;
    PresetEntry presetBefore;
    // Actions recorded within the open step, added to the history when it ends.
    juce::OwnedArray<juce::UndoableAction> pending;
};
