#include "ContinuousControl.h"

// Neither knobs nor faders draw a hover state: entering and leaving are only reported.
void ContinuousControl::mouseEnter(const juce::MouseEvent&)
{
    reportHover(true);
}

void ContinuousControl::mouseExit(const juce::MouseEvent&)
{
    reportHover(false);
}

void ContinuousControl::mouseDown(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    if (!acceptsPointer())
        return;
    lastPosition = e.getPosition();
    if (delegate != nullptr)
    {
        delegate->beginGesture(this, getParameterIndex());
        gestureOpen = true;
    }
}

void ContinuousControl::mouseUp(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    if (!gestureOpen)
        return;
    gestureOpen = false;
    if (delegate != nullptr)
        delegate->endGesture(this, getParameterIndex());
}

void ContinuousControl::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    if (!acceptsPointer() || delegate == nullptr)
        return;
    const int index = getParameterIndex();
    setValueInternal(false, delegate->getDefaultValue(index));
    // A double-click arrives between the second press and its release: the reset then belongs to
    // the gesture that press opened, rather than nesting a second one inside it.
    const bool ownGesture = !gestureOpen;
    if (ownGesture)
        delegate->beginGesture(this, index);
    delegate->parameterChanged(this, index, getValue());
    if (ownGesture)
        delegate->endGesture(this, index);
    repaint();
}

void ContinuousControl::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!acceptsPointer())
        return;
    const double step = isFine(e) ? fineWheelStep : wheelStep;
    applyDraggedValue((double)getValue() + (double)wheel.deltaY * step);
}

void ContinuousControl::applyDraggedValue(double newValue)
{
    setValueInternal(false, sanitisedValue(newValue));
    if (delegate != nullptr)
        delegate->parameterChanged(this, getParameterIndex(), getValue());
    repaint();
}
