// JUCE's host-driven event loop for plug-ins needs its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "Lv2Ui.h"

#include "Palette.h"
#include "ParameterText.h"

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>
#include <lv2/instance-access/instance-access.h>

#include <cstring>

// While the window is open, the host's user-interface thread is JUCE's message thread, run from
// the idle interface; JUCE's own message thread rests until the window closes.
struct Lv2UiInstance::EventLoop
{
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> loop;
};

namespace
{
const void* featureData(const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp((*feature)->URI, uri) == 0)
            return (*feature)->data;
    return nullptr;
}

} // namespace

std::unique_ptr<Lv2UiInstance> Lv2UiInstance::create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                                     LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    auto* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    auto* plugin =
        static_cast<Lv2PluginInstance*>(const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI)));
    if (parent == nullptr || plugin == nullptr || write == nullptr || widget == nullptr)
        return nullptr;
    std::unique_ptr<Lv2UiInstance> ui(
        new Lv2UiInstance(*plugin, write, controller, parent,
                          static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize)),
                          static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch))));
    if (ui->editor == nullptr)
        return nullptr;
    *widget = ui->getWindowHandle();
    return ui;
}

Lv2UiInstance::Lv2UiInstance(Lv2PluginInstance& owner, LV2UI_Write_Function writeFunction,
                             LV2UI_Controller hostController, void* parentWindow, const LV2UI_Resize* resize,
                             const LV2UI_Touch* touch)
    : eventLoop(std::make_unique<EventLoop>())
    , plugin(owner)
    , write(writeFunction)
    , controller(hostController)
    , hostResize(resize)
    , hostTouch(touch)
{
    auto& processor = plugin.getProcessor();
    editor.reset(processor.createEditorIfNeeded());
    if (editor == nullptr)
        return;
    // Until the host says otherwise, it holds the values the plug-in has.
    for (int i = 0; i < instrumentParameterCount; ++i)
        portValues[(size_t)i] = ParameterText::toPort(i, processor.getHostParameter(i).get());
    for (auto* parameter : processor.getParameters())
        parameter->addListener(this);

    setOpaque(true);
    addAndMakeVisible(*editor);
    setSize(editor->getWidth(), editor->getHeight());
    editor->addComponentListener(this);
    addToDesktop(0, parentWindow);
    setVisible(true);
    askHostForSize();
}

Lv2UiInstance::~Lv2UiInstance()
{
    auto& processor = plugin.getProcessor();
    for (auto* parameter : processor.getParameters())
        parameter->removeListener(this);
    if (editor != nullptr)
    {
        editor->removeComponentListener(this);
        processor.editorBeingDeleted(editor.get());
        editor.reset();
    }
    // The native window goes now, while the host's thread is still JUCE's message thread: once
    // the event loop below is gone, JUCE's own message thread runs again, and must find no
    // window of ours to paint.
    removeFromDesktop();
}

void Lv2UiInstance::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    if (port < (uint32_t)instrumentParameterCount && format == 0 && size == sizeof(float) &&
        buffer != nullptr)
        std::memcpy(&portValues[port], buffer, sizeof(float));
}

int Lv2UiInstance::idle()
{
    eventLoop->loop->processPendingEvents();
    writeChangedPorts();
    return 0;
}

int Lv2UiInstance::resizeTo(int width, int height)
{
    setSize(juce::jmax(1, width), juce::jmax(1, height));
    return 0;
}

void Lv2UiInstance::resized()
{
    // The host sized the window (by request, or as the user dragged its edge): the editor fills it.
    if (editor != nullptr && !followingEditor)
        editor->setBounds(getLocalBounds());
}

void Lv2UiInstance::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(Palette::window));
}

void Lv2UiInstance::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    // The editor chose another size (its window menu): the window follows and asks the host.
    if (!wasResized || editor == nullptr || editor->getBounds() == getLocalBounds())
        return;
    const juce::ScopedValueSetter<bool> following(followingEditor, true);
    setSize(editor->getWidth(), editor->getHeight());
    askHostForSize();
}

void Lv2UiInstance::askHostForSize()
{
    if (hostResize != nullptr && hostResize->ui_resize != nullptr)
        hostResize->ui_resize(hostResize->handle, getWidth(), getHeight());
}

void Lv2UiInstance::parameterValueChanged(int index, float value)
{
    // At once from the window, so that a host recording a touch gets every step; changes from
    // other threads (a controller moved on the audio thread) go at the next idle call.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        writePort(index, value);
}

void Lv2UiInstance::parameterGestureChanged(int index, bool starting)
{
    if (hostTouch != nullptr && hostTouch->touch != nullptr && index >= 0 &&
        index < instrumentParameterCount && juce::MessageManager::getInstance()->isThisTheMessageThread())
        hostTouch->touch(hostTouch->handle, (uint32_t)index, starting);
}

void Lv2UiInstance::writePort(int index, float normalised)
{
    if (index < 0 || index >= instrumentParameterCount)
        return;
    const float value = ParameterText::toPort(index, normalised);
    if (value == portValues[(size_t)index])
        return;
    portValues[(size_t)index] = value;
    write(controller, (uint32_t)index, sizeof(float), 0, &value);
}

void Lv2UiInstance::writeChangedPorts()
{
    auto& processor = plugin.getProcessor();
    for (int i = 0; i < instrumentParameterCount; ++i)
        writePort(i, processor.getHostParameter(i).get());
}

namespace
{
Lv2UiInstance* uiOf(LV2UI_Handle handle)
{
    return static_cast<Lv2UiInstance*>(handle);
}

int idleCallback(LV2UI_Handle handle)
{
    return uiOf(handle)->idle();
}

int resizeCallback(LV2UI_Feature_Handle handle, int width, int height)
{
    return uiOf(handle)->resizeTo(width, height);
}

const LV2UI_Idle_Interface idleInterface{idleCallback};
const LV2UI_Resize resizeInterface{nullptr, resizeCallback};
} // namespace

const LV2UI_Descriptor Lv2UiInstance::descriptor{
    ORVELUND_LV2_URI ":UI",
    [](const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
       LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle
    { return Lv2UiInstance::create(write, controller, widget, features).release(); },
    [](LV2UI_Handle handle) { delete uiOf(handle); },
    [](LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    { uiOf(handle)->portEvent(port, size, format, buffer); },
    [](const char* uri) -> const void*
    {
        if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
            return &idleInterface;
        if (std::strcmp(uri, LV2_UI__resize) == 0)
            return &resizeInterface;
        return nullptr;
    },
};
