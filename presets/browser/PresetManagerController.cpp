#include "PresetManagerController.h"

#include <cstring>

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
    fileDialog->show(request, [this](const juce::File& chosen) { finishImport(chosen); });
}

void PresetManagerController::finishImport(const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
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
    // The chosen name is used as it stands: adding the extension could replace a file the
    // dialog never warned about.
    fileDialog->show(request,
                     [data](const juce::File& chosen)
                     {
                         if (chosen != juce::File())
                             PresetStore::writePresetFile(chosen, *data);
                     });
}

void PresetManagerController::deletePreset(int categoryIndex, int presetIndex)
{
    const auto* category = store->categoryAt(categoryIndex);
    if (category == nullptr || !category->isUser)
        return;

    auto& current = store->getCurrent();
    if (current.categoryIndex == categoryIndex && current.index == presetIndex)
        current.valid = false;

    const auto* preset = store->presetAt(categoryIndex, presetIndex);
    if (preset == nullptr || !juce::File(preset->path).deleteFile())
        return;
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
