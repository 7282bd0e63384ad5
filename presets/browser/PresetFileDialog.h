#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The file dialogs of import and export, behind a seam so that tests can answer them. A dialog
// never blocks: a plug-in must not spin a nested modal loop inside its host. The answer comes
// back later on the message thread.
class PresetFileDialog
{
public:
    enum class Mode
    {
        open, // one existing file
        save, // a file to write; the dialog warns before an existing one is replaced
    };

    struct Request
    {
        juce::String title;
        juce::String pattern;
        Mode mode = Mode::open;
    };

    using Callback = std::function<void(const juce::File& chosen)>;

    virtual ~PresetFileDialog() = default;

    // Shows the dialog and calls back exactly once with the chosen file, or with a default
    // juce::File when the user cancels. Destroying the dialog object abandons a dialog that is
    // still open without calling back.
    virtual void show(const Request& request, Callback callback) = 0;
    virtual bool isShowing() const = 0;
};

// The system's file dialog through juce::FileChooser.
std::unique_ptr<PresetFileDialog> createNativePresetFileDialog();
