/*
 * Implements the file-dialog seam with an asynchronously launched juce::FileChooser, keeping one
 * chooser alive at a time. showing is set at launch and cleared in the completion callback before
 * the caller's callback runs. confirmReplace shows an asynchronous OK/Cancel alert and maps its
 * result to a bool.
 */
#include "PresetFileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class NativePresetFileDialog final : public PresetFileDialog
{
public:
    void show(const Request& request, Callback callback) override
    {
        // The chooser of the previous dialog is replaced only here, never inside its own callback.
        chooser =
            std::make_unique<juce::FileChooser>(request.title, request.initialFolder, request.pattern, true);
        showing = true;

        // Save mode adds saveMode and warnAboutOverwriting; open mode adds openMode.
        int flags = juce::FileBrowserComponent::canSelectFiles;
        if (request.mode == Mode::save)
            flags |= juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
        else
            flags |= juce::FileBrowserComponent::openMode;

        chooser->launchAsync(flags,
                             [this, callback = std::move(callback)](const juce::FileChooser& finished)
                             {
                                 // This is cleared first, so a callback that calls show again sees
                                 // isShowing false.
                                 showing = false;
                                 if (callback)
                                     callback(finished.getResult());
                             });
    }

    bool isShowing() const override { return showing; }

    void confirmReplace(const juce::File& file, Confirmation answer) override
    {
        juce::AlertWindow::showOkCancelBox(
            juce::MessageBoxIconType::WarningIcon, "Replace Preset?",
            "\"" + file.getFileName() + "\" already exists in " +
                file.getParentDirectory().getFullPathName() + ". Replace it?",
            "Replace", "Cancel", nullptr,
            juce::ModalCallbackFunction::create([answer = std::move(answer)](int result)
                                                { answer(result != 0); }));
    }

private:
    std::unique_ptr<juce::FileChooser> chooser;
    bool showing = false;
};
} // namespace

// Returns the native dialog through the base interface.
std::unique_ptr<PresetFileDialog> createNativePresetFileDialog()
{
    return std::make_unique<NativePresetFileDialog>();
}
