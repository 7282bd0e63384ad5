#pragma once

#include "ContentComponent.h"
#include "RadioButtons.h"

#include <array>
#include <memory>

// The compact layout's tab bar: one image button per page, side by side; the selected tab's page
// is the one shown. In the full layout the bar is hidden and every page is shown.
class ParvelTabs : public juce::Component, public MBRadioButtonDelegate
{
public:
    static constexpr int maxTabs = 10;
    static constexpr float buttonGap = 5.0f;

    struct Tab
    {
        juce::Component* page = nullptr;
        std::unique_ptr<MBRadioButtons::RadioButton> button;
        float width = 0.0f;
        float height = 0.0f;
    };

    explicit ParvelTabs(ContentComponent& container);

    // Registers a page (hidden until selected) with the tab's three images; false when the bar
    // is full.
    bool addTab(juce::Component* page, const juce::Image& active, const juce::Image& normal,
                const juce::Image& mouseDown);
    // Shows the first page, selected, and puts the bar into its container.
    void selectInitialTab();
    // Shows page `index` (a click on its tab) and has the editor lay out and render again.
    void radioButtonClicked(int index) override;
    void radioButtonEntered(int) override {}
    void radioButtonExited(int) override {}

    // Lays the buttons out left to right and returns the bar's width; the editor places the bar.
    int layoutButtons();
    // In the compact layout only the selected page is visible; in the full one every page is.
    void showPagesFor(bool compact);

    int getCount() const { return count; }
    int getSelected() const { return selected; }
    const Tab& getTab(int index) const { return tabs[(size_t)index]; }

    void resized() override;
    void paint(juce::Graphics&) override {}

private:
    void select(int index);

    ContentComponent& container;
    std::array<Tab, maxTabs> tabs;
    int selected = 0;
    int count = 0;
};
