#pragma once

// Where preset messages from outside the preset manager arrive: the text "r" (the user presets
// changed on disk: list them again) or the Base64 text of a preset file to apply. Nothing in the
// product sends them yet; PresetManagerController is the receiving end.
class PresetChangeObserver
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void presetMessageReceived(const char* text) = 0;
    };
};
