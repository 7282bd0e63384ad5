#pragma once

#include "PresetChangeObserver.h"
#include "PresetFileDialog.h"
#include "PresetManagerView.h"
#include "PresetStore.h"
#include "PresetViewStyle.h"

#include <memory>

// Carries out what the preset browser asks for: loads listed presets into the parameters, hands
// out the current values for saving, imports and exports preset files through file dialogs and
// deletes user presets. It reaches the parameters only through its PresetDataProvider (the
// editor) and works on the processor's PresetStore. The editor makes one and places the view's
// preset bar; the controller owns the view.
class PresetManagerController : public PresetManagerView::Delegate, public PresetChangeObserver::Delegate
{
public:
    class PresetDataProvider
    {
    public:
        virtual ~PresetDataProvider() = default;
        // A parameter block of the 31 current values (124 bytes).
        virtual std::unique_ptr<juce::MemoryBlock> getPresetData() = 0;
        // Applies a parameter block (the processor's readState for a preset).
        virtual void setPresetData(const void* data, int size) = 0;
        virtual juce::Component* getEditorComponent() = 0;
        // The component the open browser is laid over.
        virtual juce::Component* getBrowserHostComponent() = 0;
        // After every successful load, with the hash codes of the category's and preset's names.
        virtual void presetLoaded(int /*categoryHash*/, int /*presetHash*/) {}
        // Kept for providers that want to say so; the preset manager does not ask.
        virtual bool isPresetManagerEnabled() { return true; }
    };

    // The dialog seam defaults to the system's file dialog.
    PresetManagerController(PresetDataProvider& provider, PresetStore& store, const PresetViewStyle& style,
                            std::unique_ptr<PresetFileDialog> fileDialog = createNativePresetFileDialog());
    ~PresetManagerController() override;

    PresetManagerView& getView() { return view; }

    // Shows the category of the store's current record; the editor calls it after every state
    // read of the processor.
    void showCurrentCategory();

    bool loadPreset(int categoryIndex, int presetIndex) override;
    std::unique_ptr<juce::MemoryBlock> getPresetData() override;
    void importPreset() override;
    void exportPreset() override;
    void deletePreset(int categoryIndex, int presetIndex) override;
    // "r" lists the user presets again; any other text is taken as the Base64 form of a preset
    // file and applied when it is one.
    void handlePresetMessage(const char* text);

    void presetMessageReceived(const char* text) override { handlePresetMessage(text); }

private:
    void applyDetached(const juce::MemoryBlock& payload, const juce::String& name);
    void finishImport(const juce::File& chosen);
    void finishExport(const juce::File& chosen, std::shared_ptr<const juce::MemoryBlock> data);

    PresetDataProvider* provider;
    PresetStore* store;
    PresetManagerView view;
    // Declared after the view: a dialog still open when the controller goes is abandoned first.
    std::unique_ptr<PresetFileDialog> fileDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManagerController)
};
