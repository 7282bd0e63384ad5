#include "ParvelEditor.h"

#include "ValueReadouts.h"

#include <cmath>

namespace
{
namespace Assets
{
constexpr const char* monoFont = "fonts/overpass-mono-semibold.ttf";
constexpr const char* presetCornerCompact = "preset_bg_upper-right.png";
constexpr const char* presetCornerFull = "preset_bg_lower-right.png";
constexpr const char* presetArrows[] = {"btn_presets_left_default.png",    "btn_presets_left_mousedown.png",
                                        "btn_presets_left_disabled.png",   "btn_presets_right_default.png",
                                        "btn_presets_right_mousedown.png", "btn_presets_right_disabled.png"};
} // namespace Assets

constexpr juce::uint32 canvasFillColour = 0x7fffffff;
constexpr juce::uint32 versionColour = 0xff4a4a4a;
constexpr float versionTextHeight = 14.0f;
constexpr float versionTextLeft = 16.0f;
// The value pop-up is asked for the reference text's width plus this, 15 units high, above its
// control; the tooltip then makes the box its own size.
constexpr float valuePopupPadding = 6.0f;
constexpr float valuePopupHeight = 15.0f;
// The preset bar sits at the content's right edge, the open browser beside it over the window.
constexpr int presetBarInset = 285;
constexpr int presetBarWidth = 282;
constexpr int presetBarHeight = 32;
constexpr int browserInset = 322;
constexpr int browserMargin = 5;
// Tab bar position inside the content.
constexpr int tabBarX = 16;
constexpr int tabBarY = 6;
constexpr int maximumWindowSize = 8192;
} // namespace

ParvelEditor::ParvelEditor(ParvelAudioProcessor& ownerProcessor, const SharedDataFolder& sharedData)
    : juce::AudioProcessorEditor(ownerProcessor)
    , assets(resolveAssetArchive(sharedData))
    , processor(ownerProcessor)
{
    background.setDelegate(this);
    for (auto* meter : {&meters.getLeft(), &meters.getRight()})
    {
        meter->setLevel(MBMeters::silentLevel);
        meter->setInterceptsMouseClicks(false, false);
    }
    meters.setInterceptsMouseClicks(false, false);
    content.backgroundColour = juce::Colour(0x00000000);
    background.setFillColour(juce::Colour(canvasFillColour));
    processor.addChangeListener(this);
    versionFont = assets.getFont(WidgetSetUp::Assets::regularFont).withHeight(versionFontHeight);
    addAndMakeVisible(content);
}

ParvelEditor::~ParvelEditor()
{
    stopTimer();
    processor.removeChangeListener(this);
    presetManager.reset();
    valuePopup.reset();
}

juce::String ParvelEditor::resolveAssetArchive(const SharedDataFolder& sharedData)
{
    const auto file = sharedData.getAssetArchiveFile();
    return file.exists() ? file.getFullPathName() : juce::String();
}

void ParvelEditor::addTab(juce::Component* page, const juce::String& imageBase)
{
    tabs.addTab(page, assets.loadImage((imageBase + "_active.png").toRawUTF8()),
                assets.loadImage((imageBase + "_default.png").toRawUTF8()),
                assets.loadImage((imageBase + "_mousedown.png").toRawUTF8()));
}

void ParvelEditor::completeFrame()
{
    tabs.selectInitialTab();

    presetManager =
        std::make_unique<PresetManagerController>(*this, processor.getPresetStore(), createPresetViewStyle());
    content.addAndMakeVisible(presetManager->getView().getPresetBar());

    WidgetSetUp::meterSetUp(meters, assets);
    content.addAndMakeVisible(meters);

    valuePopup = createValuePopup();

    startTimer(timerIntervalMs);
    changeListenerCallback(nullptr);
    setBounds(getX(), getY(), (int)fullWidth, (int)fullHeight);
    // The user may drag the window down to the compact layout or larger than the full one; the
    // editor itself never asks the host for another size. No corner grip: it would sit on the
    // preset bar's arrow. Set after the first size, which the limits then leave alone.
    setResizable(true, false);
    setResizeLimits((int)compactWidth, (int)compactHeight, maximumWindowSize, maximumWindowSize);
}

void ParvelEditor::setCompactLayout(bool shouldBeCompact)
{
    if (layoutChosen && compact == shouldBeCompact)
        return;
    layoutChosen = true;
    compact = shouldBeCompact;
    presetCornerImage = assets.loadImage(compact ? Assets::presetCornerCompact : Assets::presetCornerFull);
}

juce::AudioProcessorParameter* ParvelEditor::parameterAt(int index) const
{
    const auto& parameters = processor.getParameters();
    return index >= 0 && index < parameters.size() ? parameters[index] : nullptr;
}

//==============================================================================
juce::String ParvelEditor::formatValue(int, float value)
{
    return ValueReadouts::percentText(value);
}

float ParvelEditor::getValuePopupGap(MBParameterComponent*)
{
    return 2.0f;
}

void ParvelEditor::showValuePopup(MBParameterComponent* control, int index)
{
    if (valuePopup == nullptr)
        return;
    // Measured in the tooltip's own default font, not the one the box draws its text with.
    const float width = std::ceil(juce::Font().getStringWidthFloat(getWidestValueText(index)));
    valuePopup->showFor(control, width + valuePopupPadding, valuePopupHeight, MBTooltip::above,
                        juce::Justification::centred, getValuePopupGap(control), {});
}

std::unique_ptr<ParvelTooltip> ParvelEditor::createValuePopup()
{
    auto popup = std::make_unique<ParvelTooltip>();
    WidgetSetUp::tooltipSetUp(*popup, assets);
    popup->setAlpha(0.0f);
    popup->setInterceptsMouseClicks(false, false);
    return popup;
}

PresetViewStyle ParvelEditor::createPresetViewStyle()
{
    PresetViewStyle style;
    style.font = assets.getFont(Assets::monoFont);
    style.fontHeight = 14.0f;
    style.validTextColour = juce::Colour(0xff4a4a4a);
    style.detachedTextColour = juce::Colour(0xff804a4a);
    juce::Image* arrows[] = {&style.leftArrow,  &style.leftArrowPressed,  &style.leftArrowDisabled,
                             &style.rightArrow, &style.rightArrowPressed, &style.rightArrowDisabled};
    for (size_t i = 0; i < std::size(arrows); ++i)
        *arrows[i] = assets.loadImage(Assets::presetArrows[i]);
    style.arrowWidth = 40.0f;
    style.arrowHeight = 40.0f;
    style.useArrowImages = true;
    return style;
}

//==============================================================================
std::unique_ptr<juce::MemoryBlock> ParvelEditor::getPresetData()
{
    auto data = std::make_unique<juce::MemoryBlock>();
    processor.writeState(*data, true);
    return data;
}

void ParvelEditor::setPresetData(const void* data, int size)
{
    processor.readState(data, size, true);
}

void ParvelEditor::refreshControls()
{
    // Every bound control lives in the content; the open browser holds none.
    syncParameterComponents(content);
}

void ParvelEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshControls();
    if (presetManager != nullptr)
        presetManager->showCurrentCategory();
    changeMessageReceived();
}

void ParvelEditor::updateMeters()
{
    const float peaks[] = {processor.peakLeft.exchange(0.0f, std::memory_order_relaxed),
                           processor.peakRight.exchange(0.0f, std::memory_order_relaxed)};
    MBMeters* ladders[] = {&meters.getLeft(), &meters.getRight()};
    for (size_t i = 0; i < 2; ++i)
        ladders[i]->setLevel(MBMeters::followPeak(ladders[i]->getLevel(), peaks[i]));
}

void ParvelEditor::timerCallback()
{
    refreshControls();
    updateMeters();
    timerTick();
}

//==============================================================================
void ParvelEditor::parameterChanged(MBParameterComponent*, int index, float value)
{
    if (auto* parameter = parameterAt(index))
        parameter->setValueNotifyingHost(value);
    if (valuePopup != nullptr)
    {
        valuePopup->setText(getValueText(index));
        valuePopup->repaint();
    }
}

void ParvelEditor::beginGesture(MBParameterComponent* control, int index)
{
    if (auto* parameter = parameterAt(index))
        parameter->beginChangeGesture();
    if (shouldShowValuePopup(index))
        showValuePopup(control, index);
}

void ParvelEditor::endGesture(MBParameterComponent*, int index)
{
    if (auto* parameter = parameterAt(index))
        parameter->endChangeGesture();
    if (valuePopup != nullptr)
        valuePopup->setShowing(false);
}

juce::String ParvelEditor::getValueText(int index)
{
    return formatValue(index, getValue(index));
}

juce::String ParvelEditor::getParameterTag(int index)
{
    return "PAR" + juce::String(index);
}

float ParvelEditor::getDefaultValue(int index)
{
    auto* parameter = parameterAt(index);
    return parameter != nullptr ? parameter->getDefaultValue() : 0.0f;
}

float ParvelEditor::getValue(int index)
{
    auto* parameter = parameterAt(index);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

//==============================================================================
void ParvelEditor::paintBackground(juce::Graphics& g, float width, float height)
{
    if (titleImage.isValid() && showTitle && !compact)
    {
        const auto [w, h] = displaySizeOf(titleImage);
        juce::Point<float> at;
        switch (titleAnchor)
        {
        case 5:
            at = {width - w, 0.0f};
            break;
        case 6:
            at = {0.0f, height - h};
            break;
        case 7:
            at = {width - w, height - h};
            break;
        default:
            break;
        }
        g.drawImage(titleImage, {at.x, at.y, w, h});
    }
    if (layoutChosen && presetCornerImage.isValid())
    {
        const auto [w, h] = displaySizeOf(presetCornerImage);
        g.drawImage(presetCornerImage, {width - w, compact ? 0.0f : height - h, w, h});
    }
    g.setFont(versionFont);
    g.setColour(juce::Colour(versionColour));
    g.drawText("v" + juce::String(ORVELUND_VERSION_STRING),
               juce::Rectangle<float>(versionTextLeft, height - versionTextHeight, (float)getWidth() - 8.0f,
                                      versionTextHeight),
               juce::Justification::centredLeft, true);
}

juce::Point<float> ParvelEditor::contentOrigin() const
{
    return juce::Point<float>((float)getWidth(), (float)getHeight()) * 0.5f - designSize * 0.5f;
}

void ParvelEditor::paint(juce::Graphics& g)
{
    g.fillAll(getBackgroundColour());
    background.paintRendered(
        g, juce::Rectangle<float>(designSize.x, designSize.y).withPosition(contentOrigin()));
}

void ParvelEditor::resized()
{
    const int width = getWidth();
    const bool compactLayout = width <= fullLayoutThreshold;
    if (tabs.getCount() > 0)
    {
        tabs.setVisible(compactLayout);
        tabs.showPagesFor(compactLayout);
    }
    designSize = compactLayout ? juce::Point<float>(compactWidth, compactHeight)
                               : juce::Point<float>(fullWidth, fullHeight);

    // Halves round away from zero: the content's two edges then round alike and it keeps its
    // size whatever the window's (rounding halves to even would lose a row in odd windows).
    const auto origin = contentOrigin();
    const auto nearest = [](float v) { return (int)std::round(v); };
    const int x = nearest(origin.x);
    const int y = nearest(origin.y);
    content.setBounds(x, y, nearest(origin.x + designSize.x) - x, nearest(origin.y + designSize.y) - y);
    // Pages span the full design whatever the layout (the content clips them in the compact
    // one), also when missing tab images leave the tab bar without a size of its own.
    for (int i = 0; i < tabs.getCount(); ++i)
        tabs.getTab(i).page->setBounds(0, 0, (int)fullWidth, (int)fullHeight);

    if (compactLayout)
        layoutCompact();
    else
        layoutFull();

    const int barWidth = tabs.layoutButtons();
    const int barHeight = tabs.getCount() > 0 ? (int)tabs.getTab(0).height : 0;
    tabs.setBounds(tabBarX, tabBarY, barWidth, barHeight);

    if (presetManager != nullptr)
    {
        auto& view = presetManager->getView();
        view.getPresetBar().setBounds((int)(designSize.x - (float)presetBarInset),
                                      compact ? 0 : (int)(designSize.y - (float)presetBarHeight),
                                      presetBarWidth, presetBarHeight);
        view.setBounds((int)(origin.x + designSize.x - (float)browserInset),
                       (int)(origin.y + (float)browserMargin), browserInset,
                       (int)(designSize.y - 2.0f * (float)browserMargin));
    }

    background.render(content, designSize.x, designSize.y);
    repaint();
}
