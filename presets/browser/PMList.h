#pragma once

#include "BrowserAssets.h"
#include "PMSimpleButton.h"

#include <memory>
#include <vector>

// What a row of a PMList reports to its list.
class PMListItemDelegate
{
public:
    virtual ~PMListItemDelegate() = default;
    virtual void rowClicked(int rowIndex) = 0;
    virtual void deleteClicked(int rowIndex) = 0;
    // Whether a click on a row that is already highlighted counts.
    virtual bool takesClicksOnHighlightedRows() const { return false; }
};

// A column of 24-pixel rows (the categories, or the presets of one category), shown in a
// PMScrollableList. A click highlights the row and reports it; user preset rows carry a trash
// button.
class PMList : public juce::Component, private PMListItemDelegate
{
public:
    static constexpr int rowHeight = 24;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void rowClicked(int listId, int rowIndex) = 0;
        virtual void deleteClicked(int listId, int rowIndex) = 0;
    };

    class Item : public juce::Component, private PMSimpleButton::Delegate
    {
    public:
        Item(PMListItemDelegate& list, const juce::Font& font, const juce::String& text, int rowIndex,
             bool deletable, bool highlighted);

        const juce::String& getText() const { return text; }
        int getRowIndex() const { return rowIndex; }
        bool isHighlighted() const { return highlighted; }
        void setHighlighted(bool shouldBeHighlighted);
        // The trash button, or null on rows that cannot be deleted.
        PMSimpleButton* getDeleteButton() { return deleteButton.get(); }

        void paint(juce::Graphics& g) override;
        void resized() override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;

    private:
        void buttonClicked(PMSimpleButton* button) override;
        // Where the list sits in its viewport: it moves when the list scrolls.
        int listPosition() const;

        juce::SharedResourcePointer<BrowserAssets> assets;
        juce::Font font;
        PressTracker tracker{PressTracker::Inside::wholeUnits, PressTracker::MenuClicks::press};
        int positionSnapshot = 0;
        std::unique_ptr<PMSimpleButton> deleteButton;
        PMListItemDelegate* delegate = nullptr;
        juce::String text;
        int rowIndex = 0;
        bool deletable = false;
        bool highlighted = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Item)
    };

    explicit PMList(int listId);
    ~PMList() override;

    // Off by default: a click on the highlighted preset must not load it again. The category list
    // turns it on, so that its highlighted row lists its presets even when none are shown yet.
    void setTakesClicksOnHighlightedRows(bool shouldTake) { clicksOnHighlightedRows = shouldTake; }
    void setDelegate(Delegate* newDelegate) { delegate = newDelegate; }

    void addRow(const juce::String& text, int rowIndex, bool deletable, bool highlighted);
    void clearRows();
    int getNumRows() const { return (int)rows.size(); }
    Item* getRow(int position) const;
    // Highlights exactly the rows with this row index (none for an index no row has).
    void highlightRow(int rowIndex);
    // The row index of the highlighted row, or -1.
    int getHighlightedRow() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void rowClicked(int rowIndex) override;
    void deleteClicked(int rowIndex) override;
    bool takesClicksOnHighlightedRows() const override { return clicksOnHighlightedRows; }

    juce::SharedResourcePointer<BrowserAssets> assets;
    juce::Font font;
    int listId;
    bool clicksOnHighlightedRows = false;
    Delegate* delegate = nullptr;
    std::vector<std::unique_ptr<Item>> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PMList)
};
