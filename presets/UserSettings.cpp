/*
 * Each call opens the settings file afresh as an XML properties file, so nothing is held between
 * calls. setValue saves straight away and reports whether that save succeeded.
 */
#include "UserSettings.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Written by setValue itself, never later from a timer.
    options.millisecondsBeforeSaving = -1;
    return options;
}
} // namespace

UserSettings::UserSettings(juce::File settingsFile)
    : file(std::move(settingsFile))
{
}

juce::String UserSettings::getValue(const juce::String& key, const juce::String& fallback) const
{
    // A file that is missing or cannot be read yields no properties, so the fallback is returned.
    const juce::PropertiesFile properties(file, fileOptions());
    return properties.getValue(key, fallback);
}

int UserSettings::getIntValue(const juce::String& key, int fallback) const
{
    const juce::PropertiesFile properties(file, fileOptions());
    return properties.getIntValue(key, fallback);
}

bool UserSettings::setValue(const juce::String& key, const juce::var& value)
{
    juce::PropertiesFile properties(file, fileOptions());
    properties.setValue(key, value);
    // A failed save leaves the file as it was and returns false.
    return properties.save();
}
