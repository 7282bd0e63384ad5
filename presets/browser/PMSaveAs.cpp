/*
 * Runs the save-as box. prepare() stores a copy of the record, the target category and an owned
 * block of parameter values. Each text change re-runs updateButtons, which asks the delegate
 * whether the name is allowed and whether it already exists, then shows Save or Overwrite in the
 * same place. Save, Overwrite or Return passes the block to saveAsConfirmed and frees it only on
 * success. Cancel and Escape free it and notify the delegate.
 */
#include "PMSaveAs.h"

#include "Palette.h"

PMSaveAs::PMSaveAs()
    : caption(assets->image(BrowserImage::captionPresetName))
{
    using I = BrowserImage;
    cancelButton.setImages(assets->image(I::cancelNormal), assets->image(I::cancelPressed),
                           assets->image(I::cancelNormal));
    saveButton.setImages(assets->image(I::saveNormal), assets->image(I::savePressed),
                         assets->image(I::saveDisabled));
    overwriteButton.setImages(assets->image(I::overwriteNormal), assets->image(I::overwritePressed),
                              assets->image(I::overwriteNormal));
    for (auto* button : {&cancelButton, &saveButton, &overwriteButton})
    {
        button->setDelegate(this);
        addAndMakeVisible(button);
    }
    // Stays hidden until the name matches an existing preset.
    overwriteButton.setVisible(false);

    nameField.addListener(this);
    addAndMakeVisible(nameField);
    // This starts with an empty name, so Save shows disabled.
    updateButtons();
}

PMSaveAs::~PMSaveAs()
{
    // Unregisters the listener it added in the constructor.
    nameField.removeListener(this);
}

void PMSaveAs::prepare(const PresetEntry& currentRecord, int category,
                       std::unique_ptr<juce::MemoryBlock> data)
{
    record = currentRecord;
    categoryIndex = category;
    // Takes ownership; any block left from an earlier prepare is freed here.
    pendingData = std::move(data);
    setPresetName(record.name);
}

void PMSaveAs::setPresetName(const juce::String& name)
{
    // Passing false sends no change message, so the listener does not run and the buttons are
    // refreshed explicitly.
    nameField.setText(name, false);
    updateButtons();
}

void PMSaveAs::focusName()
{
    nameField.grabKeyboardFocus();
    nameField.selectAll();
}

void PMSaveAs::updateButtons()
{
    const auto name = nameField.getText();
    bool exists = false;
    // Names shorter than 2 characters are never usable: "A" leaves Save visible but disabled.
    // Without a delegate, any longer name is usable and never counts as existing.
    bool usable = name.length() >= 2;
    if (usable && delegate != nullptr)
    {
        usable = delegate->isNameAllowed(name);
        // nameExists is asked only about allowed names.
        exists = usable && delegate->nameExists(categoryIndex, name);
    }
    overwriteButton.setVisible(exists);
    saveButton.setVisible(!exists);
    // If "Pad" exists, Overwrite shows, and Save is hidden and disabled.
    saveButton.setButtonEnabled(usable && !exists);
}

void PMSaveAs::paint(juce::Graphics& g)
{
    const float width = (float)getWidth();
    const float height = (float)getHeight();
    // The field is 200 × 24, centred horizontally. For a height of 200, the panel spans 72–150,
    // the field spans 90.4–114.4 and the caption sits at 79.4–86.4.
    const float x0 = width / 2.0f - 100.0f;
    const float y0 = height / 2.0f - 9.6f;

    g.fillAll(juce::Colour(Palette::dialogueDim));
    g.setColour(juce::Colour(Palette::dialogue));
    g.fillRoundedRectangle(width / 2.0f - 107.0f, height / 2.0f - 28.0f, 214.0f, 78.0f, 4.0f);
    g.setColour(juce::Colour(Palette::dialogueField));
    g.fillRoundedRectangle(x0, y0, 200.0f, 24.0f, 4.0f);
    if (caption.isValid())
        g.drawImage(caption, juce::Rectangle<float>(x0, y0 - 11.0f, 53.0f, 7.0f));
}

void PMSaveAs::resized()
{
    const float x0 = (float)getWidth() / 2.0f - 100.0f;
    const float y0 = (float)getHeight() / 2.0f - 9.6f;
    nameField.setBounds(juce::roundToInt(x0), juce::roundToInt(y0), 200, 24);
    // Buttons start 29 px below the field's top, 5 px under it. For a width of 300, x0 = 50, Save
    // or Overwrite spans 194–250 and Cancel spans 138–186, 8 px apart.
    const int buttonY = (int)(y0 + 29.0f);
    saveButton.setBounds((int)(x0 + 200.0f - 56.0f), buttonY, 56, 24);
    // Overwrite shares Save's bounds; updateButtons shows only one of them.
    overwriteButton.setBounds((int)(x0 + 200.0f - 56.0f), buttonY, 56, 24);
    cancelButton.setBounds((int)(x0 + 200.0f - 48.0f - 56.0f - 8.0f), buttonY, 48, 24);
}

void PMSaveAs::buttonClicked(PMSimpleButton* button)
{
    if (button == &cancelButton)
        cancel();
    else if (button == &saveButton || button == &overwriteButton)
        save();
}

void PMSaveAs::save()
{
    if (delegate == nullptr)
        return;
    // On failure, the block is kept so the user can retry with another name.
    if (delegate->saveAsConfirmed(categoryIndex, nameField.getText(), pendingData.get()))
        pendingData.reset();
}

void PMSaveAs::cancel()
{
    // The values are dropped before the delegate is told.
    pendingData.reset();
    if (delegate != nullptr)
        delegate->saveAsCancelled();
}

void PMSaveAs::textEditorTextChanged(juce::TextEditor&)
{
    updateButtons();
}

void PMSaveAs::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // Return never overwrites: replacing a listed preset takes a click on Overwrite.
    if (saveButton.isVisible() && saveButton.isButtonEnabled())
        save();
}

void PMSaveAs::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    cancel();
}
