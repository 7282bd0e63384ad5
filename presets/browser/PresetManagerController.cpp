#include "PresetManagerController.h"

#include <cstring>

namespace
{
// Where the last import or export went since the plug-in was loaded: the next dialog starts
// there. Used on the message thread only.
juce::File& lastPresetFolder()
{
    static juce::File folder;
    return folder;
}

juce::File dialogStartFolder()
{
    const auto& last = lastPresetFolder();
    return last.isDirectory() ? last : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}
} // namespace

PresetManagerController::PresetManagerController(PresetDataProvider& dataProvider, PresetStore& presetStore,
                                                 const PresetViewStyle& style,
                                                 std::unique_ptr<PresetFileDialog> dialog)
    : provider(&dataProvider)
    , store(&presetStore)
    , view(presetStore, dataProvider.getBrowserHostComponent(), this, style)
    , fileDialog(std::move(dialog))
{
}

PresetManagerController::~PresetManagerController()
{
    fileDialog.reset();
}

void PresetManagerController::showCurrentCategory()
{
    view.showCategory(store->getCurrent().categoryIndex);
}

bool PresetManagerController::loadPreset(int categoryIndex, int presetIndex)
{
    const auto* entry = store->presetAt(categoryIndex, presetIndex);
    if (entry == nullptr)
        return false;

    const auto payload = store->readPresetFile(juce::File(entry->path));
    if (!payload)
        return false;
    // Hashes taken before the values are applied: a provider may list the presets again.
    const int categoryHash = store->getCategory(categoryIndex).displayName.hashCode();
    const int presetHash = entry->name.hashCode();
    provider->setPresetData(payload->getData(), (int)payload->getSize());
    provider->presetLoaded(categoryHash, presetHash);
    return true;
}

std::unique_ptr<juce::MemoryBlock> PresetManagerController::getPresetData()
{
    return provider->getPresetData();
}

void PresetManagerController::applyDetached(const juce::MemoryBlock& payload, const juce::String& name)
{
    provider->setPresetData(payload.getData(), (int)payload.getSize());
    auto& current = store->getCurrent();
    current.valid = false;
    current.deletedHere = false;
    current.name = PresetStore::displayNameFromFileName(name, true);
    view.showDetachedPreset();
}

void PresetManagerController::importPreset()
{
    // One dialog at a time: a second click while one is open is ignored.
    if (fileDialog == nullptr || fileDialog->isShowing())
        return;
    PresetFileDialog::Request request;
    request.title = "Import Preset";
    request.pattern = "*." + store->getExtension();
    request.mode = PresetFileDialog::Mode::open;
    request.initialFolder = dialogStartFolder();
    fileDialog->show(request, [this](const juce::File& chosen) { finishImport(chosen); });
}

void PresetManagerController::finishImport(const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    lastPresetFolder() = chosen.getParentDirectory();
    if (const auto payload = store->readPresetFile(chosen))
        applyDetached(*payload, chosen.getFileName());
    view.closeBrowser();
}

void PresetManagerController::exportPreset()
{
    if (fileDialog == nullptr || fileDialog->isShowing())
        return;
    // The values of the moment Export... was clicked.
    std::shared_ptr<const juce::MemoryBlock> data = provider->getPresetData();
    if (data == nullptr)
        return;

    PresetFileDialog::Request request;
    request.title = "Export Preset";
    request.pattern = "*." + store->getExtension();
    request.mode = PresetFileDialog::Mode::save;
    request.initialFolder = dialogStartFolder();
    fileDialog->show(request, [this, data](const juce::File& chosen) { finishExport(chosen, data); });
}

void PresetManagerController::finishExport(const juce::File& chosen,
                                           std::shared_ptr<const juce::MemoryBlock> data)
{
    if (chosen == juce::File())
        return;
    lastPresetFolder() = chosen.getParentDirectory();
    // A name typed without the extension gets it, so that Load... lists the file. The dialog
    // warned only about the name as typed, so a file of the new name needs asking about.
    const auto extension = "." + store->getExtension();
    const auto target =
        chosen.hasFileExtension(extension) ? chosen : chosen.getSiblingFile(chosen.getFileName() + extension);
    if (target == chosen || !target.exists())
    {
        PresetStore::writePresetFile(target, *data);
        return;
    }
    fileDialog->confirmReplace(target,
                               [target, data](bool replace)
                               {
                                   if (replace)
                                       PresetStore::writePresetFile(target, *data);
                               });
}

void PresetManagerController::deletePreset(int categoryIndex, int presetIndex)
{
    const auto* category = store->categoryAt(categoryIndex);
    if (category == nullptr || !category->isUser)
        return;

    auto& current = store->getCurrent();
    const bool deletingCurrent =
        current.valid && current.categoryIndex == categoryIndex && current.index == presetIndex;
    if (deletingCurrent)
        current.valid = false;

    const auto* preset = store->presetAt(categoryIndex, presetIndex);
    if (preset == nullptr || !juce::File(preset->path).deleteFile())
        return;
    // The arrows step on from where the deleted preset stood.
    current.deletedHere = deletingCurrent;
    store->scanCategory(categoryIndex);
    view.showCategory(categoryIndex);
}

void PresetManagerController::handlePresetMessage(const char* text)
{
    if (text == nullptr)
        return;
    if (std::strcmp(text, "r") == 0)
    {
        const int user = store->getUserCategoryIndex();
        store->scanCategory(user);
        view.showCategory(user);
        return;
    }

    // Base64 is plain ASCII; anything else is not a preset, whatever its encoding.
    for (const char* c = text; *c != 0; ++c)
        if ((unsigned char)*c >= 0x80)
            return;
    juce::MemoryOutputStream decoded;
    if (!juce::Base64::convertFromBase64(decoded, juce::String(text)))
        return;
    if (const auto payload = store->decodePresetData(decoded.getData(), decoded.getDataSize()))
        applyDetached(*payload, "** Imported **");
}
