#include "PluginHosting.h"

#include <gtest/gtest.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <dlfcn.h>

#include <cstring>

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(Format format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    if (format == Format::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        pluginFormat->findAllTypesForFile(found, ORVELUND_VST3_BUNDLE);
    }
    else
    {
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
        const juce::File bundle(ORVELUND_LV2_BUNDLE);
        pluginFormat->searchPathsForPlugins(
            juce::FileSearchPath(bundle.getParentDirectory().getFullPathName()), false, false);
        pluginFormat->findAllTypesForFile(found, ORVELUND_LV2_URI);
    }
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = pluginFormat->createInstanceFromDescription(*found[0], 44100.0, 512, error);
    EXPECT_TRUE(error.isEmpty()) << error;
    // An LV2 instance prepared, as a host prepares a plug-in before it sets anything: JUCE's LV2
    // hosting makes the instance anew in prepareToPlay, from a saved state that holds only the
    // parameter changes already processed.
    if (instance != nullptr && format == Format::lv2)
        instance->prepareToPlay(44100.0, 512);
    return instance;
}

std::string formatName(Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

// The instrument's own state chunk inside each format's saved state. JUCE's VST3 hosting keeps
// the component state as Base64 text in an XML document; the VST3 wrapper appends private data
// (ending in "JUCEPrivateData") to the chunk. JUCE's LV2 hosting keeps the LV2 state as Turtle
// text, where the plug-in's chunk is a base64Binary literal.
namespace
{
const juce::String privateDataMagic{"JUCEPrivateData"};
const juce::String lv2ChunkKey = juce::String(ORVELUND_LV2_URI) + "#state>";

// The text between the quotes of the chunk's literal: "..." or, as lilv writes longer ones,
// """...""" over several lines.
juce::Range<int> lv2ChunkText(const juce::String& state)
{
    const auto key = state.indexOf(lv2ChunkKey);
    if (key < 0)
        return {};
    const auto quote = state.indexOfChar(key + lv2ChunkKey.length(), '"');
    if (quote < 0)
        return {};
    const auto delimiter = state.substring(quote).startsWith("\"\"\"") ? juce::String("\"\"\"") : juce::String("\"");
    const auto from = quote + delimiter.length();
    const auto to = state.indexOf(from, delimiter);
    return to < 0 ? juce::Range<int>() : juce::Range<int>(from, to);
}
} // namespace

juce::MemoryBlock chunkFromState(Format format, const juce::MemoryBlock& state)
{
    juce::MemoryBlock chunk;
    if (format == Format::vst3)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize());
        if (xml == nullptr || xml->getChildByName("IComponent") == nullptr)
            return {};
        chunk.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());
        const auto size = chunk.getSize();
        const auto magicSize = (size_t)privateDataMagic.length();
        const auto* bytes = static_cast<const char*>(chunk.getData());
        if (size > magicSize + 16 &&
            std::memcmp(bytes + size - magicSize, privateDataMagic.toRawUTF8(), magicSize) == 0)
        {
            uint64_t privateSize = 0;
            std::memcpy(&privateSize, bytes + size - magicSize - 8, 8);
            chunk.setSize(size - magicSize - 8 - (size_t)privateSize - 8);
        }
        return chunk;
    }
    const auto text = state.toString();
    const auto range = lv2ChunkText(text);
    if (range.isEmpty())
        return {};
    juce::MemoryOutputStream decoded(chunk, false);
    juce::Base64::convertFromBase64(decoded, text.substring(range.getStart(), range.getEnd()).removeCharacters(" \t\r\n"));
    decoded.flush();
    return chunk;
}

// A format's saved state (from a fresh instance) carrying another chunk.
juce::MemoryBlock stateWithChunk(Format format, const juce::MemoryBlock& templateState,
                                 const juce::MemoryBlock& chunk)
{
    juce::MemoryBlock state;
    if (format == Format::vst3)
    {
        auto xml =
            juce::AudioProcessor::getXmlFromBinary(templateState.getData(), (int)templateState.getSize());
        auto* component = xml->getChildByName("IComponent");
        component->deleteAllTextElements();
        component->addTextElement(chunk.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary(*xml, state);
        return state;
    }
    const auto text = templateState.toString();
    const auto range = lv2ChunkText(text);
    const auto replaced = text.substring(0, range.getStart()) +
                          juce::Base64::toBase64(chunk.getData(), chunk.getSize()) + text.substring(range.getEnd());
    state.append(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
    return state;
}

// JUCE's VST3 hosting lists programs only through a program-change parameter, which JUCE's VST3
// wrapper publishes only for more than one program; hosts read the program list from the edit
// controller's unit information instead, as this does.
std::vector<std::string> vst3ProgramNames(juce::AudioPluginInstance& loaded)
{
    using namespace Steinberg;
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } finder;
    loaded.getExtensions(finder);
    if (finder.component == nullptr)
        return {};

    // The bundle's module is loaded already; this only finds it again.
    const auto binary = juce::File(ORVELUND_VST3_BUNDLE).getChildFile("Contents/x86_64-linux/Orvelund.so");
    void* module = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr)
        return {};
    using GetFactory = IPluginFactory*(PLUGIN_API*)();
    auto* getFactory = reinterpret_cast<GetFactory>(dlsym(module, "GetPluginFactory"));
    IPluginFactory* factory = getFactory != nullptr ? getFactory() : nullptr;

    std::vector<std::string> names;
    for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
    {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk ||
            std::strcmp(info.category, kVstComponentControllerClass) != 0)
            continue;
        Vst::IEditController* controller = nullptr;
        if (factory->createInstance(info.cid, Vst::IEditController::iid, (void**)&controller) != kResultOk)
            break;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IUnitInfo* units = nullptr;
        controller->queryInterface(Vst::IConnectionPoint::iid, (void**)&controllerPoint);
        finder.component->queryInterface(Vst::IConnectionPoint::iid, (void**)&componentPoint);
        controller->queryInterface(Vst::IUnitInfo::iid, (void**)&units);
        if (controllerPoint != nullptr && componentPoint != nullptr && units != nullptr &&
            controllerPoint->connect(componentPoint) == kResultOk)
        {
            for (int32 list = 0; list < units->getProgramListCount(); ++list)
            {
                Vst::ProgramListInfo listInfo{};
                if (units->getProgramListInfo(list, listInfo) != kResultOk)
                    continue;
                for (int32 program = 0; program < listInfo.programCount; ++program)
                {
                    Vst::String128 name{};
                    if (units->getProgramName(listInfo.id, program, name) == kResultOk)
                        names.push_back(juce::String(juce::CharPointer_UTF16(
                                                         (const juce::CharPointer_UTF16::CharType*)name))
                                            .toStdString());
                }
            }
            controllerPoint->disconnect(componentPoint);
        }
        for (FUnknown* object :
             std::initializer_list<FUnknown*>{units, componentPoint, controllerPoint, controller})
            if (object != nullptr)
                object->release();
        break;
    }
    dlclose(module);
    return names;
}
