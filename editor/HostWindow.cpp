// JUCE's own X11 connection and symbols, so that our focus requests queue behind its own.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "HostWindow.h"

#include <utility>

namespace
{
#if JUCE_LINUX || JUCE_BSD
using XWindow = ::Window;

// Every X call in this file goes through JUCE's shared symbol table, so it uses the same loaded X
// library and connection as JUCE's own windowing.
juce::X11Symbols& x11()
{
    return *juce::X11Symbols::getInstance();
}

// Installed by ScopedErrorTrap; returning 0 drops the error, so a request on a window that has
// already gone reaches neither the host's handler nor the default one, which would end the
// process.
int ignoreErrors(::Display*, XErrorEvent*)
{
    return 0;
}

// Windows come and go under the host's control; a request on one that has just gone must not
// reach the error handler of a host that quits on every X error.
class ScopedErrorTrap
{
public:
    // Syncing before swapping handlers lets errors from requests made before the scope still reach
    // the previous handler; only requests made inside the scope are silenced.
    explicit ScopedErrorTrap(::Display* d)
        : display(d)
    {
        x11().xSync(display, False);
        previous = x11().xSetErrorHandler(ignoreErrors);
    }
    // The second sync waits for the replies to every request made in the scope while ignoreErrors
    // is still installed; restoring the handler first would pass their errors on to the host.
    ~ScopedErrorTrap()
    {
        x11().xSync(display, False);
        x11().xSetErrorHandler(previous);
    }

private:
    ::Display* display;
    XErrorHandler previous = nullptr;
    JUCE_DECLARE_NON_COPYABLE(ScopedErrorTrap)
};

// Walks up the parent chain from inner, one XQueryTree per step, until it meets outer. It gives
// false once it reaches a child of the root or when a query fails, for example because a window
// vanished. With the focus on a child of our peer, the first step finds the peer as parent and
// returns true.
bool isWithin(::Display* display, XWindow inner, XWindow outer)
{
    for (XWindow window = inner; window != 0;)
    {
        if (window == outer)
            return true;
        XWindow root = 0, parent = 0;
        XWindow* children = nullptr;
        unsigned int count = 0;
        if (x11().xQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return false;
        // Only the parent is needed, but Xlib allocates the child list, so it is freed at every
        // step.
        if (children != nullptr)
            x11().xFree(children);
        if (parent == root)
            return false;
        window = parent;
    }
    return false;
}

// Returns the focused window's id, or 0 when there is no window to hand the keys back to.
XWindow inputFocus(::Display* display)
{
    XWindow focus = 0;
    int revertTo = 0;
    x11().xGetInputFocus(display, &focus, &revertTo);
    // None and PointerRoot name no window to give the keys back to.
    return focus == None || focus == (XWindow)PointerRoot ? 0 : focus;
}

// The top-level client window around ours: the one the window manager gave the focus to.
XWindow topLevelAround(::Display* display, XWindow window)
{
    // With only_if_exists set to True, an atom no client has ever created comes back as None. The
    // loop then still climbs, but found stays 0.
    const auto wmState = x11().xInternAtom(display, "WM_STATE", True);
    XWindow found = 0;
    for (XWindow current = window; current != 0;)
    {
        if (wmState != None)
        {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, remaining = 0;
            unsigned char* data = nullptr;
            // A length of 0 reads no data and only reports the property's type; a type of None
            // means the window lacks WM_STATE.
            if (x11().xGetWindowProperty(display, current, wmState, 0, 0, False, AnyPropertyType, &type,
                                         &format, &items, &remaining, &data) == Success)
            {
                if (data != nullptr)
                    x11().xFree(data);
                // Each later match overwrites found, so the result is the highest ancestor below
                // the root that carries WM_STATE.
                if (type != None)
                    found = current;
            }
        }
        XWindow root = 0, parent = 0;
        XWindow* children = nullptr;
        unsigned int count = 0;
        if (x11().xQueryTree(display, current, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            x11().xFree(children);
        if (parent == root)
            break;
        current = parent;
    }
    return found;
}
#endif
} // namespace

// The second argument also routes events from every nested child, so a press anywhere in the
// editor reaches this listener.
HostKeyboardFocus::HostKeyboardFocus(juce::Component& windowToWatch)
    : window(windowToWatch)
    , active(!juce::JUCEApplicationBase::isStandaloneApp())
{
    if (!active)
        return;
    window.addMouseListener(this, true);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

HostKeyboardFocus::~HostKeyboardFocus()
{
    if (!active)
        return;
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    window.removeMouseListener(this);
}

bool HostKeyboardFocus::textFieldHasFocus() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && focused->isShowing() && window.isParentOf(focused) &&
           dynamic_cast<juce::TextEditor*>(focused) != nullptr;
}

// Records the host's focus window as the pointer arrives, before a press can move the focus into
// ours. A focus already inside our window is not stored, so hostFocusWindow never names our own
// window; a focus of 0 keeps the earlier value.
void HostKeyboardFocus::mouseEnter(const juce::MouseEvent&)
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (peer == nullptr || display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ScopedErrorTrap trap(display);
    const auto focus = inputFocus(display);
    if (focus != 0 && !isWithin(display, focus, (XWindow)peer->getNativeHandle()))
        hostFocusWindow = focus;
#endif
}

void HostKeyboardFocus::mouseDown(const juce::MouseEvent&)
{
    // Deferred, so update runs once JUCE has finished handling the press and its own focus move;
    // several triggers before then coalesce into one update.
    triggerAsyncUpdate();
}

void HostKeyboardFocus::mouseUp(const juce::MouseEvent&)
{
    triggerAsyncUpdate();
}

void HostKeyboardFocus::globalFocusChanged(juce::Component*)
{
    triggerAsyncUpdate();
}

void HostKeyboardFocus::handleAsyncUpdate()
{
    update();
}

// Two cases. If our window holds the X focus but no text field wants it, the focus goes back to
// the recorded host window, or else to the client window around ours. If a field wants the keys
// but our window lacks the focus, the peer grabs it once the lock's scope has ended and the trap
// has synced and restored the handler.
void HostKeyboardFocus::update()
{
    if (!active)
        return;
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    const auto ours = (XWindow)peer->getNativeHandle();
    const bool wanted = textFieldHasFocus();
    bool held = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        ScopedErrorTrap trap(display);
        const auto focus = inputFocus(display);
        held = focus != 0 && isWithin(display, focus, ours);
        if (held && !wanted)
        {
            const auto target = hostFocusWindow != 0 ? hostFocusWindow : topLevelAround(display, ours);
            if (target != 0)
                x11().xSetInputFocus(display, target, RevertToParent, CurrentTime);
        }
    }
    if (wanted && !held)
        peer->grabFocus();
#endif
}

//==============================================================================
HostWindowSize::HostWindowSize(juce::AudioProcessorEditor& editorToFollow)
    : editor(editorToFollow)
    , active(!juce::JUCEApplicationBase::isStandaloneApp())
{
}

// Stopping the timer keeps a pending resize from running after destruction. The SafePointer is
// null if the window was already deleted, so the listener is removed only from a live window.
HostWindowSize::~HostWindowSize()
{
    stopTimer();
    if (window != nullptr)
        window->removeComponentListener(this);
}

// Returns early when the top-level component is unchanged, so the listener is never registered
// twice. Clearing paintedSinceAttach makes the first paint in the new window publish again.
void HostWindowSize::attach()
{
    if (!active)
        return;
    auto* top = editor.getTopLevelComponent();
    if (top == window.getComponent())
        return;
    if (window != nullptr)
        window->removeComponentListener(this);
    window = top;
    if (window != nullptr)
        window->addComponentListener(this);
    paintedSinceAttach = false;
    triggerAsyncUpdate();
}

void HostWindowSize::painted()
{
    // JUCE sets a new window's bounds again when it first paints it, which rewrites the hints.
    if (paintedSinceAttach)
        return;
    paintedSinceAttach = true;
    triggerAsyncUpdate();
}

void HostWindowSize::componentMovedOrResized(juce::Component&, bool, bool)
{
    triggerAsyncUpdate();
}

void HostWindowSize::componentVisibilityChanged(juce::Component&)
{
    // Also when the wrapper puts the window on the screen: only then has it a native window.
    triggerAsyncUpdate();
}

void HostWindowSize::componentBeingDeleted(juce::Component& component)
{
    component.removeComponentListener(this);
    // The explicit reset drops the pointer at once, so any later publish or timer call sees no
    // window.
    window = nullptr;
}

void HostWindowSize::handleAsyncUpdate()
{
    publish();
}

// Converts the editor's constrainer limits into window pixels, adding the wrapper's border. With a
// 620×210 window around a 600×200 editor, extra is (20, 10); a minimum width of 570 becomes 590
// units, and at scale 2 it becomes 1180 pixels. jmax keeps every hint at least 1.
void HostWindowSize::publish()
{
    if (!active || window == nullptr)
        return;
    auto* peer = window->getPeer();
    auto* limits = editor.getConstrainer();

    if (peer == nullptr || limits == nullptr)
        return;
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    // The editor's limits are its own; the window around it may add a border of the wrapper's.
    const auto extra = window->getLocalBounds().getBottomRight() - editor.getLocalBounds().getBottomRight();
    const auto scale = peer->getPlatformScaleFactor();
    const auto pixels = [scale](int units) { return juce::jmax(1, juce::roundToInt(units * scale)); };

    juce::XWindowSystemUtilities::ScopedXLock lock;
    ScopedErrorTrap trap(display);
    if (auto* hints = x11().xAllocSizeHints())
    {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = pixels(limits->getMinimumWidth() + extra.x);
        hints->min_height = pixels(limits->getMinimumHeight() + extra.y);
        hints->max_width = pixels(limits->getMaximumWidth() + extra.x);
        hints->max_height = pixels(limits->getMaximumHeight() + extra.y);
        x11().xSetWMNormalHints(display, (XWindow)peer->getNativeHandle(), hints);
        x11().xFree(hints);
    }
#endif
}

void HostWindowSize::requested(juce::Rectangle<int> size)
{
    if (!active)
        return;
    // Only the latest size is kept, and startTimer restarts the countdown, so quick successive
    // requests act once, 300 ms after the last one.
    pendingSize = size;
    // Hosts that honour the request do so at once; the rest have had their chance by then.
    startTimer(300);
}

void HostWindowSize::timerCallback()
{
    stopTimer();
    // exchange empties pendingSize, so a request is acted on at most once.
    const auto wanted = std::exchange(pendingSize, {});
    if (window == nullptr || wanted.isEmpty())
        return;
    // The difference is taken against the editor's current size. Asking for 1024×335 while the
    // editor is 570×177 gives dx 454 and dy 158; at scale 1.5 the host's window grows by 681×237
    // pixels.
    const int dx = wanted.getWidth() - editor.getWidth();
    const int dy = wanted.getHeight() - editor.getHeight();
    if (dx == 0 && dy == 0)
        return;
    auto* peer = window->getPeer();
    if (peer == nullptr)
        return;
#if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    const auto scale = peer->getPlatformScaleFactor();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ScopedErrorTrap trap(display);
    const auto host = topLevelAround(display, (XWindow)peer->getNativeHandle());
    XWindowAttributes attributes{};
    if (host == 0 || x11().xGetWindowAttributes(display, host, &attributes) == 0)
        return;
    // Unlike publish, pixels here may be negative so the window can shrink; the jmax on the final
    // size keeps it at least 1 pixel.
    const auto pixels = [scale](int units) { return juce::roundToInt(units * scale); };
    x11().xResizeWindow(display, host, (unsigned int)juce::jmax(1, attributes.width + pixels(dx)),
                        (unsigned int)juce::jmax(1, attributes.height + pixels(dy)));
#endif
}
