/*
 * Runs the preset browser panel: it lists the store's categories and the presets of one shown
 * category, mirrors the store's current record in the preset bar and the panel's Save button, and
 * steps through presets with the arrows. Clicks arrive through the private delegate callbacks of
 * the bar, lists, panel, save-as box and confirmation box. Loading, import, export and deletion go
 * out to the view's Delegate, while saves go straight to the store. shownCategory records whose
 * rows are listed, and each change to the current record is followed by setDisplayedPreset so the
 * arrows and Save stay in step.
 */
#include "PresetManagerView.h"

#include "Palette.h"

namespace
{
// Sizes that depend on the split between the two lists are worked out in double, narrowed to
// float and truncated, so the layout lands on the same pixels everywhere.
int truncated(double value)
{
    // Truncates toward zero; for a width of 500, a = 0.4 * 468 = 187.2, so a + 8 gives 195.
    return (int)(float)value;
}
} // namespace

void PresetManagerView::Background::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0x99000000));
}

void PresetManagerView::Background::mouseDown(const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->backgroundClicked();
}

PresetManagerView::PresetManagerView(PresetStore& presetStore, juce::Component* hostComponent,
                                     Delegate* viewDelegate, const PresetViewStyle& style)
    : delegate(viewDelegate)
    , presetBar(style)
    , categoryCaption(assets->image(BrowserImage::captionCategory))
    , presetCaption(assets->image(BrowserImage::captionPreset))
    , store(presetStore)
    , host(hostComponent)
{
    setWantsKeyboardFocus(false);

    confirmationBox.setDelegate(this);
    saveAsBox.setDelegate(this);
    presetBar.setDelegate(this);
    background.setDelegate(this);
    categoryList.setDelegate(this);
    // With no current preset the first category is highlighted but not listed; a click on it must
    // list it.
    categoryList.setTakesClicksOnHighlightedRows(true);
    presetList.setDelegate(this);
    panel.setDelegate(this);
    addAndMakeVisible(panel);
    addAndMakeVisible(categoryViewport);
    addAndMakeVisible(presetViewport);

    const auto& current = store.getCurrent();
    for (const auto& category : store.getCategories())
        categoryList.addRow(category.displayName, category.index, false,
                            category.index == current.categoryIndex);

    // With no valid record the current category's row was still highlighted above but nothing is
    // listed; -1 makes a later showCategory of that index count as a change.
    shownCategory = current.valid ? current.categoryIndex : -1;
    if (current.valid)
        showCategory(shownCategory);
    setDisplayedPreset(current);
}

PresetManagerView::~PresetManagerView()
{
    closeBrowser();
}

void PresetManagerView::showCategory(int k)
{
    const bool changed = k != shownCategory;
    if (changed)
    {
        categoryList.highlightRow(k);
        shownCategory = k;
        categoryViewport.sizeList();
        categoryViewport.setViewPosition(0, 0);
    }

    // Re-listing the same category, as after a save or delete, keeps the scroll position; a
    // different category starts at the top.
    const int previousY = presetViewport.getViewPositionY();
    presetList.clearRows();
    const auto& current = store.getCurrent();
    // An index with no category, such as -1, leaves the preset list empty.
    if (const auto* category = store.categoryAt(k))
        for (const auto& preset : category->presets)
            presetList.addRow(preset.name, preset.index, category->isUser,
                              current.valid && current.categoryIndex == k && current.index == preset.index);

    setDisplayedPreset(current);

    presetViewport.sizeList();
    presetViewport.setViewPosition(0, changed ? 0 : previousY);
}

void PresetManagerView::showDetachedPreset()
{
    setDisplayedPreset(store.getCurrent());
    // The detached record belongs to no row, so no preset stays highlighted.
    presetList.highlightRow(-1);
}

void PresetManagerView::setDisplayedPreset(const PresetEntry& record)
{
    presetBar.setDisplayedPreset(record);
    presetBar.getLeftArrow().setButtonEnabled(hasPreviousPreset());
    presetBar.getRightArrow().setButtonEnabled(hasNextPreset());
    const auto* category = store.categoryAt(record.categoryIndex);
    // Only a valid record in a user category can be overwritten; anything else must go through
    // Save As.
    panel.getSaveButton().setButtonEnabled(record.valid && category != nullptr && category->isUser);
}

bool PresetManagerView::hasPreviousPreset() const
{
    const auto& current = store.getCurrent();
    // Only the very first place, category 0 index 0, has nothing before it; after a delete, index
    // is the place the deleted preset held.
    return (current.valid || current.deletedHere) && (current.categoryIndex > 0 || current.index > 0);
}

bool PresetManagerView::hasNextPreset() const
{
    return nextPlace().has_value();
}

std::optional<std::pair<int, int>> PresetManagerView::nextPlace() const
{
    const auto& current = store.getCurrent();
    const int count = store.getNumCategories();
    if ((!current.valid && !current.deletedHere) || count == 0)
        return std::nullopt;
    const int c = current.categoryIndex;
    // After a delete the preset that moved into the deleted one's place comes next.
    const int i = current.valid ? current.index + 1 : current.index;
    // Example: current index 4 of a five-preset category gives i = 5, not below 5, so the step
    // moves on to the next category's first preset.
    if (const auto* category = store.categoryAt(c); category != nullptr && i < (int)category->presets.size())
        return std::make_pair(c, i);
    if (c >= count - 1)
        return std::nullopt;
    // Across to the next category; into the user category only when it holds presets.
    if (c == count - 2 && store.getCategory(count - 1).presets.empty())
        return std::nullopt;
    return std::make_pair(c + 1, 0);
}

void PresetManagerView::nextPreset()
{
    const auto next = nextPlace();
    if (!next)
        return;
    // Copied because selectPreset overwrites the current record and finishStep may need to restore
    // it.
    const auto before = store.getCurrent();
    store.selectPreset(next->first, next->second);
    finishStep(before);
}

void PresetManagerView::previousPreset()
{
    if (!hasPreviousPreset())
        return;
    const auto before = store.getCurrent();
    const int c = before.categoryIndex;
    const int i = before.index;
    // After a delete, i - 1 is the preset just before the deleted one's place.
    if (i > 0)
        store.selectPreset(c, i - 1);
    else if (const auto* preceding = store.categoryAt(c - 1))
        store.selectPreset(c - 1, (int)preceding->presets.size() - 1);
    finishStep(before);
}

void PresetManagerView::finishStep(const PresetEntry& before)
{
    const auto selected = store.getCurrent();
    // The category is listed first so that shownCategory names the selected record's category when
    // the delegate loads from it.
    if (selected.categoryIndex != shownCategory)
        showCategory(selected.categoryIndex);

    if (delegate != nullptr && delegate->loadPreset(shownCategory, selected.index))
    {
        presetList.highlightRow(selected.index);
        setDisplayedPreset(store.getCurrent());
        return;
    }

    // showCategory re-lists the restored category and refreshes the bar and arrows for the old
    // record.
    store.setCurrent(before);
    showCategory(before.categoryIndex);
}

void PresetManagerView::openBrowser()
{
    if (host == nullptr)
        return;
    // The layer covers the whole host and is added before the panel, so the panel sits above it;
    // neither takes keyboard focus.
    background.setBounds(host->getLocalBounds());
    host->addAndMakeVisible(background);
    background.toFront(false);
    host->addAndMakeVisible(this);
    toFront(false);
}

void PresetManagerView::closeBrowser()
{
    // Any open box is abandoned and the pending path cleared, so a late confirmation deletes
    // nothing; the destructor relies on this to leave nothing attached to the host.
    saveAsBox.cancel();
    confirmationBox.dismiss();
    pendingDeletePath.clear();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    if (auto* parent = background.getParentComponent())
        parent->removeChildComponent(&background);
}

bool PresetManagerView::isBrowserOpen() const
{
    return getParentComponent() != nullptr;
}

void PresetManagerView::rowClicked(int listId, int rowIndex)
{
    // List 0 is the category list: a click only lists that category and loads nothing, and the
    // scroll position is put back because showCategory resets it.
    if (listId == 0)
    {
        const auto keep = categoryViewport.getViewPosition();
        showCategory(rowIndex);
        categoryViewport.setViewPosition(keep);
        return;
    }
    if (delegate != nullptr && delegate->loadPreset(shownCategory, rowIndex))
    {
        // The store selects the row only after its values were applied.
        store.selectPreset(shownCategory, rowIndex);
        setDisplayedPreset(store.getCurrent());
    }
}

void PresetManagerView::deleteClicked(int listId, int rowIndex)
{
    if (listId != 1)
        return;
    juce::String name;
    // Cleared first, so a row with no preset leaves the path empty and confirming it deletes
    // nothing.
    pendingDeletePath.clear();
    if (const auto* preset = store.presetAt(shownCategory, rowIndex))
    {
        name = preset->name;
        pendingDeletePath = preset->path;
    }
    confirmationBox.show(*this, shownCategory, rowIndex, "Delete preset?", name);
}

void PresetManagerView::dialogueClosed(int, bool confirmed, int categoryIndex, int)
{
    // Copied and cleared so each confirmation acts at most once.
    const auto path = pendingDeletePath;
    pendingDeletePath.clear();
    if (!confirmed || delegate == nullptr || path.isEmpty())
        return;
    // Delete the preset the user was asked about, wherever a re-listing has moved it since.
    if (const auto* category = store.categoryAt(categoryIndex))
        for (const auto& preset : category->presets)
            if (preset.path == path)
            {
                delegate->deletePreset(categoryIndex, preset.index);
                return;
            }
}

void PresetManagerView::saveAsClicked()
{
    // The values are taken when Save As is clicked; a null block reaches saveAsConfirmed, which
    // refuses it.
    auto data = delegate != nullptr ? delegate->getPresetData() : nullptr;
    saveAsBox.prepare(store.getCurrent(), store.getUserCategoryIndex(), std::move(data));
    addAndMakeVisible(saveAsBox);
    saveAsBox.toFront(false);
    saveAsBox.focusName();
}

void PresetManagerView::saveClicked()
{
    const auto current = store.getCurrent();
    const auto* category = store.categoryAt(current.categoryIndex);
    if (!current.valid || category == nullptr || !category->isUser || delegate == nullptr)
        return;
    if (const auto data = delegate->getPresetData())
        store.savePreset(*data, current.name, current.categoryIndex);
    // The save listed the user presets again; keep the rows in step with the store.
    showCategory(shownCategory);
}

void PresetManagerView::loadClicked()
{
    if (delegate != nullptr)
        delegate->importPreset();
}

void PresetManagerView::exportClicked()
{
    if (delegate != nullptr)
        delegate->exportPreset();
}

bool PresetManagerView::nameExists(int categoryIndex, const juce::String& name)
{
    if (const auto* category = store.categoryAt(categoryIndex))
        for (const auto& preset : category->presets)
            if (preset.name.compare(name) == 0)
                return true;
    return false;
}

bool PresetManagerView::isNameAllowed(const juce::String& name)
{
    return store.isValidPresetName(name);
}

void PresetManagerView::saveAsCancelled()
{
    removeChildComponent(&saveAsBox);
}

bool PresetManagerView::saveAsConfirmed(int categoryIndex, const juce::String& name,
                                        const juce::MemoryBlock* data)
{
    // Without a parameter block nothing is saved and the box stays open.
    if (data == nullptr)
        return false;
    const bool saved = store.savePreset(*data, name, categoryIndex);
    if (!saved)
    {
        // The box stays open with its values, so nothing typed or kept is lost.
        showCategory(shownCategory);
        return false;
    }
    removeChildComponent(&saveAsBox);
    showCategory(categoryIndex);
    return true;
}

float PresetManagerView::listSplit() const
{
    // Categories get 40 percent of the width less 32 pixels of margins; for width 500 that is
    // 187.2.
    return (float)(0.4 * (getWidth() - 32));
}

void PresetManagerView::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const double a = 0.4 * (width - 32);

    if (host != nullptr)
        background.setBounds(host->getLocalBounds());
    panel.setBounds(23, 20, width - 45, 24);
    categoryViewport.setBounds(19, 71, truncated(a + 8), height - 91);
    // For width 500: x = 223 and width = 0.6 * 468 - 26 = 254.8, truncated to 254.
    presetViewport.setBounds(truncated(a + 36), 71, truncated(0.6 * (width - 32) - 26), height - 91);
    // Both boxes cover the panel inset by 13 pixels and are only shown when added as children.
    saveAsBox.setBounds(13, 13, width - 26, height - 26);
    confirmationBox.setBounds(13, 13, width - 26, height - 26);
}

bool PresetManagerView::hitTest(int x, int y)
{
    const int width = getWidth();
    const int height = getHeight();
    // A point is inside when 10 < x < width - 11; under 23 pixels wide the bound becomes 11 and no
    // x qualifies.
    return x > 10 && y > 10 && x < (width < 23 ? 11 : width - 11) && y < (height < 23 ? 11 : height - 11);
}

bool PresetManagerView::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    // Escape closes the innermost layer first: the save-as box, then the confirmation box, then
    // the browser; every Escape is consumed.
    if (saveAsBox.getParentComponent() == this)
        saveAsBox.cancel();
    else if (confirmationBox.getParentComponent() == this)
        confirmationBox.close(false);
    else
        closeBrowser();
    return true;
}

void PresetManagerView::paintFrame(juce::Graphics& g) const
{
    using I = BrowserImage;
    const float width = (float)getWidth();
    const float height = (float)getHeight();
    // Corners are 16-pixel squares; the edges stretch between them and the centre fills the rest.
    const float inner = 16.0f;
    const struct
    {
        I image;
        juce::Rectangle<float> area;
    } pieces[] = {
        {I::frameCentre, {inner, inner, width - 2 * inner, height - 2 * inner}},
        {I::frameTop, {inner, 0, width - 2 * inner, inner}},
        {I::frameBottom, {inner, height - inner, width - 2 * inner, inner}},
        {I::frameLeft, {0, inner, inner, height - 2 * inner}},
        {I::frameRight, {width - inner, inner, inner, height - 2 * inner}},
        {I::frameTopLeft, {0, 0, inner, inner}},
        {I::frameTopRight, {width - inner, 0, inner, inner}},
        {I::frameBottomLeft, {0, height - inner, inner, inner}},
        {I::frameBottomRight, {width - inner, height - inner, inner, inner}},
    };

    // All nine images are checked before any is drawn, so art and the fallback are never mixed.
    bool complete = true;
    for (const auto& piece : pieces)
        complete = complete && assets->image(piece.image).isValid();
    if (!complete)
    {
        // Without its art the panel is still a panel.
        g.setColour(juce::Colour(Palette::window));
        g.fillRoundedRectangle(getLocalBounds().toFloat().reduced(12.0f), 2.0f);
        return;
    }
    for (const auto& piece : pieces)
        g.drawImage(assets->image(piece.image), piece.area);
}

void PresetManagerView::paint(juce::Graphics& g)
{
    const float width = (float)getWidth();
    const float height = (float)getHeight();
    const float a = listSplit();

    paintFrame(g);

    juce::Path header;
    // The radius is capped at half the header's width so a very narrow panel still gives a valid
    // path; only the top corners are rounded.
    const float radius = juce::jmin(2.0f, (width - 24.0f) / 2.0f);
    header.addRoundedRectangle(12.0f, 12.0f, width - 24.0f, 40.0f, radius, radius, true, true, false, false);
    g.setColour(juce::Colour(0xff141414));
    g.fillPath(header);

    if (categoryCaption.isValid())
        g.drawImage(categoryCaption, juce::Rectangle<float>(19.0f, 60.0f, 41.0f, 7.0f));
    // Aligned with the preset viewport's left edge at a + 36.
    if (presetCaption.isValid())
        g.drawImage(presetCaption, juce::Rectangle<float>(a + 36.0f, 60.0f, 30.0f, 7.0f));

    g.setColour(juce::Colour(0xff2b2b2b));
    // These plates frame the viewports, starting one pixel above them and about two pixels wider.
    g.fillRoundedRectangle(19.0f, 70.0f, a + 10.0f, height - 91.0f, 2.0f);
    g.fillRoundedRectangle(a + 36.0f, 70.0f, (float)(0.6 * (getWidth() - 32)) - 24.0f, height - 91.0f, 2.0f);
}
