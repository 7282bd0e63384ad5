/*
 * Turns a kept tuning into a display name and a key table, and reads Scala files from disk.
 * makeTable parses the scale, or takes twelve equal divisions when only a mapping is given, then
 * the mapping if there is one, and builds the table; each failure is prefixed with the label of
 * the file it is blamed on.
 */
#include "TuningSource.h"

namespace
{
const juce::String standardName{"12-TET"};

juce::String nameOr(const juce::String& name, const char* fallback)
{
    return name.isNotEmpty() ? name : juce::String(fallback);
}
} // namespace

juce::String TuningSource::displayName() const
{
    // A scale with text but no name and a mapping named "a.kbm" read "scale + a.kbm".
    auto name = hasScale() ? nameOr(sclName, "scale") : standardName;
    if (hasMapping())
        name << " + " << nameOr(kbmName, "keyboard mapping");
    return name;
}

Tuning::Result<Tuning::FrequencyTable> TuningSource::makeTable() const
{
    // The standard table needs no parsing and cannot fail.
    if (isStandard())
        return {Tuning::standardTable(), {}};

    const auto sclLabel = hasScale() ? nameOr(sclName, "scale") : standardName;
    const auto kbmLabel = nameOr(kbmName, "keyboard mapping");
    const auto failure = [](const juce::String& label,
                            const std::string& error) -> Tuning::Result<Tuning::FrequencyTable> {
        return {std::nullopt, (label + ": " + juce::String(error)).toStdString()};
    };

    auto scale = hasScale() ? Tuning::parseScale(sclText.toStdString())
                            : Tuning::Result<Tuning::Scale>{Tuning::equalDivisions(12), {}};
    if (!scale)
        return failure(sclLabel, scale.error);
    if (!hasMapping())
    {
        auto table = Tuning::makeTable(*scale.value, nullptr);
        // Without a mapping a failed table is blamed on the scale.
        return table ? table : failure(sclLabel, table.error);
    }
    const auto mapping = Tuning::parseKeyboardMapping(kbmText.toStdString());
    if (!mapping)
        return failure(kbmLabel, mapping.error);
    // What is left to go wrong (an unmapped reference note, no audible key) is the mapping's.
    auto table = Tuning::makeTable(*scale.value, &*mapping.value);
    return table ? table : failure(kbmLabel, table.error);
}

juce::String TuningSource::readFile(const juce::File& file, juce::String& text)
{
    if (!file.existsAsFile())
        return "cannot find " + file.getFullPathName().quoted();
    // Checked before loading, so an oversized file is never read into memory.
    if (file.getSize() > (juce::int64)Tuning::maxTextBytes)
        return file.getFileName() + ": the file is larger than 1 MB";
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data))
        return "cannot read " + file.getFullPathName().quoted();
    const auto* bytes = static_cast<const char*>(data.getData());
    const auto size = data.getSize();
    if (juce::CharPointer_UTF8::isValidString(bytes, (int)size))
    {
        text = juce::String::fromUTF8(bytes, (int)size);
        return {};
    }
    // Latin-1: each byte is its own code point.
    juce::String latin1;
    // Two bytes per input byte: code points above 127 take two bytes as UTF-8.
    latin1.preallocateBytes(2 * size);
    // Byte 0xE9 becomes U+00E9.
    for (size_t i = 0; i < size; ++i)
        latin1 += (juce::juce_wchar)(unsigned char)bytes[i];
    text = latin1;
    return {};
}
