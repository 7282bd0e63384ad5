// The LV2 bundle's entry points: the plug-in and its window, from one binary.
#include "Lv2Plugin.h"
#include "Lv2Ui.h"

extern "C"
{
    LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
    {
        return index == 0 ? &Lv2PluginInstance::descriptor : nullptr;
    }

    LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
    {
        return index == 0 ? &Lv2UiInstance::descriptor : nullptr;
    }
}
