#pragma once

#include "WidgetBase.h"

#include <array>

// A ladder of LEDs showing a level in decibels. LED i of n lights above 105·sqrt(i/n) − 100 dB, so
// the ladder spends most of its LEDs near the top of the range.
class MBMeters : public juce::Component, public MBBackgroundElement
{
public:
    enum LedColour
    {
        green = 0,
        yellow = 1,
        red = 2,
        off = 3
    };

    static constexpr float silentLevel = -100.0f;
    // Below this nothing lights, although the lowest threshold is -100 dB.
    static constexpr float lowestLitLevel = -99.9f;
    // An LED lights once the level is this far above its threshold.
    static constexpr float lightingMargin = 2.0f;
    static constexpr float redAbove = -3.0f;
    static constexpr float yellowAbove = -13.0f;
    // Peaks at or below this read as silence.
    static constexpr float silentPeak = 0.00001f;
    // How far a level falls per update when the peak is lower.
    static constexpr float fallPerUpdate = 1.0f;

    MBMeters();

    virtual void paintLedWithoutImage(juce::Graphics& g, int colourIndex, juce::Rectangle<float> area);

    // The threshold of LED index among count, in dB.
    static float threshold(int index, int count);
    // The image index LED index shows at a level: green, yellow, red, or off when unlit.
    static int ledColourAt(int index, int count, float level);
    // The level after one update with the peak magnitude of the last interval: rises at once,
    // falls by fallPerUpdate.
    static float followPeak(float previousLevel, float peak);

    void setImages(const juce::Image& greenImage, const juce::Image& yellowImage, const juce::Image& redImage,
                   const juce::Image& offImage);
    void setLedSize(float size) { ledSize = size; }
    float getLedSize() const { return ledSize; }
    void setHorizontal(bool isHorizontal) { horizontal = isHorizontal; }
    void setLedCount(int count) { ledCount = count; }
    int getLedCount() const { return ledCount; }
    // Repaints only when an LED lights or goes out: a falling level mostly changes nothing visible.
    void setLevel(float newLevel);
    float getLevel() const { return level; }
    // How many LEDs are lit; the picture depends on nothing else.
    int getLitCount() const { return litCountAt(level); }

    // Top-left corner of LED index.
    juce::Point<float> getLedPosition(int index) const;

    void paint(juce::Graphics& g) override;

private:
    int litCountAt(float atLevel) const;

    std::array<juce::Image, 4> images;
    float ledSize = 0.0f;
    bool horizontal = false;
    int ledCount = 0;
    float level = silentLevel;
};

// The output meter: the left and right channels side by side.
class ParvelMeters : public juce::Component
{
public:
    ParvelMeters();

    MBMeters& getLeft() { return left; }
    MBMeters& getRight() { return right; }

    void resized() override;

private:
    MBMeters left, right;
};
