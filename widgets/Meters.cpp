/*
 * Drives LED ladders from levels in decibels. followPeak turns each peak magnitude into a level
 * that rises at once and falls slowly, setLevel stores it, and paint asks ledColourAt for every
 * LED, comparing the level with that LED's square-root threshold. The static helpers hold no
 * state, so the lit count can be worked out for any level before deciding whether to repaint.
 * ParvelMeters splits its width between two ladders.
 */
#include "Meters.h"

#include "Palette.h"

#include <cmath>

namespace
{
// In LedColour order, so an unlit LED (index 3) takes the window colour.
constexpr juce::uint32 fallbackColours[] = {0xff55dd55, 0xffaaee55, 0xffff5555, Palette::window};
// The square-root law: threshold = span · sqrt(i / n) + floor.
constexpr float thresholdSpan = 105.0f;
// LED 0 sits at −100 dB; with 20 LEDs, LED 19 sits at 105·sqrt(0.95) − 100 ≈ +2.3 dB.
constexpr float thresholdFloor = -100.0f;
// The gap between the two channels' columns.
constexpr float channelGap = 1.0f;
} // namespace

MBMeters::MBMeters()
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks(false, false);
}

void MBMeters::setImages(const juce::Image& greenImage, const juce::Image& yellowImage,
                         const juce::Image& redImage, const juce::Image& offImage)
{
    images = {greenImage, yellowImage, redImage, offImage};
}

void MBMeters::paintLedWithoutImage(juce::Graphics& g, int colourIndex, juce::Rectangle<float> area)
{
    // Clamping keeps any colour index inside the four-entry table.
    g.setColour(juce::Colour(fallbackColours[juce::jlimit(0, 3, colourIndex)]));
    g.fillEllipse(area);
}

float MBMeters::threshold(int index, int count)
{
    // A count below 1 would divide by zero.
    if (count < 1)
        return thresholdFloor;
    return thresholdSpan * std::sqrt((float)index / (float)count) + thresholdFloor;
}

int MBMeters::ledColourAt(int index, int count, float atLevel)
{
    const float t = threshold(index, count);
    // Written so that a level that is not a number lights nothing.
    if (!(t < atLevel - lightingMargin && atLevel > lowestLitLevel))
        return off;
    // With 20 LEDs, LED 10's threshold is about −25.8 dB: it lights above −23.8 dB and is green,
    // because −25.8 is not above −13.
    if (t > redAbove)
        return red;
    if (t > yellowAbove)
        return yellow;
    return green;
}

float MBMeters::followPeak(float previousLevel, float peak)
{
    // A peak of 0.5 reads 20·log10(0.5) ≈ −6.0 dB; peaks of 1e-5 (−100 dB) or less read as
    // silence.
    const float reading = peak <= silentPeak ? silentLevel : 20.0f * std::log10(peak);
    // A level that is not a number starts again from the reading.
    if (std::isnan(previousLevel))
        return reading;
    // A level of −3 dB followed by a −20 dB reading becomes −4 dB.
    return juce::jmax(reading, previousLevel - fallPerUpdate);
}

int MBMeters::litCountAt(float atLevel) const
{
    int lit = 0;
    for (int i = 0; i < ledCount; ++i)
        lit += ledColourAt(i, ledCount, atLevel) != off ? 1 : 0;
    return lit;
}

void MBMeters::setLevel(float newLevel)
{
    // The counts must be compared before level is overwritten. Equal counts give the same picture,
    // because an LED's colour depends only on its own threshold.
    const bool changesPicture = litCountAt(newLevel) != litCountAt(level);
    level = newLevel;
    if (changesPicture)
        repaint();
}

juce::Point<float> MBMeters::getLedPosition(int index) const
{
    const float extent = (float)(horizontal ? getWidth() : getHeight());
    // A single LED has no spacing to divide into.
    const float spacing = ledCount > 1 ? (extent - ledSize) / (float)(ledCount - 1) : 0.0f;
    if (horizontal)
        return {(float)index * spacing, 0.0f};
    // Vertical ladders count upward: LED 0 sits at the bottom.
    return {0.0f, (float)getHeight() - (float)index * spacing - ledSize};
}

void MBMeters::paint(juce::Graphics& g)
{
    if (ledCount < 1)
        return;
    // The green image alone decides between bitmap and vector drawing.
    const bool withImages = images[green].isValid();
    g.setOpacity(1.0f);
    for (int i = 0; i < ledCount; ++i)
    {
        const int colour = ledColourAt(i, ledCount, level);
        const auto area = juce::Rectangle<float>(ledSize, ledSize).withPosition(getLedPosition(i));
        if (!withImages)
        {
            paintLedWithoutImage(g, colour, area);
            continue;
        }
        const auto& image = images[(size_t)colour];
        if (image.isNull() || area.isEmpty())
            continue;
        g.drawImage(image, area);
    }
}

//==============================================================================
ParvelMeters::ParvelMeters()
{
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(left);
    addAndMakeVisible(right);
}

void ParvelMeters::resized()
{
    const float w = (float)getWidth();
    // Width 21 gives columns (int)(10.5 − 1) = 9 px wide, the right one starting at (int)11.5 =
    // 11.
    const int columnWidth = juce::jmax(0, (int)(w / 2 - channelGap));
    left.setBounds(0, 0, columnWidth, getHeight());
    right.setBounds((int)(channelGap + w / 2), 0, columnWidth, getHeight());
}
