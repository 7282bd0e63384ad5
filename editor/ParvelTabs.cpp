#include "ParvelTabs.h"

ParvelTabs::ParvelTabs(ContentComponent& contentComponent)
    : container(contentComponent)
{
}

bool ParvelTabs::addTab(juce::Component* page, const juce::Image& active, const juce::Image& normal,
                        const juce::Image& mouseDown)
{
    if (page == nullptr || count >= maxTabs)
        return false;
    // Pages only carry controls: clicks between them reach whatever lies under the page.
    page->setInterceptsMouseClicks(false, true);
    container.addChildComponent(page);

    auto button = std::make_unique<MBRadioButtons::RadioButton>();
    button->setId(count);
    button->setDelegate(this);
    button->setImages(active, normal, mouseDown);
    addAndMakeVisible(*button);

    auto& tab = tabs[(size_t)count];
    tab.page = page;
    const auto size = displaySizeOf(active);
    tab.width = size.x;
    tab.height = size.y;
    tab.button = std::move(button);
    ++count;
    return true;
}

void ParvelTabs::selectInitialTab()
{
    if (count > 0)
        select(0);
    container.addAndMakeVisible(this);
}

void ParvelTabs::select(int index)
{
    selected = index;
    for (int i = 0; i < count; ++i)
    {
        auto& tab = tabs[(size_t)i];
        const bool isSelected = tab.button->getId() == index;
        tab.page->setVisible(isSelected);
        tab.button->setSelected(isSelected);
        tab.button->repaint();
    }
}

void ParvelTabs::radioButtonClicked(int index)
{
    if (index < 0 || index >= count)
        return;
    select(index);
    // The newly shown page's controls are placed and its decoration rendered by the editor, which
    // then repaints.
    if (auto* editor = container.getParentComponent())
        editor->resized();
}

int ParvelTabs::layoutButtons()
{
    float x = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        auto& tab = tabs[(size_t)i];
        tab.button->setBounds((int)x, 0, (int)tab.width, (int)tab.height);
        x += tab.width + buttonGap;
    }
    return count > 0 ? (int)(x - buttonGap) : 0;
}

void ParvelTabs::showPagesFor(bool compact)
{
    for (int i = 0; i < count; ++i)
    {
        auto& tab = tabs[(size_t)i];
        tab.page->setVisible(!compact || tab.button->getId() == selected);
    }
}

void ParvelTabs::resized()
{
    // Runs when the bar's own size changes, which depends on the tab images alone: the pages keep
    // the size of the content at that moment (the full layout's), and the content clips them.
    for (int i = 0; i < count; ++i)
        tabs[(size_t)i].page->setBounds(0, 0, container.getWidth(), container.getHeight());
}
