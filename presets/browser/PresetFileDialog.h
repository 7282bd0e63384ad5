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
        // Where the dialog starts.
        juce::File initialFolder;
    };

    using Callback = std::function<void(const juce::File& chosen)>;
    using Confirmation = std::function<void(bool replace)>;

    virtual ~PresetFileDialog() = default;

    // Shows the dialog and calls back exactly once with the chosen file, or with a default
    // juce::File when the user cancels. Destroying the dialog object abandons a dialog that is
    // still open without calling back.
    virtual void show(const Request& request, Callback callback) = 0;
    virtual bool isShowing() const = 0;
    // Asks whether an existing file may be replaced (a name the save dialog did not warn about,
    // because the extension was added to it afterwards) and answers once, later.
    virtual void confirmReplace(const juce::File& file, Confirmation answer) = 0;
};

// The system's file dialog through juce::FileChooser.
std::unique_ptr<PresetFileDialog> createNativePresetFileDialog();
