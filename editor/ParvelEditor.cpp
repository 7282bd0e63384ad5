#include "ParvelEditor.h"

#include "UserSettings.h"
#include "ValueReadouts.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
// The version: in the full layout under the title, right-aligned with its wordmark; in the
// compact one, which has no title, in the room between the tab bar and the preset bar.
constexpr float versionTextHeight = 13.0f;
constexpr float versionUnderTitleGap = 1.0f;
constexpr float versionRightInset = 12.0f;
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

// The window a new editor opens in, as the user last chose it.
namespace WindowSettings
{
const juce::String layout{"windowLayout"};
const juce::String zoom{"windowZoom"};
const juce::String compact{"compact"};
const juce::String full{"full"};
} // namespace WindowSettings

bool isOfferedZoom(int percent)
{
    return std::find(ParvelEditor::zoomSteps.begin(), ParvelEditor::zoomSteps.end(), percent) !=
           ParvelEditor::zoomSteps.end();
}

UserSettings userSettingsOf(ParvelAudioProcessor& processor)
{
    return UserSettings(processor.getSupportFolders().userSettingsFile());
}
} // namespace

namespace
{
// A note on a panel like the menus', closed by a click on it.
class WindowMessage : public juce::Component
{
public:
    WindowMessage(const juce::String& titleText, const juce::String& bodyText, const juce::Font& font)
        : title(titleText)
        , body(bodyText)
        , textFont(font.withHeight(MBMenuLookAndFeel::fontHeight))
    {
        setName("message");
    }

    juce::String getText() const { return title + "\n" + body; }

    // Wide enough for its longest line within a limit, high enough for the wrapped text.
    juce::Rectangle<int> idealBounds(int maximumWidth) const
    {
        const int width =
            juce::jlimit(200, maximumWidth, (int)textFont.getStringWidthFloat(body) + 2 * margin);
        juce::AttributedString text;
        text.append(body, textFont);
        juce::TextLayout layout;
        layout.createLayout(text, (float)(width - 2 * margin));
        return {width, (int)std::ceil(layout.getHeight()) + (int)textFont.getHeight() + 3 * margin};
    }

    void paint(juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat().reduced(0.5f);
        g.setColour(juce::Colour(MBMenuLookAndFeel::panelColour));
        g.fillRoundedRectangle(area, 4.0f);
        g.setColour(juce::Colour(MBMenuLookAndFeel::outlineColour));
        g.drawRoundedRectangle(area, 4.0f, 1.0f);
        auto inner = getLocalBounds().reduced(margin);
        g.setColour(juce::Colour(MBMenuLookAndFeel::textColour));
        g.setFont(textFont.boldened());
        g.drawText(title, inner.removeFromTop((int)textFont.getHeight()), juce::Justification::centredLeft,
                   true);
        inner.removeFromTop(margin);
        g.setFont(textFont);
        g.drawFittedText(body, inner, juce::Justification::topLeft, 8, 1.0f);
    }

    void mouseDown(const juce::MouseEvent&) override
    {
        if (onDismiss)
            onDismiss();
    }

    std::function<void()> onDismiss;

private:
    static constexpr int margin = 8;
    juce::String title, body;
    juce::Font textFont;
};
} // namespace

ParvelEditor::ParvelEditor(ParvelAudioProcessor& ownerProcessor)
    : juce::AudioProcessorEditor(ownerProcessor)
    , assets(resolveAssetArchive(ownerProcessor.getSupportFolders()))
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
    // Presses on the content's background reach mouseDown too; controls keep their own.
    content.addMouseListener(this, true);
}

ParvelEditor::~ParvelEditor()
{
    stopTimer();
    // A gesture cut short by the closing window still ends its step, so undo works afterwards.
    for (; openSteps > 0; --openSteps)
        getEditHistory().endStep();
    if (keySource != nullptr)
        keySource->removeKeyListener(this);
    valueEntry.reset();
    content.removeMouseListener(this);
    processor.removeChangeListener(this);
    presetManager.reset();
    valuePopup.reset();
}

juce::String ParvelEditor::resolveAssetArchive(const SupportFolders& folders)
{
    const auto file = folders.assetArchiveFile();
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

    menuLook = std::make_unique<MBMenuLookAndFeel>(assets.getFont(WidgetSetUp::Assets::regularFont),
                                                   assets.getFont(WidgetSetUp::Assets::semiboldFont));

    startTimer(timerIntervalMs);
    changeListenerCallback(nullptr);

    // A new window opens as the user last left one: in that layout at that zoom.
    const auto settings = userSettingsOf(processor);
    const int savedZoom = settings.getIntValue(WindowSettings::zoom, 100);
    zoomPercent = isOfferedZoom(savedZoom) ? savedZoom : 100;
    const bool openCompact = settings.getValue(WindowSettings::layout) == WindowSettings::compact;
    const auto size = windowSizeFor(openCompact);
    setBounds(getX(), getY(), size.x, size.y);
    // The user may also drag the window's edges, down to the compact layout or larger than the
    // full one. No corner grip: it would sit on the preset bar's arrow. Set after the first size,
    // which the limits then leave alone.
    setResizable(true, false);
    applyZoom(zoomPercent);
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
    valuePopup->showFor(control, width + valuePopupPadding, valuePopupHeight, Placement::above,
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
    style.validTextColour = juce::Colour(Palette::caption);
    style.detachedTextColour = juce::Colour(Palette::detachedCaption);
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
    auto& history = getEditHistory();
    history.beginStep("Load preset");
    // The bar still shows the preset before the load; the store may already name the next one.
    history.touchPreset(presetManager != nullptr
                            ? presetManager->getView().getPresetBar().getDisplayedPreset()
                            : processor.getPresetStore().getCurrent());
    processor.readState(data, size, true);
    // The preset's name is given once the load has finished; the step takes it when undone.
    history.endStep();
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
    auto& history = getEditHistory();
    // A change outside a gesture (a click, a wheel step) is a step of its own.
    const bool ownStep = openSteps == 0;
    if (ownStep)
        history.beginStep(stepName(index));
    history.touch(index);
    if (auto* parameter = parameterAt(index))
        parameter->setValueNotifyingHost(value);
    if (ownStep)
        history.endStep();
    if (valuePopup != nullptr)
    {
        valuePopup->setText(getValueText(index));
        valuePopup->repaint();
    }
}

void ParvelEditor::beginGesture(MBParameterComponent* control, int index)
{
    ++openSteps;
    getEditHistory().beginStep(stepName(index));
    getEditHistory().touch(index);
    if (auto* parameter = parameterAt(index))
        parameter->beginChangeGesture();
    // Edits from a menu or a typed value have no control to show a value over.
    if (control != nullptr && shouldShowValuePopup(index))
        showValuePopup(control, index);
}

void ParvelEditor::endGesture(MBParameterComponent*, int index)
{
    if (auto* parameter = parameterAt(index))
        parameter->endChangeGesture();
    if (openSteps > 0)
    {
        --openSteps;
        getEditHistory().endStep();
    }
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
        const auto at =
            PlacementGeometry::place(titleAnchor, PlacementStyle::inside, {0.0f, 0.0f, width, height}, {w, h})
                .value_or(juce::Point<float>());
        g.drawImage(titleImage, {at.x, at.y, w, h});
    }
    if (layoutChosen && presetCornerImage.isValid())
    {
        const auto [w, h] = displaySizeOf(presetCornerImage);
        g.drawImage(presetCornerImage, {width - w, compact ? 0.0f : height - h, w, h});
    }
    g.setColour(juce::Colour(Palette::caption));
    auto version = "v" + juce::String(ORVELUND_VERSION_STRING);
    // The compact layout's room beside the tabs holds the version alone; a status there would be
    // squeezed past reading.
    if (const auto status = getStatusText(); status.isNotEmpty() && !compact)
        version = status + "   " + version;
    if (compact)
    {
        const float left = (float)juce::jmax(tabBarX, tabs.getRight());
        const juce::Rectangle<float> room(left, (float)tabBarY, width - (float)presetBarInset - left,
                                          (float)juce::jmax(tabs.getHeight(), 20));
        auto font = versionFont.withHeight(versionTextHeight);
        const float natural = font.getStringWidthFloat(version);
        if (natural > room.getWidth() - 2.0f && natural > 0.0f)
            font.setHorizontalScale((room.getWidth() - 2.0f) / natural);
        g.setFont(font);
        g.drawText(version, room, juce::Justification::centred, false);
    }
    else
    {
        const float top = titleImage.isValid() ? displaySizeOf(titleImage).y + versionUnderTitleGap : 0.0f;
        g.setFont(versionFont.withHeight(versionTextHeight));
        g.drawText(
            version,
            juce::Rectangle<float>(width / 2.0f, top, width / 2.0f - versionRightInset, versionTextHeight),
            juce::Justification::centredRight, false);
    }
}

juce::Point<float> ParvelEditor::logicalSize() const
{
    return juce::Point<float>((float)getWidth(), (float)getHeight()) / zoom();
}

juce::Point<float> ParvelEditor::contentOrigin() const
{
    return logicalSize() * 0.5f - designSize * 0.5f;
}

void ParvelEditor::paint(juce::Graphics& g)
{
    hostSize.painted();
    g.fillAll(getBackgroundColour());
    g.addTransform(juce::AffineTransform::scale(zoom()));
    background.paintRendered(
        g, juce::Rectangle<float>(designSize.x, designSize.y).withPosition(contentOrigin()));
}

void ParvelEditor::resized()
{
    // Layouts are chosen and placed in design units; the zoom scales them into the window.
    const float width = logicalSize().x;
    const bool compactLayout = width <= (float)fullLayoutThreshold;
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
    content.setTransform(juce::AffineTransform::scale(zoom()));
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
        view.setTransform(juce::AffineTransform::scale(zoom()));
        if (view.isBrowserOpen())
            view.getBackground().setBounds(getLocalBounds());
    }

    background.render(content, designSize.x, designSize.y);
    repaint();
}

//==============================================================================
bool ParvelEditor::isBackground(const juce::Component* component) const
{
    // The meters ignore presses; what lies under them is the background.
    if (component == this || component == &content || component == &tabs || component == &meters)
        return true;
    for (int i = 0; i < tabs.getCount(); ++i)
        if (component == tabs.getTab(i).page)
            return true;
    // Plates only frame and caption the controls on them.
    return dynamic_cast<const ParvelPlate*>(component) != nullptr;
}

void ParvelEditor::parentHierarchyChanged()
{
    hostSize.attach();
    // Keys that no component of the window took reach its top-level component last.
    auto* top = getTopLevelComponent();
    if (top == keySource.getComponent())
        return;
    if (keySource != nullptr)
        keySource->removeKeyListener(this);
    keySource = top;
    if (top != nullptr)
        top->addKeyListener(this);
}

void ParvelEditor::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu())
        return;
    if (auto* control = controlAround(event.eventComponent))
    {
        const auto indices = control->parametersAt(event.getEventRelativeTo(control).position);
        if (!indices.isEmpty())
            showControlMenu(control, indices);
        return;
    }
    if (isBackground(event.eventComponent))
        showWindowMenu();
}

MBParameterComponent* ParvelEditor::controlAround(juce::Component* component) const
{
    for (auto* c = component; c != nullptr && c != &content; c = c->getParentComponent())
        if (auto* control = dynamic_cast<MBParameterComponent*>(c))
            if (control->getDelegate() == this)
                return control;
    return nullptr;
}

juce::String ParvelEditor::stepName(int index) const
{
    auto* parameter = parameterAt(index);
    return parameter != nullptr ? parameter->getName(64) : juce::String();
}

juce::PopupMenu ParvelEditor::createControlMenu(MBParameterComponent* control,
                                                const juce::Array<int>& indices)
{
    juce::PopupMenu menu;
    for (const int index : indices)
    {
        if (parameterAt(index) == nullptr)
            continue;
        if (indices.size() > 1)
            menu.addSectionHeader(stepName(index));
        addParameterItems(menu, control, index);
    }
    return menu;
}

void ParvelEditor::addParameterItems(juce::PopupMenu& menu, MBParameterComponent* control, int index)
{
    juce::Component::SafePointer<ParvelEditor> safe(this);
    menu.addItem("Enter value...",
                 [safe, index, at = juce::Component::SafePointer<MBParameterComponent>(control)]
                 {
                     if (safe != nullptr)
                         safe->showValueEntry(at.getComponent(), index);
                 });
    menu.addItem("Reset to default",
                 [safe, index]
                 {
                     if (safe != nullptr)
                         safe->applyEdit(index, safe->getDefaultValue(index));
                 });
}

void ParvelEditor::showControlMenu(MBParameterComponent* control, const juce::Array<int>& indices,
                                   juce::Component* parent)
{
    showMenu(createControlMenu(control, indices), parent);
}

void ParvelEditor::applyEdit(int index, float value)
{
    beginGesture(nullptr, index);
    parameterChanged(nullptr, index, juce::jlimit(0.0f, 1.0f, value));
    endGesture(nullptr, index);
}

void ParvelEditor::showValueEntry(MBParameterComponent* control, int index)
{
    if (parameterAt(index) == nullptr)
        return;
    closeValueEntry(false);
    valueEntry = std::make_unique<juce::TextEditor>("value entry");
    auto& field = *valueEntry;
    if (menuLook != nullptr)
        field.setLookAndFeel(menuLook.get());
    field.setFont(menuLook != nullptr ? menuLook->getPopupMenuFont()
                                      : juce::Font(MBMenuLookAndFeel::fontHeight));
    field.setJustification(juce::Justification::centred);
    field.setSelectAllWhenFocused(true);
    field.setText(valueEntryText(index), false);
    field.setIndents(2, 1);
    // Over the control where there is one, else over the middle of the content.
    constexpr int width = 78, height = 20;
    auto centre = content.getLocalBounds().getCentre();
    if (control != nullptr && content.isParentOf(control))
        centre = content.getLocalArea(control->getParentComponent(), control->getBounds()).getCentre();
    field.setBounds(
        juce::Rectangle<int>(width, height).withCentre(centre).constrainedWithin(content.getLocalBounds()));
    valueEntryIndex = index;
    juce::Component::SafePointer<ParvelEditor> safe(this);
    field.onReturnKey = [safe]
    {
        if (safe != nullptr)
            safe->closeValueEntry(true);
    };
    field.onEscapeKey = [safe]
    {
        if (safe != nullptr)
            safe->closeValueEntry(false);
    };
    field.onFocusLost = field.onEscapeKey;
    content.addAndMakeVisible(field);
    field.grabKeyboardFocus();
}

void ParvelEditor::closeValueEntry(bool apply)
{
    if (valueEntry == nullptr)
        return;
    // Taken out first: applying may move the focus, which closes the field again.
    auto field = std::move(valueEntry);
    field->onFocusLost = nullptr;
    if (apply)
        if (const auto value = parseValueText(valueEntryIndex, field->getText()))
            applyEdit(valueEntryIndex, *value);
    valueEntryIndex = -1;
    content.removeChildComponent(field.get());
    // The look belongs to the window, which may close before the field is gone.
    field->setLookAndFeel(nullptr);
    // Deleted after the key event that closed it has left it.
    juce::MessageManager::callAsync([doomed = std::shared_ptr<juce::TextEditor>(std::move(field))] {});
}

void ParvelEditor::showMessage(const juce::String& title, const juce::String& text)
{
    auto note =
        std::make_unique<WindowMessage>(title, text, assets.getFont(WidgetSetUp::Assets::regularFont));
    const auto area = content.getLocalBounds();
    note->setBounds(
        note->idealBounds(area.getWidth() * 2 / 3).withCentre(area.getCentre()).constrainedWithin(area));
    juce::Component::SafePointer<ParvelEditor> safe(this);
    note->onDismiss = [safe]
    {
        if (safe == nullptr || safe->message == nullptr)
            return;
        safe->content.removeChildComponent(safe->message.get());
        // Deleted after the click that closed it has left it.
        juce::MessageManager::callAsync(
            [doomed = std::shared_ptr<juce::Component>(std::move(safe->message))] {});
    };
    if (message != nullptr)
        content.removeChildComponent(message.get());
    message = std::move(note);
    content.addAndMakeVisible(*message);
}

juce::String ParvelEditor::getMessageText() const
{
    auto* note = dynamic_cast<WindowMessage*>(message.get());
    return note != nullptr ? note->getText() : juce::String();
}

void ParvelEditor::refreshBackground()
{
    background.render(content, designSize.x, designSize.y);
    repaint();
}

bool ParvelEditor::undoEdit()
{
    return getEditHistory().undo();
}

bool ParvelEditor::redoEdit()
{
    return getEditHistory().redo();
}

bool ParvelEditor::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    if (!mods.isCommandDown() || mods.isAltDown())
        return false;
    const int code = juce::CharacterFunctions::toLowerCase((juce::juce_wchar)key.getKeyCode());
    if (code == 'z')
        return mods.isShiftDown() ? redoEdit() : undoEdit();
    if (code == 'y' && !mods.isShiftDown())
        return redoEdit();
    return false;
}

juce::PopupMenu ParvelEditor::createWindowMenu()
{
    juce::PopupMenu menu;
    auto& history = getEditHistory();
    juce::Component::SafePointer<ParvelEditor> safe(this);
    for (const bool undo : {true, false})
    {
        const bool possible = undo ? history.canUndo() : history.canRedo();
        const juce::String word = undo ? "Undo" : "Redo";
        menu.addItem(
            juce::PopupMenu::Item(
                possible ? word + " " + (undo ? history.getUndoName() : history.getRedoName()) : word)
                .setEnabled(possible)
                .setAction(
                    [safe, undo]
                    {
                        if (safe != nullptr)
                            undo ? safe->undoEdit() : safe->redoEdit();
                    }));
    }
    menu.addSectionHeader("Layout");
    menu.addItem("Compact layout", true, compact, [this] { chooseWindow(true, zoomPercent); });
    menu.addItem("Full layout", true, !compact, [this] { chooseWindow(false, zoomPercent); });
    menu.addSectionHeader("Zoom");
    for (const int percent : zoomSteps)
        menu.addItem(juce::String(percent) + " %", true, percent == zoomPercent,
                     [this, percent] { chooseWindow(compact, percent); });
    return menu;
}

void ParvelEditor::showWindowMenu(juce::Component* parent)
{
    showMenu(createWindowMenu(), parent);
}

void ParvelEditor::showMenu(juce::PopupMenu menu, juce::Component* parent)
{
    menu.setLookAndFeel(menuLook.get());
    // Aimed at the content, so that the menu takes the window's zoom.
    auto options = juce::PopupMenu::Options().withTargetComponent(&content).withTargetScreenArea(
        juce::Rectangle<int>().withPosition(juce::Desktop::getMousePosition()));
    if (parent != nullptr)
        options = options.withParentComponent(parent);
    // Some X servers leave the closed menu's pixels on an embedded window until it paints again.
    juce::Component::SafePointer<ParvelEditor> safe(this);
    menu.showMenuAsync(options,
                       [safe](int)
                       {
                           if (safe != nullptr)
                               safe->repaint();
                       });
}

void ParvelEditor::chooseWindow(bool compactLayout, int percent)
{
    if (!isOfferedZoom(percent))
        return;
    auto settings = userSettingsOf(processor);
    settings.setValue(WindowSettings::layout, compactLayout ? WindowSettings::compact : WindowSettings::full);
    settings.setValue(WindowSettings::zoom, percent);

    applyZoom(percent);
    const auto [width, height] = windowSizeFor(compactLayout);
    if (width == getWidth() && height == getHeight())
    {
        resized();
        repaint();
        return;
    }
    // The wrapper of each format passes the new size on to the host.
    setSize(width, height);
    hostSize.requested({width, height});
}

juce::Point<int> ParvelEditor::windowSizeFor(bool compactLayout) const
{
    // Whole pixels that hold the whole layout.
    const auto size = (compactLayout ? juce::Point<float>(compactWidth, compactHeight)
                                     : juce::Point<float>(fullWidth, fullHeight)) *
                      zoom();
    return {(int)std::ceil(size.x), (int)std::ceil(size.y)};
}

void ParvelEditor::applyZoom(int percent)
{
    zoomPercent = percent;
    const auto smallest = windowSizeFor(true);
    setResizeLimits(smallest.x, smallest.y, maximumWindowSize, maximumWindowSize);
    hostSize.publish();
}
