/*
 * Builds the browser's four-button row and forwards each click to one PMPanel::Delegate call. Each
 * button gets its images and a fixed draw size. resized() then uses those draw widths as the
 * buttons' bounds widths, packing Save and Save as... at the left and Load... and Export... at the
 * right.
 */
#include "PMPanel.h"

namespace
{
void setUp(PMSimpleButton& button, const BrowserAssets& assets, BrowserImage normal, BrowserImage pressed,
           BrowserImage disabled, float width)
{
    button.setImages(assets.image(normal), assets.image(pressed), assets.image(disabled));
    // All buttons are 24 high; the width given here later sets the layout width too.
    button.setDrawSize(width, 24.0f);
}
} // namespace

PMPanel::PMPanel()
{
    using I = BrowserImage;
    setUp(saveAsButton, *assets, I::saveAsNormal, I::saveAsPressed, I::saveAsNormal, 72.0f);
    // Only Save gets its own disabled image; the others reuse the normal one.
    setUp(saveButton, *assets, I::rowSaveNormal, I::rowSavePressed, I::rowSaveDisabled, 53.0f);
    setUp(loadButton, *assets, I::loadNormal, I::loadPressed, I::loadNormal, 60.0f);
    setUp(exportButton, *assets, I::exportNormal, I::exportPressed, I::exportNormal, 68.0f);
    for (auto* button : {&saveAsButton, &saveButton, &loadButton, &exportButton})
    {
        button->setDelegate(this);
        addAndMakeVisible(button);
    }
}

void PMPanel::resized()
{
    const int height = getHeight();
    const auto widthOf = [](const PMSimpleButton& button) { return (int)button.getDrawWidth(); };
    saveButton.setBounds(0, 0, widthOf(saveButton), height);
    // Buttons sit 8 px apart. With widths 53 and 72, Save spans 0–53 and Save as... spans 61–133;
    // in a 400-wide panel, Export... spans 332–400 and Load... spans 264–324.
    saveAsButton.setBounds(widthOf(saveButton) + 8, 0, widthOf(saveAsButton), height);
    exportButton.setBounds(getWidth() - widthOf(exportButton), 0, widthOf(exportButton), height);
    loadButton.setBounds(getWidth() - widthOf(exportButton) - widthOf(loadButton) - 8, 0, widthOf(loadButton),
                         height);
}

void PMPanel::buttonClicked(PMSimpleButton* button)
{
    // Without a delegate, clicks are dropped.
    if (delegate == nullptr)
        return;
    if (button == &saveAsButton)
        delegate->saveAsClicked();
    else if (button == &saveButton)
        delegate->saveClicked();
    else if (button == &loadButton)
        delegate->loadClicked();
    else if (button == &exportButton)
        delegate->exportClicked();
}
