// orvelund-snapshot OUT_DIR [--shared-root DIR] [--scale S]
//
// Renders Orvelund's window headless, from a real processor, into PNG files: the full layout (also
// at twice the scale, as on a HiDPI screen), the compact layout on each of its tabs, the open preset
// browser, the save-as box, a knob while it is dragged (with its value pop-up) and the note pop-up. DIR is a
// folder laid out like the system's shared application-data folder (".../Application
// Support/Mossbrink/Orvelund/appdata/Assets.mba" and "Factory Presets"); by default the installed one is
// used.
#include "OrvelundAudioProcessorEditor.h"
#include "SyntheticMouseEvent.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <functional>

namespace
{
bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

struct Snapshotter
{
    juce::File outputFolder;
    float scale = 1.0f;
    bool ok = true;

    void write(juce::Component& window, const juce::String& name) { write(window, name, scale); }

    void write(juce::Component& window, const juce::String& name, float atScale)
    {
        const auto image = window.createComponentSnapshot(window.getLocalBounds(), true, atScale);
        const auto file = outputFolder.getChildFile(name + ".png");
        if (!writePng(image, file))
        {
            std::fprintf(stderr, "orvelund-snapshot: cannot write %s\n", file.getFullPathName().toRawUTF8());
            ok = false;
            return;
        }
        std::printf("%s\n", file.getFullPathName().toRawUTF8());
    }
};

// Lets the value pop-up fade fully in or out, as its timer would.
void settle(ParvelTooltip* popup)
{
    for (int i = 0; popup != nullptr && i < 16; ++i)
        popup->fadeStep();
}

int run(const juce::StringArray& arguments)
{
    juce::File outputFolder;
    juce::File sharedRoot = juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);
    float scale = 1.0f;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        if ((argument == "--shared-root" || argument == "--scale") && i + 1 < arguments.size())
        {
            const auto& value = arguments[++i];
            if (argument == "--shared-root")
                sharedRoot = juce::File::getCurrentWorkingDirectory().getChildFile(value);
            else
                scale = value.getFloatValue();
        }
        else if (argument.startsWith("-") || outputFolder != juce::File())
        {
            std::fprintf(stderr, "usage: orvelund-snapshot OUT_DIR [--shared-root DIR] [--scale S]\n");
            return 2;
        }
        else
        {
            outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile(argument);
        }
    }
    if (outputFolder == juce::File() || !(scale > 0.0f && scale <= 4.0f))
    {
        std::fprintf(stderr, "usage: orvelund-snapshot OUT_DIR [--shared-root DIR] [--scale S]\n");
        return 2;
    }
    if (!outputFolder.createDirectory())
    {
        std::fprintf(stderr, "orvelund-snapshot: cannot create %s\n",
                     outputFolder.getFullPathName().toRawUTF8());
        return 1;
    }

    // User presets of a scratch folder: the snapshots never see or touch the user's own.
    const auto userRoot = juce::File::createTempFile("orvelund-snapshot-user");
    userRoot.createDirectory();
    Snapshotter shots{outputFolder, scale};
    {
        OrvelundAudioProcessor processor(SupportFolders::fromRoots(userRoot, sharedRoot));
        OrvelundAudioProcessorEditor editor(processor);
        editor.setSize(1024, 335);
        shots.write(editor, "editor-full");
        shots.write(editor, "editor-full-2x", 2.0f * scale); // as a HiDPI screen shows it

        // The delay's note values, opened by their button.
        auto& notes = editor.getNotePopup();
        const auto openNotes = [&notes]
        { notes.buttonClicked(&notes.getParameterButton().getValueButton()); };

        // A knob being dragged, with its value pop-up.
        auto& knob = editor.controlFor(ParameterIndex::delayFeedback);
        knob.mouseDown(syntheticMouseEvent(knob, {24.0f, 24.0f}));
        knob.mouseDrag(syntheticMouseEvent(knob, {24.0f, 4.0f}));
        settle(editor.getValuePopup());
        shots.write(editor, "editor-knob-drag");
        knob.mouseUp(syntheticMouseEvent(knob, {24.0f, 4.0f}));
        settle(editor.getValuePopup()); // fades out again

        openNotes();
        shots.write(editor, "editor-note-popup");
        notes.hide();

        auto& view = editor.getPresetManager()->getView();
        view.openBrowser();
        shots.write(editor, "editor-browser");
        view.getPanel().getSaveAsButton().mouseDown(
            syntheticMouseEvent(view.getPanel().getSaveAsButton(), {2, 2}));
        view.getPanel().getSaveAsButton().mouseUp(
            syntheticMouseEvent(view.getPanel().getSaveAsButton(), {2, 2}));
        shots.write(editor, "editor-save-as");
        view.closeBrowser();

        editor.setSize(570, 177);
        const char* tabNames[] = {"carrier", "modulator", "effects"};
        for (int tab = 0; tab < editor.getTabs().getCount(); ++tab)
        {
            editor.getTabs().radioButtonClicked(tab);
            shots.write(editor, juce::String("editor-compact-") + tabNames[tab]);
        }
        openNotes();
        shots.write(editor, "editor-compact-note-popup");
        notes.hide();
    }
    userRoot.deleteRecursively();
    return shots.ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(argv[i]);
    return run(arguments);
}
