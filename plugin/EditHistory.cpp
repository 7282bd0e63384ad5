#include "EditHistory.h"

namespace
{
// Applies parameter values as a gesture, so that hosts record the undo as they would a drag.
void applyValues(juce::AudioProcessor& processor, const std::vector<std::pair<int, float>>& values)
{
    const auto& parameters = processor.getParameters();
    for (const auto& [index, value] : values)
        if (auto* parameter = parameters[index])
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost(value);
            parameter->endChangeGesture();
        }
}

// A step recorded after it happened: the history's first perform changes nothing, every later
// one (a redo) applies it again.
class RecordedStep : public juce::UndoableAction
{
public:
    bool perform() override
    {
        if (!recorded)
            redo();
        recorded = false;
        return true;
    }

    bool undo() override
    {
        revert();
        return true;
    }

    int getSizeInUnits() override { return 1; }

protected:
    virtual void redo() = 0;
    virtual void revert() = 0;

private:
    bool recorded = true;
};

// Parameters from their values before a step to those after it.
class ParameterStep : public RecordedStep
{
public:
    ParameterStep(juce::AudioProcessor& owner, std::vector<std::pair<int, float>> valuesBefore,
                  std::vector<std::pair<int, float>> valuesAfter)
        : processor(owner)
        , before(std::move(valuesBefore))
        , after(std::move(valuesAfter))
    {
    }

private:
    void redo() override { applyValues(processor, after); }
    void revert() override { applyValues(processor, before); }

    juce::AudioProcessor& processor;
    std::vector<std::pair<int, float>> before, after;
};

// The preset the window showed before a load, and the one it loaded (known once the load has
// finished naming it, so taken when the load is undone).
class PresetIdentityStep : public RecordedStep
{
public:
    PresetIdentityStep(juce::AudioProcessor& owner, PresetStore& store, PresetEntry previous)
        : processor(owner)
        , presets(store)
        , before(std::move(previous))
    {
    }

private:
    void redo() override { show(after); }

    void revert() override
    {
        after = presets.getCurrent();
        show(before);
    }

    void show(const PresetEntry& entry)
    {
        presets.setCurrent(entry);
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*>(&processor))
            broadcaster->sendChangeMessage();
    }

    juce::AudioProcessor& processor;
    PresetStore& presets;
    PresetEntry before, after;
};

class FunctionStep : public RecordedStep
{
public:
    FunctionStep(std::function<void()> undoFunction, std::function<void()> redoFunction)
        : undoing(std::move(undoFunction))
        , redoing(std::move(redoFunction))
    {
    }

private:
    void redo() override
    {
        if (redoing)
            redoing();
    }

    void revert() override
    {
        if (undoing)
            undoing();
    }

    std::function<void()> undoing, redoing;
};
} // namespace

EditHistory::EditHistory(juce::AudioProcessor& owner, PresetStore& store)
    // Every action counts one unit; the manager keeps at least this many steps, more while they
    // fit the unit budget.
    : processor(owner)
    , presets(store)
    , history(4 * minimumSteps, minimumSteps)
{
}

void EditHistory::beginStep(const juce::String& name)
{
    if (depth++ > 0)
        return;
    stepName = name;
    const auto& parameters = processor.getParameters();
    before.resize((size_t)parameters.size());
    for (int i = 0; i < parameters.size(); ++i)
        before[(size_t)i] = parameters[i]->getValue();
    touched.assign(before.size(), false);
    presetTouched = false;
    pending.clear();
}

void EditHistory::touch(int index)
{
    if (depth > 0 && index >= 0 && index < (int)touched.size())
        touched[(size_t)index] = true;
}

void EditHistory::touchPreset(const PresetEntry& shownBefore)
{
    if (depth == 0 || presetTouched)
        return;
    presetTouched = true;
    presetBefore = shownBefore;
    touched.assign(before.size(), true);
}

void EditHistory::endStep()
{
    if (depth == 0 || --depth > 0)
        return;
    std::vector<std::pair<int, float>> from, to;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < juce::jmin(parameters.size(), (int)before.size()); ++i)
    {
        const float now = parameters[i]->getValue();
        if (touched[(size_t)i] && now != before[(size_t)i])
        {
            from.emplace_back(i, before[(size_t)i]);
            to.emplace_back(i, now);
        }
    }
    if (from.empty() && !presetTouched && pending.isEmpty())
        return;
    history.beginNewTransaction(stepName);
    if (!from.empty())
        history.perform(new ParameterStep(processor, std::move(from), std::move(to)));
    if (presetTouched)
        history.perform(new PresetIdentityStep(processor, presets, presetBefore));
    while (!pending.isEmpty())
        history.perform(pending.removeAndReturn(0));
}

void EditHistory::record(const juce::String& name, std::function<void()> undo, std::function<void()> redo)
{
    auto* action = new FunctionStep(std::move(undo), std::move(redo));
    if (depth > 0)
    {
        pending.add(action);
        return;
    }
    history.beginNewTransaction(name);
    history.perform(action);
}

bool EditHistory::undo()
{
    // A step still open (a drag under way) is finished by its own end; undoing under it would
    // pull the values from under the pointer.
    return depth == 0 && history.undo();
}

bool EditHistory::redo()
{
    return depth == 0 && history.redo();
}
