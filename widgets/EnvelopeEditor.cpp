/*
 * Edits four envelope parameters that only the delegate holds. Every paint, drag and hit test
 * reads them afresh through readValues and turns them into a Geometry of pixel positions. A press
 * chooses its targets from the horizontal position alone and opens a gesture for each parameter it
 * will move. Each drag step converts pointer motion into value changes scaled by that geometry,
 * and the release closes the same gestures and clears the targets. syncFromDelegate compares the
 * values against the last ones seen to decide on a repaint.
 */
#include "EnvelopeEditor.h"

#include "ContinuousControl.h"

#include <tuple>

ParvelADSR::ParvelADSR()
{
    // The single parameterIndex is marked as several, because the four indices are kept separately
    // and set through setParameterIndices.
    parameterIndex = ParameterIndex::several;
}

void ParvelADSR::setParameterIndices(int attack, int decay, int sustain, int release)
{
    attackIndex = attack;
    decayIndex = decay;
    sustainIndex = sustain;
    releaseIndex = release;
}

void ParvelADSR::setHandleImages(const juce::Image& inactive, const juce::Image& active)
{
    defaultHandleImage = inactive;
    activeHandleImage = active;
}

float ParvelADSR::getParameterValue(int index)
{
    // Without a delegate every parameter reads as 0.
    return delegate != nullptr ? delegate->getValue(index) : 0.0f;
}

ParvelADSR::Values ParvelADSR::readValues() const
{
    if (delegate == nullptr)
        return {};
    return {sanitisedValue(delegate->getValue(attackIndex)), sanitisedValue(delegate->getValue(decayIndex)),
            sanitisedValue(delegate->getValue(sustainIndex)),
            sanitisedValue(delegate->getValue(releaseIndex))};
}

bool ParvelADSR::syncFromDelegate(bool)
{
    // The notify flag is not used. Because lastSeen starts at -1, unlike any value kept to 0..1,
    // the first call always reports a change and repaints.
    const auto now = readValues();
    const bool changed = now.attack != lastSeen.attack || now.decay != lastSeen.decay ||
                         now.sustain != lastSeen.sustain || now.release != lastSeen.release;
    if (changed)
        repaint();
    lastSeen = now;
    return changed;
}

ParvelADSR::Geometry ParvelADSR::getGeometry(const Values& v) const
{
    // Example for a 200 by 100 control with attack 0.5, decay 0.2, sustain 0.75 and release 1:
    // width 166, height 54, unit 49.8, a 24.9, d 9.96, r 49.8, s 81.34, sustainY 42.5 and bottomY
    // 83.
    Geometry geometry;
    const float w = (float)getWidth(), h = (float)getHeight();
    geometry.width = w - 2 * sideMargin;
    geometry.height = h - topMargin - bottomMargin;
    geometry.unit = segmentShare * geometry.width;
    geometry.a = v.attack * geometry.unit;
    geometry.d = v.decay * geometry.unit;
    geometry.r = v.release * geometry.unit;
    // The plateau takes whatever width is left; since each of the other segments is at most 0.3 of
    // the width, it keeps at least a tenth.
    geometry.s = geometry.width - geometry.a - geometry.d - geometry.r;
    // Sustain 1 puts the plateau at topMargin, level with the peak, which always sits at the top.
    geometry.sustainY = topMargin + (1.0f - v.sustain) * geometry.height;
    geometry.bottomY = h - bottomMargin;
    geometry.start = {sideMargin, geometry.bottomY};
    geometry.peak = {sideMargin + geometry.a, topMargin};
    geometry.decayEnd = {sideMargin + geometry.a + geometry.d, geometry.sustainY};
    geometry.releaseStart = {sideMargin + geometry.width - geometry.r, geometry.sustainY};
    geometry.end = {sideMargin + geometry.width, geometry.bottomY};
    return geometry;
}

namespace
{
// The curves leave their start slowly and arrive steeply: the control point is a quarter of the
// way across and three quarters of the way up or down.
juce::Point<float> curveControl(juce::Point<float> from, juce::Point<float> to)
{
    // From (0,100) to (40,0), the control point is (10,25).
    return {from.x + 0.25f * (to.x - from.x), from.y + 0.75f * (to.y - from.y)};
}

juce::Path curve(juce::Point<float> from, juce::Point<float> to)
{
    juce::Path path;
    path.startNewSubPath(from);
    path.quadraticTo(curveControl(from, to), to);
    return path;
}

juce::Path line(juce::Point<float> from, juce::Point<float> to)
{
    juce::Path path;
    path.startNewSubPath(from);
    path.lineTo(to);
    return path;
}
} // namespace

void ParvelADSR::paint(juce::Graphics& g)
{
    const auto geometry = getGeometry(readValues());
    const juce::PathStrokeType stroke(lineThickness, juce::PathStrokeType::curved);

    juce::Path envelope;
    envelope.startNewSubPath(geometry.start);
    // The whole outline is one path: curved attack, straight decay and plateau, curved release.
    envelope.quadraticTo(curveControl(geometry.start, geometry.peak), geometry.peak);
    envelope.lineTo(geometry.decayEnd);
    envelope.lineTo(geometry.releaseStart);
    envelope.quadraticTo(curveControl(geometry.releaseStart, geometry.end), geometry.end);
    // The alpha is forced to full, whatever alpha the set colour carried.
    g.setColour(envelopeColour.withAlpha((juce::uint8)0xff));
    g.strokePath(envelope, stroke);

    // The segments being dragged are stroked again over the outline in the highlight colour.
    g.setColour(juce::Colour(draggedSegmentColour));
    if (horizontalTarget == attackPoint)
        g.strokePath(curve(geometry.start, geometry.peak), stroke);
    if (horizontalTarget == decayPoint)
        g.strokePath(line(geometry.peak, geometry.decayEnd), stroke);
    if (sustainDrag)
        g.strokePath(line(geometry.decayEnd, geometry.releaseStart), stroke);
    if (horizontalTarget == releasePoint)
        g.strokePath(curve(geometry.releaseStart, geometry.end), stroke);

    // Only three handles exist; the plateau has none, and a plateau drag shows only as its
    // highlighted line.
    const std::pair<juce::Point<float>, int> handles[] = {
        {geometry.peak, attackPoint}, {geometry.decayEnd, decayPoint}, {geometry.releaseStart, releasePoint}};
    g.setOpacity(1.0f);
    for (const auto& [centre, target] : handles)
    {
        const auto& image = horizontalTarget == target ? activeHandleImage : defaultHandleImage;
        // A missing handle image skips that handle and leaves the others.
        if (image.isNull())
            continue;
        g.drawImage(image, juce::Rectangle<float>(handleSize, handleSize).withCentre(centre));
    }
}

void ParvelADSR::drawBackgroundExtras(juce::Graphics& g, juce::Rectangle<float> bounds,
                                      juce::Point<float> origin)
{
    // The plate is not a child: it is drawn only here, at the envelope's place in the canvas.
    plate.drawPlate(g, bounds.withPosition(origin));
}

int ParvelADSR::parameterOf(int target) const
{
    // Sustain is never a horizontal target, and none or any other value yields unbound.
    switch (target)
    {
    case attackPoint:
        return attackIndex;
    case decayPoint:
        return decayIndex;
    case releasePoint:
        return releaseIndex;
    default:
        return ParameterIndex::unbound;
    }
}

std::pair<int, bool> ParvelADSR::targetsAt(float x) const
{
    // Points are picked by the horizontal position alone; later zones win where they overlap.
    const auto geo = getGeometry(readValues());
    const float decayEndX = sideMargin + geo.a + geo.d;
    int target = none;
    // With the example geometry, attack spans x from 19.45 to 46.88, decay from 46.88 to 68.13,
    // release from 116.93 to 168.1, and the plateau from 61.86 to 123.2; a press at x 65 takes the
    // decay point and the plateau together.
    if (x < sideMargin + geo.a + geo.d / 2 && x > sideMargin + geo.a / 2 - pointReach)
        target = attackPoint;
    if (x > sideMargin + geo.a + geo.d / 2 && x < decayEndX + decayZoneShare * geo.s)
        target = decayPoint;
    if (x > decayEndX + releaseZoneShare * geo.s && x < sideMargin + geo.width - geo.r / 2 + pointReach)
        target = releasePoint;
    // The plateau flag is worked out apart from the point, so one press can move a point and the
    // sustain at once.
    return {target, x > decayEndX + plateauInset && x < decayEndX + geo.s - plateauInset};
}

juce::Array<int> ParvelADSR::parametersAt(juce::Point<float> position) const
{
    juce::Array<int> indices;
    const auto [target, plateau] = targetsAt(position.x);
    // Only bound indices, 0 or above, are added; no target gives none.
    if (parameterOf(target) >= 0)
        indices.add(parameterOf(target));
    if (plateau && sustainIndex >= 0)
        indices.add(sustainIndex);
    // Between the zones the menu is about the whole envelope.
    if (indices.isEmpty())
        for (const int index : {attackIndex, decayIndex, sustainIndex, releaseIndex})
            if (index >= 0)
                indices.add(index);
    return indices;
}

void ParvelADSR::beginOrEnd(bool begin)
{
    // Without a delegate, no gestures are opened or closed.
    if (delegate == nullptr)
        return;
    const auto report = [this, begin](int index)
    {
        if (begin)
            delegate->beginGesture(this, index);
        else
            delegate->endGesture(this, index);
    };
    // The horizontal parameter and then the sustain are reported in the same order on begin and on
    // end, so each closing matches an opening.
    if (horizontalTarget != none)
        report(horizontalParameter());
    if (sustainDrag)
        report(sustainIndex);
}

void ParvelADSR::mouseDown(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    lastPosition = e.getPosition().toFloat();
    // Press zones ignore y: a press anywhere in a column takes the same targets.
    std::tie(horizontalTarget, sustainDrag) = targetsAt(e.position.x);

    // A press that takes nothing reports no gesture, but it still repaints.
    beginOrEnd(true);
    repaint();
}

void ParvelADSR::mouseDrag(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    const auto geo = getGeometry(readValues());
    float dx = 0.0f, dy = 0.0f;
    // An envelope without width or height has no distance to move across.
    if (geo.unit > 0.0f)
        dx = (e.position.x - lastPosition.x) / geo.unit;
    if (geo.height > 0.0f)
        dy = (e.position.y - lastPosition.y) / geo.height;
    if (ContinuousControl::isFine(e))
    {
        dx *= ContinuousControl::fineDragFactor;
        dy *= ContinuousControl::fineDragFactor;
    }
    // lastPosition moves on each step, so every step applies only its own motion.
    lastPosition = e.position;

    if (delegate != nullptr)
    {
        const int horizontal = horizontalParameter();
        if (horizontal != ParameterIndex::unbound)
        {
            // Dragging the release point right shortens the release.
            const float change = horizontalTarget == releasePoint ? -dx : dx;
            // The stored value is kept to range before the change is added, and the sum is kept to
            // range again.
            delegate->parameterChanged(
                this, horizontal,
                sanitisedValue((double)sanitisedValue(delegate->getValue(horizontal)) + change));
        }
        // The decay and release points sit at the sustain level, so their vertical motion changes
        // the sustain; dy is subtracted, so dragging up raises it.
        if (horizontalTarget == decayPoint || horizontalTarget == releasePoint || sustainDrag)
            delegate->parameterChanged(
                this, sustainIndex,
                sanitisedValue((double)sanitisedValue(delegate->getValue(sustainIndex)) - dy));
    }
    repaint();
}

void ParvelADSR::mouseUp(const juce::MouseEvent& e)
{
    if (isMenuClick(e))
        return;
    // The gestures are closed before the targets are cleared, because beginOrEnd reads those
    // targets to know what to close.
    beginOrEnd(false);
    horizontalTarget = none;
    sustainDrag = false;
    repaint();
}
