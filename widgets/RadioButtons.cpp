/*
 * Implements a row, column or grid of up to maxButtons mutually exclusive buttons bound to one
 * parameter. Each RadioButton tracks its own hover and press, and on a release inside while
 * unselected it reports its id to the group through MBRadioButtonDelegate. The group then selects
 * that button, turns the id into a value by the mapping mode, and sends the value to its delegate
 * as one begin, change and end gesture. setValue runs the other way, from value to index to
 * selection. ParvelRadioButtons keeps the same entries but lays them out as rows of getColumns
 * buttons.
 */
#include "RadioButtons.h"

#include <cmath>

void MBRadioButtons::RadioButton::setImages(const juce::Image& on, const juce::Image& off,
                                            const juce::Image& mouseDown)
{
    onImage = on;
    offImage = off;
    mouseDownImage = mouseDown;
}

void MBRadioButtons::RadioButton::setFallbackColours(juce::Colour newTextNormal, juce::Colour newTextSelected,
                                                     juce::Colour newTextHover, juce::Colour newFillNormal,
                                                     juce::Colour newFillSelected, juce::Colour newFillHover)
{
    textNormal = newTextNormal;
    textSelected = newTextSelected;
    textHover = newTextHover;
    fillNormal = newFillNormal;
    fillSelected = newFillSelected;
    fillHover = newFillHover;
}

void MBRadioButtons::RadioButton::resetState()
{
    selected = hovering = false;
    tracker.cancel();
}

void MBRadioButtons::RadioButton::paintWithoutImage(juce::Graphics& g)
{
    g.setColour(selected ? fillSelected : (hovering ? fillHover : fillNormal));
    g.fillRect(getLocalBounds());

    auto caption = text;
    // Buttons without a text of their own are lettered A to Z by their id.
    constexpr int letters = 26;
    // Lettering follows the id, so id 0 shows "A" and id 2 shows "C"; negative ids and ids of 26
    // or more get no caption.
    if (caption.isEmpty() && juce::isPositiveAndBelow(id, letters))
        caption = juce::String::charToString((juce::juce_wchar)('A' + id));
    g.setColour(selected ? textSelected : (hovering ? textHover : textNormal));
    g.setFont(font);
    g.drawText(caption, getLocalBounds(), juce::Justification::centred, true);
}

void MBRadioButtons::RadioButton::paint(juce::Graphics& g)
{
    if (offImage.isNull())
    {
        paintWithoutImage(g);
        return;
    }
    // A selected button shows its on image. A pressed, unselected one shows its mouse-down image,
    // or the on image when it has none. Hovering has no image of its own.
    const juce::Image* image = &offImage;
    if (selected)
        image = &onImage;
    else if (isPressed())
        image = mouseDownImage.isValid() ? &mouseDownImage : &onImage;
    // A state whose image is missing, for instance a selected button without an on image, draws
    // nothing rather than falling back to the off image.
    if (image->isNull() || getWidth() <= 0 || getHeight() <= 0)
        return;
    g.setOpacity(1.0f);
    g.drawImage(*image, getLocalBounds().toFloat());
}

void MBRadioButtons::RadioButton::mouseEnter(const juce::MouseEvent&)
{
    hovering = true;
    if (delegate != nullptr)
        delegate->radioButtonEntered(id);
    repaint();
}

void MBRadioButtons::RadioButton::mouseExit(const juce::MouseEvent&)
{
    hovering = false;
    if (delegate != nullptr)
        delegate->radioButtonExited(id);
    repaint();
}

void MBRadioButtons::RadioButton::mouseDown(const juce::MouseEvent& e)
{
    if (tracker.press(e))
        repaint();
}

void MBRadioButtons::RadioButton::mouseUp(const juce::MouseEvent& e)
{
    const auto release = tracker.release(*this, e);
    if (!release)
        return;
    // A click on the already selected button sends nothing, and a release outside the button only
    // ends the press.
    if (release->inside && !selected && delegate != nullptr)
        delegate->radioButtonClicked(id);
    repaint();
}

//==============================================================================
MBRadioButtons::MBRadioButtons()
{
    // Every slot is numbered and wired up front, so addButton only has to fill in images and
    // sizes.
    for (int i = 0; i < maxButtons; ++i)
    {
        auto& button = entries[(size_t)i].button;
        button.setId(i);
        button.setDelegate(this);
    }
}

MBRadioButtons::RadioButton& MBRadioButtons::getButton(int index)
{
    return getEntry(index).button;
}

MBRadioButtons::Entry& MBRadioButtons::getEntry(int index)
{
    // Out-of-range indices are clamped rather than rejected: -1 gives entry 0 and 12 gives entry
    // 9.
    return entries[(size_t)juce::jlimit(0, maxButtons - 1, index)];
}

const MBRadioButtons::Entry& MBRadioButtons::getEntry(int index) const
{
    return entries[(size_t)juce::jlimit(0, maxButtons - 1, index)];
}

int MBRadioButtons::indexForValue(float v) const
{
    if (count <= 0)
        return -1;
    const double n = count;
    switch (mappingMode)
    {
    case equalShares:
        // With 4 buttons and v = 0.6, equalShares gives round(2.4) = 2, truncatedSteps gives
        // trunc(1.8) = 1, truncatedShares gives trunc(2.4) = 2 and roundedSteps gives round(1.8) =
        // 2. At v = 1, equalShares gives round(4) = 4, which the jmin holds to 3.
        return juce::jmin((int)std::round(v * n), count - 1);
    case truncatedSteps:
        return (int)((n - 1) * v);
    case truncatedShares:
        return juce::jmin((int)(n * v), count - 1);
    // The default covers roundedSteps and any mode number that is not one of the other three.
    default:
        return (int)std::round((n - 1) * v);
    }
}

float MBRadioButtons::valueForIndex(int id) const
{
    // With 4 buttons in equalShares, button 3 sends 0.75, so no click reaches 1. In the other
    // modes it sends 3 / 3 = 1.
    if (mappingMode == equalShares)
        return count > 0 ? sanitisedValue((double)id / count) : 0.0f;
    // A group of a single button has no steps to divide into: it stands for 0.
    return count > 1 ? sanitisedValue((double)id / (count - 1)) : 0.0f;
}

void MBRadioButtons::showSelection(int index)
{
    // Only buttons below count are touched, and an index of -1 leaves them all unselected.
    for (int i = 0; i < count; ++i)
    {
        auto& button = entries[(size_t)i].button;
        button.setSelected(i == index);
        button.repaint();
    }
}

int MBRadioButtons::getSelectedIndex() const
{
    for (int i = 0; i < count; ++i)
        if (entries[(size_t)i].button.isSelected())
            return i;
    return -1;
}

void MBRadioButtons::setValue(float newValue)
{
    value = sanitisedValue(newValue);
    showSelection(indexForValue(value));
}

void MBRadioButtons::radioButtonClicked(int id)
{
    // Ids outside the current buttons are dropped, so a spare slot can never move the parameter.
    if (!juce::isPositiveAndBelow(id, count))
        return;
    showSelection(id);
    value = valueForIndex(id);
    if (delegate != nullptr)
    {
        // The change is wrapped in its own begin and end gesture, so the delegate sees each click
        // as one complete edit.
        delegate->beginGesture(this, parameterIndex);
        delegate->parameterChanged(this, parameterIndex, value);
        delegate->endGesture(this, parameterIndex);
    }
}

void MBRadioButtons::radioButtonEntered(int) {}

void MBRadioButtons::radioButtonExited(int) {}

bool MBRadioButtons::addButton(const juce::Image& on, const juce::Image& off, const juce::Image& mouseDown,
                               const juce::String& caption, const LabelStyle& captionStyle)
{
    if (count >= maxButtons)
        return false;
    const int i = count;
    auto& entry = entries[(size_t)i];
    // Spacing is reset so a reused slot does not keep a gap from an earlier layout.
    const auto size = displaySizeOf(on);
    entry.width = size.x;
    entry.height = size.y;
    entry.spacing = 0.0f;

    auto& button = entry.button;
    button.setId(i);
    button.setDelegate(this);
    // Clears selection, hover and press left over from a previous use of this slot.
    button.resetState();
    button.setImages(on, off, mouseDown);
    button.setBackgroundImageAndLabel({}, caption, captionStyle);
    addAndMakeVisible(button);
    count = i + 1;

    // The selection always reflects the stored value, so a group whose parameter already equals
    // it (0 to begin with) still shows its button.
    showSelection(indexForValue(value));
    resized();
    return true;
}

void MBRadioButtons::resized()
{
    float position = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        auto& entry = entries[(size_t)i];
        if (vertical)
        {
            // In a column each button's bounds include its spacing below it, while in a row the
            // spacing is only a gap between buttons. For example, heights of 20 with spacing 4
            // place buttons at y 0, 24 and 48, each 24 tall.
            entry.button.setBounds(0, (int)position, (int)entry.width, (int)(entry.height + entry.spacing));
            position += entry.height + entry.spacing;
        }
        else
        {
            entry.button.setBounds((int)position, 0, (int)entry.width, (int)entry.height);
            position += entry.width + entry.spacing;
        }
    }
}

// The group draws nothing of its own: its buttons show their hover states.
void MBRadioButtons::mouseEnter(const juce::MouseEvent&)
{
    reportHover(true);
}

void MBRadioButtons::mouseExit(const juce::MouseEvent&)
{
    reportHover(false);
}

//==============================================================================
int ParvelRadioButtons::getColumns() const
{
    const int groups = juce::jmax(1, gridGroups);
    // For a row layout, 6 buttons in 2 groups give 3 columns. 1 button in 2 groups gives 0, which
    // is raised to 1.
    return juce::jmax(1, vertical ? groups : count / groups);
}

int ParvelRadioButtons::getRows() const
{
    const int groups = juce::jmax(1, gridGroups);
    // For a column layout, 6 buttons in 2 groups give 3 rows; for a row layout the rows are the
    // groups.
    return vertical ? count / groups : groups;
}

void ParvelRadioButtons::resized()
{
    const int columns = getColumns();
    float x = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        auto& entry = entries[(size_t)i];
        const int row = i / columns;
        if (i % columns == 0)
            x = 0.0f;
        // The row's y uses this entry's own height, so a height of 30 with a rowGap of 4 puts row
        // 2 at y 68. x restarts at 0 at each row's first button.
        const float y = (entry.height + rowGap) * (float)row;
        entry.button.setBounds((int)x, (int)y, (int)entry.width, (int)entry.height);
        x += entry.width + columnGap;
    }
}
