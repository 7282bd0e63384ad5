#pragma once

#include <juce_core/juce_core.h>

// Every folder and file the product keeps outside a session, from two roots: the per-user root
// (user presets, the user's settings) and the machine-wide root (the factory library, the skin's
// asset archive). Under each root the product's folder is "Application Support/Mossbrink/<product>".
// The product uses the system's application-data folders; tests and tools hand in roots of their
// own. Every path is made here and nowhere else, and the processor owns the one set its window
// reads too, so the preset store, the window and the tools cannot look in different places.
struct SupportFolders
{
    static constexpr const char* productName = "Orvelund";

    // The product's per-user and machine-wide folders.
    juce::File userFolder;
    juce::File sharedFolder;

    // userFolder/"User Presets": where presets are saved.
    juce::File userPresetsFolder() const;
    // userFolder/"Preferences.settings": the user's settings, beside the user presets' folder.
    juce::File userSettingsFile() const;
    // sharedFolder/"Factory Presets": one sub-folder per category.
    juce::File factoryPresetsFolder() const;
    // sharedFolder/"appdata/Assets.mba": the skin's images and fonts.
    juce::File assetArchiveFile() const;

    // The product's fixed locations under the system's application-data folders (the user's
    // ~/.config and the machine's /opt on Linux).
    static SupportFolders forProduct(const juce::String& product = productName);

    // The same layout under other roots, so that tests never touch the real folders. The user
    // levels are created when missing; nothing is created under the shared root.
    static SupportFolders fromRoots(const juce::File& userRoot, const juce::File& sharedRoot,
                                    const juce::String& product = productName);

    // The machine-wide side alone under a root (userFolder stays empty), creating nothing: for
    // tools that name or look for the installed files without touching a user's folder.
    static SupportFolders sharedUnder(const juce::File& sharedRoot,
                                      const juce::String& product = productName);
    // The machine-wide side alone at the product's fixed location: where the installer puts the
    // factory library and the asset archive, and where the product finds them.
    static SupportFolders installed(const juce::String& product = productName);
};
