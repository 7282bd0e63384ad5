#pragma once

#include "Tuning.h"

#include <juce_core/juce_core.h>

// A tuning as the user gave it: the Scala files' names and texts, kept whole so that a session
// plays the same without the files. A file counts as given when its name or its text is not
// empty. Without any the tuning is the standard one; a keyboard mapping without a scale maps
// twelve equal steps.
struct TuningSource
{
    juce::String sclName;
    juce::String sclText;
    juce::String kbmName;
    juce::String kbmText;

    bool hasScale() const { return sclName.isNotEmpty() || sclText.isNotEmpty(); }
    bool hasMapping() const { return kbmName.isNotEmpty() || kbmText.isNotEmpty(); }
    bool isStandard() const { return !hasScale() && !hasMapping(); }
    bool operator==(const TuningSource&) const = default;

    // "12-TET" for the standard tuning; else the scale's file name (or "12-TET"), then the
    // mapping's after a "+".
    juce::String displayName() const;

    // The key table, or a message that names the file at fault ("just.scl: line 5: ...").
    Tuning::Result<Tuning::FrequencyTable> makeTable() const;

    // Reads a Scala file's text into `text`: UTF-8, or Latin-1 when it is not valid UTF-8 (older
    // files often are). Answers an empty string, or why the file could not be read.
    static juce::String readFile(const juce::File& file, juce::String& text);
};
