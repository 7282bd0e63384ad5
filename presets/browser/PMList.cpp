/*
 * Rows are child components owned by the list. Each row reports clicks and trash presses to the
 * list through PMListItemDelegate. The list highlights a clicked row and forwards both kinds of
 * event to its own Delegate together with listId, so one delegate can serve several lists.
 */
#include "PMList.h"

#include "Palette.h"

PMList::Item::Item(PMListItemDelegate& list, const juce::Font& listFont, const juce::String& rowText,
                   int index, bool canDelete, bool isHighlighted)
    : font(listFont.withHeight(13.0f))
    , delegate(&list)
    , text(rowText)
    , rowIndex(index)
    , deletable(canDelete)
    , highlighted(isHighlighted)
{
    if (deletable)
    {
        const auto& normal = assets->image(BrowserImage::trashNormal);
        deleteButton = std::make_unique<PMSimpleButton>("delete");
        deleteButton->setImages(normal, assets->image(BrowserImage::trashPressed), normal);
        deleteButton->setDrawSize(18.0f, 18.0f);
        deleteButton->setDelegate(this);
        addAndMakeVisible(*deleteButton);
    }
}

void PMList::Item::setHighlighted(bool shouldBeHighlighted)
{
    if (highlighted == shouldBeHighlighted)
        return;
    highlighted = shouldBeHighlighted;
    repaint();
}

void PMList::Item::resized()
{
    // The trash button takes the rightmost 20 pixels at full row height.
    if (deleteButton != nullptr)
        deleteButton->setBounds(getWidth() - 20, 0, 20, getHeight());
}

void PMList::Item::paint(juce::Graphics& g)
{
    if (highlighted)
        g.fillAll(juce::Colour(0xff555555));
    g.setColour(juce::Colours::white);
    g.setFont(font);
    // Text starts 5 pixels in, and text too long for the row ends in an ellipsis.
    g.drawText(text, juce::Rectangle<int>(5, 0, getWidth() - 5, getHeight()),
               juce::Justification::centredLeft, true);
}

int PMList::Item::listPosition() const
{
    if (const auto* list = getParentComponent())
        return list->getY();
    return 0;
}

void PMList::Item::mouseDown(const juce::MouseEvent& event)
{
    // The list's position at the press is recorded, to be compared on release.
    positionSnapshot = listPosition();
    tracker.press(event);
    repaint();
}

void PMList::Item::mouseUp(const juce::MouseEvent& event)
{
    const auto release = *tracker.release(*this, event);
    if (!release.wasPressed)
        return;
    repaint();
    // A gesture that moved the list by more than a pixel was a scroll, not a click.
    const bool scrolled = std::abs(listPosition() - positionSnapshot) > 1;
    // A click counts only when released inside the row and not after a scroll. A highlighted row
    // counts only when the list takes clicks on highlighted rows.
    if (release.inside && !scrolled && delegate != nullptr &&
        (!highlighted || delegate->takesClicksOnHighlightedRows()))
        delegate->rowClicked(rowIndex);
}

void PMList::Item::buttonClicked(PMSimpleButton*)
{
    if (delegate != nullptr)
        delegate->deleteClicked(rowIndex);
}

PMList::PMList(int id)
    : font(assets->semiBoldFont(14.0f))
    , listId(id)
{
}

PMList::~PMList()
{
    clearRows();
}

void PMList::addRow(const juce::String& text, int rowIndex, bool deletable, bool highlighted)
{
    // Item takes a PMListItemDelegate, which is a private base of the list, so the list is passed
    // as that base here.
    PMListItemDelegate& owner = *this;
    auto row = std::make_unique<Item>(owner, font, text, rowIndex, deletable, highlighted);
    // A new row is placed below the existing ones: the third row sits at y = 48.
    row->setBounds(0, rowHeight * (int)rows.size(), getWidth(), rowHeight);
    addAndMakeVisible(*row);
    rows.push_back(std::move(row));
}

void PMList::clearRows()
{
    // Children are detached before the rows that own them are destroyed.
    removeAllChildren();
    rows.clear();
    repaint();
}

PMList::Item* PMList::getRow(int position) const
{
    if (position < 0 || position >= (int)rows.size())
        return nullptr;
    return rows[(size_t)position].get();
}

void PMList::highlightRow(int rowIndex)
{
    // Every row with a matching index is highlighted, and all other rows are cleared.
    for (auto& row : rows)
        row->setHighlighted(row->getRowIndex() == rowIndex);
}

int PMList::getHighlightedRow() const
{
    for (const auto& row : rows)
        if (row->isHighlighted())
            return row->getRowIndex();
    return -1;
}

void PMList::resized()
{
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds(0, rowHeight * (int)i, getWidth(), rowHeight);
    repaint();
}

void PMList::paint(juce::Graphics& g)
{
    // The "[EMPTY]" placeholder is drawn only when the list has no rows.
    if (!rows.empty())
        return;
    g.setColour(juce::Colour(Palette::window));
    g.setFont(font);
    g.drawText("[EMPTY]", getLocalBounds(), juce::Justification::centred, false);
}

void PMList::rowClicked(int rowIndex)
{
    // The row is highlighted before the delegate is told, so getHighlightedRow already returns the
    // clicked row during the callback.
    highlightRow(rowIndex);
    if (delegate != nullptr)
        delegate->rowClicked(listId, rowIndex);
}

void PMList::deleteClicked(int rowIndex)
{
    if (delegate != nullptr)
        delegate->deleteClicked(listId, rowIndex);
}
