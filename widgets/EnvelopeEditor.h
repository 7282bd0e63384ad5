#pragma once

#include "Palette.h"
#include "Plates.h"
#include "WidgetBase.h"

#include <utility>

// An attack-decay-sustain-release envelope drawn over a plate, with its three corner points
// dragged to edit four parameters. It keeps no values of its own: it reads the delegate whenever
// it draws or handles a drag.
class ParvelADSR : public MBParameterComponent, public MBBackgroundElement
{
public:
    // Distances of the envelope's box from the control's edges, and its handles' size.
    static constexpr float sideMargin = 17.0f;
    static constexpr float topMargin = 29.0f;
    static constexpr float bottomMargin = 17.0f;
    static constexpr float handleSize = 14.0f;
    // Attack, decay and release each take at most this share of the width.
    static constexpr float segmentShare = 0.3f;
    static constexpr float lineThickness = 1.1f;
    static constexpr juce::uint32 draggedSegmentColour = 0xff999999;
    // Press zones: the attack zone reaches this far left of the attack curve's middle; the
    // release zone this far right of the release curve's middle; the sustain plateau is grabbed
    // this far inside its ends.
    static constexpr float pointReach = 10.0f;
    static constexpr float plateauInset = 10.0f;
    // The decay point's zone reaches this share into the plateau, the release point's zone
    // starts at the other share.
    static constexpr float decayZoneShare = 0.2f;
    static constexpr float releaseZoneShare = 0.8f;

    enum Target
    {
        none = 0,
        attackPoint = 1,
        decayPoint = 2,
        releasePoint = 3
    };

    struct Values
    {
        float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;
    };

    struct Geometry
    {
        float width = 0.0f, height = 0.0f, unit = 0.0f;
        float a = 0.0f, d = 0.0f, r = 0.0f, s = 0.0f;
        float sustainY = 0.0f, bottomY = 0.0f;
        juce::Point<float> start, peak, decayEnd, releaseStart, end;
    };

    ParvelADSR();

    float getParameterValue(int index) override;
    bool syncFromDelegate(bool notify) override;

    // The plate: the envelope's decoration, in canvas units.
    void drawBackgroundExtras(juce::Graphics& g, juce::Rectangle<float> bounds,
                              juce::Point<float> origin) override;

    void setParameterIndices(int attack, int decay, int sustain, int release);
    void setHandleImages(const juce::Image& inactive, const juce::Image& active);
    void setEnvelopeColour(juce::Colour colour) { envelopeColour = colour; }
    ParvelPlate& getPlate() { return plate; }
    int getHorizontalTarget() const { return horizontalTarget; }
    bool isSustainDrag() const { return sustainDrag; }

    // The four values as the delegate has them, kept to 0..1.
    Values readValues() const;
    Geometry getGeometry(const Values& values) const;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    juce::Array<int> parametersAt(juce::Point<float> position) const override;

private:
    // What a press at x takes hold of: a point that moves sideways, and whether the plateau.
    std::pair<int, bool> targetsAt(float x) const;
    int parameterOf(int target) const;
    int horizontalParameter() const { return parameterOf(horizontalTarget); }
    void beginOrEnd(bool begin);

    ParvelPlate plate;
    juce::Point<float> lastPosition;
    int attackIndex = ParameterIndex::unbound, decayIndex = ParameterIndex::unbound;
    int sustainIndex = ParameterIndex::unbound, releaseIndex = ParameterIndex::unbound;
    int horizontalTarget = none;
    bool sustainDrag = false;
    juce::Image defaultHandleImage, activeHandleImage;
    juce::Colour envelopeColour{Palette::envelope};
    Values lastSeen{-1.0f, -1.0f, -1.0f, -1.0f};
};
