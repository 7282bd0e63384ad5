#pragma once

#include <juce_core/juce_core.h>

// The user's own choices that belong to no session (how a new window opens, ...): a small file
// beside the user presets. Every read looks at the file afresh, so an instance opened later sees
// what another one chose; every change is written at once, through a temporary file.
class UserSettings
{
public:
    explicit UserSettings(juce::File settingsFile);

    juce::String getValue(const juce::String& key, const juce::String& fallback = {}) const;
    int getIntValue(const juce::String& key, int fallback) const;
    // True when the file now holds the value.
    bool setValue(const juce::String& key, const juce::var& value);

    const juce::File& getFile() const { return file; }

private:
    juce::File file;
};
