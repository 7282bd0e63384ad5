#pragma once

#include "Lv2Plugin.h"

#include <lv2/ui/ui.h>

#include <array>

// The plug-in's window in an LV2 host: the editor inside the host's X11 window. The host runs the
// window's events (and JUCE's timers) through the idle interface. What the editor changes goes to
// the host as control port values, inside touch gestures where the host offers them, so that the
// host's controls and automation follow the window; so do the values a preset or a state brings.
class Lv2UiInstance : private juce::Component,
                      private juce::ComponentListener,
                      private juce::AudioProcessorParameter::Listener
{
public:
    // Null without a parent window or access to the plug-in instance.
    static std::unique_ptr<Lv2UiInstance> create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                                 LV2UI_Widget* widget, const LV2_Feature* const* features);
    ~Lv2UiInstance() override;

    // A control port's value as the host now holds it.
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    // The host's turn of the window's event loop; then the values that changed go to the host.
    int idle();
    // The host gives the window a new size.
    int resizeTo(int width, int height);

    static const LV2UI_Descriptor descriptor;

private:
    struct EventLoop;

    Lv2UiInstance(Lv2PluginInstance& plugin, LV2UI_Write_Function write, LV2UI_Controller controller,
                  void* parentWindow, const LV2UI_Resize* resize, const LV2UI_Touch* touch);

    void resized() override;
    void paint(juce::Graphics& g) override;
    void componentMovedOrResized(juce::Component& component, bool moved, bool resized) override;
    void parameterValueChanged(int index, float value) override;
    void parameterGestureChanged(int index, bool starting) override;

    void writePort(int index, float normalised);
    void writeChangedPorts();
    void askHostForSize();

    std::unique_ptr<EventLoop> eventLoop;
    Lv2PluginInstance& plugin;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Resize* hostResize;
    const LV2UI_Touch* hostTouch;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // The value the host holds for each control port, as far as the window knows.
    std::array<float, instrumentParameterCount> portValues{};
    bool followingEditor = false;
};
