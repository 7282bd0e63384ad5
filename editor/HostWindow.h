#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// How the plug-in's window behaves inside a host's window on X11: who holds the keys, and the
// size limits the host can read. Outside X11, or in a stand-alone app, both do nothing.

// Inside a host the keys belong to the host (its shortcuts, its on-screen keyboard) except while
// one of the window's text fields is being typed into. JUCE's X11 windowing moves the input focus
// to the plug-in's window on every mouse press, whatever was pressed, and a window that holds the
// focus but no focused field swallows every key. After each press and each focus change this
// gives the focus back to the host window that held it, unless a text field of ours has the
// keyboard focus, in which case it makes sure the field really gets the keys.
class HostKeyboardFocus : private juce::MouseListener,
                          private juce::FocusChangeListener,
                          private juce::AsyncUpdater
{
public:
    // Watches every press in the window's component tree; does nothing in a stand-alone app,
    // whose window is its own.
    explicit HostKeyboardFocus(juce::Component& window);
    ~HostKeyboardFocus() override;

    // Settles who holds the keys now; the presses and focus changes call it after the event.
    void update();

private:
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void globalFocusChanged(juce::Component* focused) override;
    void handleAsyncUpdate() override;

    bool textFieldHasFocus() const;

    juce::Component& window;
    const bool active;
    // The host's window that held the input focus when the pointer came in (an X window id).
    unsigned long hostFocusWindow = 0;

    JUCE_DECLARE_NON_COPYABLE(HostKeyboardFocus)
};

// The size of the plug-in's window inside the host's.
//
// Hosts that let the user drag the window's edges read its limits from the window's size hints
// (ICCCM WM_NORMAL_HINTS). The wrappers create the window without them, and JUCE rewrites the
// hints on every move or resize, so the editor's own limits are published again after each one.
//
// A size the editor asks for reaches the host through the format's wrapper. Hosts that embed
// through a toolkit socket (the LV2 hosts built on suil, among them jalv and Ardour) keep their
// window's size once the plug-in's window may be dragged: they read the request as a minimum.
// When the window still has another size than asked shortly after the request, the host's
// window is resized by the difference through the window manager, as a user dragging its edge
// would.
class HostWindowSize : private juce::ComponentListener, private juce::AsyncUpdater, private juce::Timer
{
public:
    explicit HostWindowSize(juce::AudioProcessorEditor& editor);
    ~HostWindowSize() override;

    // Follows the window the editor now sits in (the editor calls it when its parents change).
    void attach();
    // Publishes the limits now.
    void publish();
    // The editor reports each paint; the first one after attaching publishes again.
    void painted();
    // The editor has just asked for this size (in its own units).
    void requested(juce::Rectangle<int> size);

private:
    void componentMovedOrResized(juce::Component&, bool, bool) override;
    void componentVisibilityChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component& component) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    juce::AudioProcessorEditor& editor;
    const bool active;
    juce::Component::SafePointer<juce::Component> window;
    bool paintedSinceAttach = false;
    juce::Rectangle<int> pendingSize;

    JUCE_DECLARE_NON_COPYABLE(HostWindowSize)
};
