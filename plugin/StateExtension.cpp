#include "StateExtension.h"

#include <cstring>

namespace StateExtension
{
namespace
{
constexpr uint32_t magic = 'O' | ('r' << 8) | ('v' << 16) | ('X' << 24);
// No name or text of a tuning is longer: the texts are refused past this size when loaded.
constexpr uint32_t largestString = (uint32_t)Tuning::maxTextBytes;

void writeString(juce::MemoryOutputStream& out, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    const auto bytes = utf8.sizeInBytes() - 1; // without the terminating zero
    out.writeInt((int)bytes);
    out.write(utf8.getAddress(), bytes);
}

// Reads forward through the block, refusing whatever would run past its end.
class Reader
{
public:
    Reader(const uint8_t* blockData, uint32_t blockSize)
        : data(blockData)
        , size(blockSize)
    {
    }

    bool bytes(void* destination, uint32_t count)
    {
        if (count > size - position)
            return false;
        std::memcpy(destination, data + position, count);
        position += count;
        return true;
    }

    bool string(juce::String& text)
    {
        uint32_t length = 0;
        if (!word(length) || length > largestString || length > size - position)
            return false;
        const auto* start = reinterpret_cast<const char*>(data + position);
        if (!juce::CharPointer_UTF8::isValidString(start, (int)length) ||
            std::memchr(start, 0, length) != nullptr)
            return false;
        text = juce::String::fromUTF8(start, (int)length);
        position += length;
        // What JUCE lets through but would not write back the same (overlong forms) is damage.
        return text.getNumBytesAsUTF8() == length && std::memcmp(text.toRawUTF8(), start, length) == 0;
    }

    bool atEnd() const { return position == size; }

private:
    bool word(uint32_t& value)
    {
        uint8_t raw[4];
        if (!bytes(raw, 4))
            return false;
        value = juce::ByteOrder::littleEndianInt(raw);
        return true;
    }

    const uint8_t* data;
    uint32_t size;
    uint32_t position = 0;
};
} // namespace

void append(juce::MemoryBlock& destination, const Contents& contents)
{
    juce::MemoryBlock body;
    {
        juce::MemoryOutputStream out(body, false);
        out.write(contents.map.data(), contents.map.size());
        for (const auto* text : {&contents.tuning.sclName, &contents.tuning.sclText, &contents.tuning.kbmName,
                                 &contents.tuning.kbmText})
            writeString(out, *text);
    }
    juce::MemoryOutputStream out(destination, true); // JUCE streams write little-endian
    out.writeInt((int)magic);
    out.writeInt((int)version);
    out.writeInt((int)body.getSize());
    out.write(body.getData(), body.getSize());
}

std::optional<Contents> read(const uint8_t* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < offset + headerSize)
        return std::nullopt;
    if (ParameterBlock::readWord(data, sizeInBytes, offset) != magic ||
        ParameterBlock::readWord(data, sizeInBytes, offset + 4) != version)
        return std::nullopt;
    const uint32_t length = ParameterBlock::readWord(data, sizeInBytes, offset + 8);
    // The length must cover the fields exactly (checked as they are read); bytes past the block
    // are left for whatever may follow it one day.
    if (length > (uint32_t)(sizeInBytes - offset - headerSize))
        return std::nullopt;

    Reader reader(data + offset + headerSize, length);
    Contents contents;
    auto& tuning = contents.tuning;
    if (!reader.bytes(contents.map.data(), (uint32_t)contents.map.size()) || !reader.string(tuning.sclName) ||
        !reader.string(tuning.sclText) || !reader.string(tuning.kbmName) || !reader.string(tuning.kbmText) ||
        !reader.atEnd())
        return std::nullopt;
    return contents;
}
} // namespace StateExtension
