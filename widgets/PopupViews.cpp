/*
 * Pop-up panels laid over a host component. MBPlateView fills itself and reports clicks to a
 * delegate. MBPopupView uses one as a backdrop over the whole host and another as its rendered
 * background; a click reported by either closes it. show adds the backdrop and then the popup to
 * the host, resized re-renders the background at the current size, and hide removes both and tells
 * popupDelegate. ParvelPopupList ties a popup to a parameter button: a step change swaps the
 * button's images, a click on the button opens the list, and placePopup sizes the note grid and
 * sets the list beside the button.
 */
#include "PopupViews.h"

void MBPlateView::paint(juce::Graphics& g)
{
    g.fillAll(fillColour);
}

void MBPlateView::mouseDown(const juce::MouseEvent&)
{
    // Without a delegate a click does nothing.
    if (delegate != nullptr)
        delegate->plateViewClicked(this);
}

//==============================================================================
MBPopupView::MBPopupView()
{
    // Both plate views report to this popup, and plateViewClicked hides it.
    backdrop.setDelegate(this);
    background.setDelegate(this);
    // The frame's rounded corners must stay see-through: paintBackground fills what it needs.
    background.setFillColour(juce::Colour(0x00000000));
}

void MBPopupView::setFrame(const Scale9Frame& newFrame)
{
    frame = newFrame;
    // framed selects which branch of paintBackground runs.
    framed = true;
}

void MBPopupView::clearFrame()
{
    frame = {};
    framed = false;
}

void MBPopupView::show()
{
    // Without a host, show does nothing.
    if (host == nullptr)
        return;
    if (useBackdrop)
    {
        // The backdrop goes in first, so the popup brought to front afterwards sits above it;
        // false keeps keyboard focus where it is.
        host->addAndMakeVisible(backdrop);
        backdrop.toFront(false);
    }
    host->addAndMakeVisible(this);
    toFront(false);
    // Calling resized directly re-renders the background and fits the backdrop to the host even
    // when the bounds have not changed.
    resized();
    repaint();
}

void MBPopupView::hide()
{
    // The backdrop is taken down first, even when the popup itself has no parent.
    if (auto* parent = backdrop.getParentComponent())
        parent->removeChildComponent(&backdrop);
    auto* parent = getParentComponent();
    // popupDelegate hears only when the popup was really showing, so a second hide reports
    // nothing.
    if (parent == nullptr)
        return;
    parent->removeChildComponent(this);
    if (popupDelegate != nullptr)
        popupDelegate->popupClosed(this);
}

void MBPopupView::paintBackground(juce::Graphics& g, float width, float height)
{
    if (!framed)
    {
        g.setColour(fillColour);
        g.fillRect(juce::Rectangle<float>(width, height));
        return;
    }
    // The canvas starts cleared, so the frame lands on transparency.
    auto filled = frame;
    filled.fillColour = fillColour;
    filled.draw(g, {width, height});
}

void MBPopupView::plateViewClicked(MBPlateView*)
{
    hide();
}

void MBPopupView::resized()
{
    if (host != nullptr)
        backdrop.setBounds(host->getLocalBounds());
    // The background is rendered at the popup's size; paint only draws that result.
    background.render(*this, (float)getWidth(), (float)getHeight());
}

void MBPopupView::paint(juce::Graphics& g)
{
    background.paintRendered(g, getLocalBounds().toFloat());
}

//==============================================================================
ParvelPopupList::ParvelPopupList()
{
    // The list receives both the step changes and the clicks on the value button.
    parameterButton.setStepDelegate(this);
    parameterButton.getValueButton().setDelegate(this);
    addAndMakeVisible(content);
}

void ParvelPopupList::setStepImages(int step, const juce::Image& off, const juce::Image& on,
                                    const juce::Image& mouseDown, const juce::String& caption)
{
    // Steps outside 0..stepCount−1 are ignored.
    if (!juce::isPositiveAndBelow(step, stepCount))
        return;
    offImages[(size_t)step] = off;
    onImages[(size_t)step] = on;
    mouseDownImages[(size_t)step] = mouseDown;
    captions[(size_t)step] = caption;
}

const juce::Image& ParvelPopupList::getStepOffImage(int step) const
{
    return offImages[(size_t)juce::jlimit(0, stepCount - 1, step)];
}

void ParvelPopupList::setArrowImage(const juce::Image& image)
{
    arrowImage = image;
    mirroredArrowImage = {};
    if (image.isNull())
        return;
    // For a pop-up opening to the left of its button.
    mirroredArrowImage =
        juce::Image(juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g(mirroredArrowImage);
    g.drawImageTransformed(image,
                           juce::AffineTransform(-1.0f, 0.0f, (float)image.getWidth(), 0.0f, 1.0f, 0.0f));
}

void ParvelPopupList::parameterStepChanged(ParameterButton*, int step)
{
    // Out-of-range steps show the nearest end step.
    step = juce::jlimit(0, stepCount - 1, step);
    auto& button = parameterButton.getValueButton();
    const auto& off = offImages[(size_t)step];
    button.setDefaultImage(off);
    const auto size = displaySizeOf(off);
    button.setImageDrawSize(size.x, size.y);
    button.setMouseDownImage(mouseDownImages[(size_t)step]);
    button.setHasMouseDownImage(true);
    button.repaint();
}

void ParvelPopupList::buttonClicked(MBButton*)
{
    // A disabled list ignores clicks.
    if (isEnabled())
        show();
}

void ParvelPopupList::paint(juce::Graphics& g)
{
    MBPopupView::paint(g);
    const auto& arrow = arrowOnRight ? mirroredArrowImage : arrowImage;
    if (arrow.isNull())
        return;
    // On the right, the arrow's right edge meets the popup's right edge.
    const float x = arrowOnRight ? (float)getWidth() - displaySizeOf(arrow).x : 0.0f;
    g.setOpacity(1.0f);
    g.drawImageTransformed(arrow, juce::AffineTransform::scale(imageToUnits).translated(x, arrowTop));
}

//==============================================================================
namespace
{
// The note grid's place inside the pop-up, and the frame around it.
constexpr int contentLeft = 15;
constexpr int contentTop = 13;
constexpr float framePadding = 30.0f;
constexpr float framePaddingBelow = 20.0f;
// Where the pop-up sits against its value button: just right of it, or ending just inside its
// left edge, and a little above its top.
constexpr float besideButton = 23.0f;
constexpr float overlapWhenLeft = 1.0f;
constexpr float aboveButton = 8.0f;
} // namespace

void placePopup(ParvelPopupList& list)
{
    auto& group = list.getContent();
    const int columns = group.getColumns();
    const int rows = group.getRows();
    const auto& first = group.getEntry(0);
    const float bw = group.getCount() > 0 ? first.width : 0.0f;
    const float bh = group.getCount() > 0 ? first.height : 0.0f;

    // Four 30-px columns with a 5-px gap give 4 × 35 − 5 = 135 px.
    const float contentWidth =
        juce::jmax(0.0f, (bw + group.getColumnGap()) * (float)columns - group.getColumnGap());
    // Unlike the width, the height keeps the gap after the last row.
    const float contentHeight = juce::jmax(0.0f, (bh + group.getRowGap()) * (float)rows);
    group.setBounds(contentLeft, contentTop, (int)contentWidth, (int)contentHeight);

    const int width = (int)(contentWidth + framePadding);
    const int height = (int)((bh + group.getRowGap()) * (float)rows + framePaddingBelow);
    const auto buttonPosition = list.getParameterButton().getPosition().toFloat();
    // Opening left puts the popup's right edge 1 px past the button's x: button x 200 and width
    // 165 give x 36. Opening right starts it 23 px past the button's x.
    const float x = list.isArrowOnRight() ? buttonPosition.x + overlapWhenLeft - (float)width
                                          : buttonPosition.x + besideButton;
    // The popup's top sits 8 px above the button's.
    list.setBounds((int)x, (int)(buttonPosition.y - aboveButton), width, juce::jmax(0, height));
}
