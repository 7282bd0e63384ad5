#include "ContinuousControl.h"

void ContinuousControl::enter(MBParameterComponent& control)
{
    if (auto* delegate = control.getDelegate())
        delegate->mouseEntered(&control, control.getParameterIndex());
    control.repaint();
}

void ContinuousControl::exit(MBParameterComponent& control)
{
    if (auto* delegate = control.getDelegate())
        delegate->mouseExited(&control, control.getParameterIndex());
    control.repaint();
}

void ContinuousControl::press(MBParameterComponent& control, const juce::MouseEvent& e)
{
    if (!acceptsPointer(control))
        return;
    lastPosition = e.getPosition();
    if (auto* delegate = control.getDelegate())
    {
        delegate->beginGesture(&control, control.getParameterIndex());
        gestureOpen = true;
    }
}

void ContinuousControl::release(MBParameterComponent& control)
{
    if (!gestureOpen)
        return;
    gestureOpen = false;
    if (auto* delegate = control.getDelegate())
        delegate->endGesture(&control, control.getParameterIndex());
}

void ContinuousControl::doubleClick(MBParameterComponent& control)
{
    auto* delegate = control.getDelegate();
    if (!acceptsPointer(control) || delegate == nullptr)
        return;
    const int index = control.getParameterIndex();
    control.setValueInternal(false, delegate->getDefaultValue(index));
    // A double-click arrives between the second press and its release: the reset then belongs to
    // the gesture that press opened, rather than nesting a second one inside it.
    const bool ownGesture = !gestureOpen;
    if (ownGesture)
        delegate->beginGesture(&control, index);
    delegate->parameterChanged(&control, index, control.getValue());
    if (ownGesture)
        delegate->endGesture(&control, index);
    control.repaint();
}

void ContinuousControl::wheel(MBParameterComponent& control, const juce::MouseEvent& e,
                              const juce::MouseWheelDetails& details)
{
    if (!acceptsPointer(control))
        return;
    const double step = isFine(e) ? fineWheelStep : wheelStep;
    applyDraggedValue(control, (double)control.getValue() + (double)details.deltaY * step);
}

void ContinuousControl::applyDraggedValue(MBParameterComponent& control, double newValue)
{
    control.setValueInternal(false, sanitisedValue(newValue));
    if (auto* delegate = control.getDelegate())
        delegate->parameterChanged(&control, control.getParameterIndex(), control.getValue());
    control.repaint();
}
