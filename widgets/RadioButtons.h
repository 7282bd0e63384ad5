#pragma once

#include "Buttons.h"
#include "WidgetBase.h"

#include <array>

// What a radio button tells its group (or the tab bar) about the pointer.
class MBRadioButtonDelegate
{
public:
    virtual ~MBRadioButtonDelegate() = default;
    virtual void radioButtonClicked(int id) = 0;
    virtual void radioButtonEntered(int id) = 0;
    virtual void radioButtonExited(int id) = 0;
};

// Mutually exclusive image buttons bound to one parameter.
class MBRadioButtons : public MBParameterComponent, public MBRadioButtonDelegate, public MBBackgroundElement
{
public:
    static constexpr int maxButtons = 10;

    // How a value picks a button and a button gives a value (n buttons, value v, button i):
    enum MappingMode
    {
        // i = round((n - 1) v), v = i / (n - 1): the ends of the range are the first and last button
        roundedSteps = 0,
        // i = round(n v) (at most n - 1), v = i / n
        equalShares = 1,
        // i = trunc((n - 1) v), v = i / (n - 1): the last button only at the very top
        truncatedSteps = 2,
        // i = trunc(n v) (at most n - 1), v = i / (n - 1): each button shows an equal share of the
        // range, as a selector that truncates n v picks it; clicks send what truncatedSteps sends
        truncatedShares = 3
    };

    class RadioButton : public juce::Component, public MBBackgroundElement
    {
    public:
        void setImages(const juce::Image& on, const juce::Image& off, const juce::Image& mouseDown);
        const juce::Image& getOnImage() const { return onImage; }
        const juce::Image& getOffImage() const { return offImage; }
        void setId(int newId) { id = newId; }
        int getId() const { return id; }
        void setSelected(bool isSelected) { selected = isSelected; }
        bool isSelected() const { return selected; }
        bool isHovering() const { return hovering; }
        bool isPressed() const { return tracker.isPressed(); }
        void setDelegate(MBRadioButtonDelegate* newDelegate) { delegate = newDelegate; }
        void setText(const juce::String& newText) { text = newText; }
        void setFont(const juce::Font& newFont) { font = newFont; }
        // Text normal, selected, hover, then fill normal, selected, hover: for buttons without images.
        void setFallbackColours(juce::Colour textNormal, juce::Colour textSelected, juce::Colour textHover,
                                juce::Colour fillNormal, juce::Colour fillSelected, juce::Colour fillHover);
        // Clears the pointer state of a button that is reused.
        void resetState();

        void paint(juce::Graphics& g) override;
        void mouseEnter(const juce::MouseEvent& e) override;
        void mouseExit(const juce::MouseEvent& e) override;
        void mouseDown(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;

    private:
        void paintWithoutImage(juce::Graphics& g);

        juce::Image offImage, onImage, mouseDownImage;
        int id = 0;
        bool selected = false;
        bool hovering = false;
        MBRadioButtonDelegate* delegate = nullptr;
        juce::String text;
        PressTracker tracker{PressTracker::Inside::farEdgesExcluded,
                             PressTracker::MenuClicks::leftToTheWindow};
        juce::Font font;
        juce::Colour textNormal{0}, textSelected{0}, textHover{0};
        juce::Colour fillNormal{0}, fillSelected{0}, fillHover{0};
    };

    struct Entry
    {
        RadioButton button;
        float width = 0.0f;
        float height = 0.0f;
        float spacing = 0.0f;
    };

    MBRadioButtons();

    void setValue(float newValue) override;

    void radioButtonClicked(int id) override;
    void radioButtonEntered(int id) override;
    void radioButtonExited(int id) override;

    // Adds the next button, sized to half its on image, with a caption below it. A group that
    // already holds maxButtons adds nothing and answers false.
    bool addButton(const juce::Image& on, const juce::Image& off, const juce::Image& mouseDown,
                   const juce::String& caption, const LabelStyle& captionStyle);

    // The button a value selects in the current mapping mode; -1 for a group without buttons.
    int indexForValue(float v) const;
    // The value a click on button id sends.
    float valueForIndex(int id) const;

    int getCount() const { return count; }
    RadioButton& getButton(int index);
    Entry& getEntry(int index);
    const Entry& getEntry(int index) const;
    // The selected button, or -1.
    int getSelectedIndex() const;
    void setVertical(bool isVertical) { vertical = isVertical; }
    bool isVertical() const { return vertical; }
    void setMappingMode(int mode) { mappingMode = mode; }
    int getMappingMode() const { return mappingMode; }

    void resized() override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

protected:
    void showSelection(int index);

    bool vertical = false;
    std::array<Entry, maxButtons> entries;
    int count = 0;
    int mappingMode = roundedSteps;
};

// The product's radio group, laid out as a grid: gridGroups buttons per row when vertical,
// gridGroups rows otherwise.
class ParvelRadioButtons : public MBRadioButtons
{
public:
    void setColumnGap(float gap) { columnGap = gap; }
    float getColumnGap() const { return columnGap; }
    void setRowGap(float gap) { rowGap = gap; }
    float getRowGap() const { return rowGap; }
    void setGridGroups(int groups) { gridGroups = groups; }
    int getGridGroups() const { return gridGroups; }

    // Columns and rows of the grid; a grid of zero or fewer groups counts as one group, and there
    // is always at least one column.
    int getColumns() const;
    int getRows() const;

    ParvelCheckbox& getCheckbox() { return checkbox; }

    void resized() override;

private:
    float columnGap = 0.0f;
    float rowGap = 0.0f;
    int gridGroups = 1;
    ParvelCheckbox checkbox;
};
