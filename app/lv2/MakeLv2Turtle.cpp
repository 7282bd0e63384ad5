// orvelund-lv2-turtle BUNDLE_DIR FACTORY_LIBRARY_DIR BINARY VERSION
//
// Writes the LV2 bundle's Turtle: the manifest, the plug-in with one control port per parameter
// (range, default and unit from the parameter table), its window, and the factory library as
// presets (each with its port values and its state chunk, so that a host's preset menu loads it
// exactly as the preset browser does). FACTORY_LIBRARY_DIR is the "Factory Presets" folder the
// build made; BINARY the plug-in's file name inside the bundle.
#include "Lv2Identity.h"
#include "ParameterText.h"
#include "PresetStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace
{
// Each of the four files is a standalone Turtle document, so every one starts with this full set
// of prefixes, even the ones that use only a few.
const juce::String prefixes = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                              "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                              "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix midi:  <http://lv2plug.in/ns/ext/midi#> .\n"
                              "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                              "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                              "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                              "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                              "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                              "@prefix time:  <http://lv2plug.in/ns/ext/time#> .\n"
                              "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                              "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
                              "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n";

// The text goes between the angle brackets as it is, with nothing escaped.
juce::String uri(const juce::String& text)
{
    return "<" + text + ">";
}

// Backslashes are escaped before quotes: the other order would double the backslash just put in
// front of each quote. Example: a"b becomes "a\"b".
juce::String quoted(const juce::String& text)
{
    return "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
}

// The shortest text that reads back as the same float, as a Turtle decimal or double.
juce::String number(float value)
{
    char text[32] = {};
    // Without a precision, std::to_chars writes the shortest form that reads back as the same
    // float, so 0.1f comes out as "0.1" and not 0.100000001. The length comes from the returned
    // end pointer.
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    juce::String result(text, (size_t)(end - text));
    // A bare "1" would read as an xsd:integer, so ".0" turns it into the decimal "1.0". "0.5" is
    // already a decimal and "1e-05" already a double, so both stay as they are.
    if (!result.containsAnyOf(".e"))
        result << ".0";
    return result;
}

juce::String slug(const juce::String& text)
{
    juce::String result;
    // Lowercases the text and turns everything but ASCII letters and digits into '-'. Example:
    // "Bass & Leads" becomes "bass---leads" here, and "bass-leads" after the loop below.
    for (auto c : text.toLowerCase())
        result << (juce::CharacterFunctions::isLetterOrDigit(c) && c < 128 ? juce::String::charToString(c)
                                                                           : "-");
    // One pass is not enough for longer runs: replace works on non-overlapping matches, so "---"
    // becomes "--". The loop repeats until no double dash is left.
    while (result.contains("--"))
        result = result.replace("--", "-");
    return result.trimCharactersAtStart("-").trimCharactersAtEnd("-");
}

juce::String controlPort(int index)
{
    // The range, default, unit, flags and scale points all come from ParameterText::portOf, the
    // same call unitsTurtle reads the units from.
    const auto port = ParameterText::portOf(index);
    juce::String ttl;
    // The last property here ends without " ;" so that each optional one below can open with "
    // ;\n". The caller closes the blank node.
    ttl << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
        << "\t\tlv2:index " << index << " ;\n"
        << "\t\tlv2:symbol " << quoted(Lv2Identity::symbolOf(index)) << " ;\n"
        << "\t\tlv2:name " << quoted(instrumentParameters[(size_t)index].name) << " ;\n"
        << "\t\tlv2:default " << number(port.defaultValue) << " ;\n"
        << "\t\tlv2:minimum " << number(port.minimum) << " ;\n"
        << "\t\tlv2:maximum " << number(port.maximum);
    if (juce::String(port.unit).isNotEmpty())
        ttl << " ;\n\t\tunits:unit units:" << port.unit;
    // Toggled ports and enumerated ports both carry lv2:integer as well.
    if (port.toggled)
        ttl << " ;\n\t\tlv2:portProperty lv2:toggled , lv2:integer";
    if (port.enumeration)
        ttl << " ;\n\t\tlv2:portProperty lv2:integer , lv2:enumeration";
    if (port.logarithmic)
        ttl << " ;\n\t\tlv2:portProperty pprops:logarithmic";
    // Scale points go through number() like the range, so a point's value is written in the same
    // form as the default, minimum and maximum.
    for (const auto& [value, label] : port.scalePoints)
        ttl << " ;\n\t\tlv2:scalePoint [ rdfs:label " << quoted(label) << " ; rdf:value " << number(value)
            << " ]";
    return ttl << "\n";
}

// How the units the ports use are printed, as LV2's unit vocabulary says. The bundle states it too:
// hosts read it only where that vocabulary is installed (Debian ships it with the LV2 headers, not
// with the hosts), and without it they print bare numbers.
struct UnitText
{
    const char* unit;
    const char* render;
    const char* symbol;
};
// Looked up by the text after "units:" in a port's unit. A unit missing from this table stops the
// whole run in unitsTurtle.
constexpr UnitText unitTexts[] = {
    {"pc", "%f%%", "%"},   {"s", "%f s", "s"},       {"ms", "%f ms", "ms"},
    {"hz", "%f Hz", "Hz"}, {"bpm", "%f BPM", "BPM"},
};

juce::String unitsTurtle()
{
    juce::StringArray used;
    // Each unit is collected once, in the order the parameters first use it, so each gets exactly
    // one description.
    for (int i = 0; i < instrumentParameterCount; ++i)
        if (juce::String(ParameterText::portOf(i).unit).isNotEmpty())
            used.addIfNotAlreadyThere(ParameterText::portOf(i).unit);
    juce::String ttl;
    for (const auto& unit : used)
    {
        const auto text = std::find_if(std::begin(unitTexts), std::end(unitTexts),
                                       [&](const UnitText& t) { return unit == t.unit; });
        // Throws rather than writing a unit with no description. main catches the exception,
        // prints it and returns 1, by which point manifest.ttl has already been written.
        if (text == std::end(unitTexts))
            throw std::runtime_error(("no printed form for the unit " + unit).toStdString());
        ttl << "units:" << unit << " units:render " << quoted(text->render) << " ;\n"
            << "\tunits:symbol " << quoted(text->symbol) << " .\n\n";
    }
    return ttl;
}

juce::String dspTurtle(const juce::String& version)
{
    // main has already checked that the version has exactly three dot-separated parts, so parts[1]
    // and parts[2] exist. Only minor and micro are written: "1.4.2" gives minorVersion 4 and
    // microVersion 2.
    const auto parts = juce::StringArray::fromTokens(version, ".", "");
    juce::String ttl = prefixes;
    // Both audio ports name this group in pg:group, and the plug-in names it as pg:mainOutput.
    const auto output = uri(Lv2Identity::pluginUri + "#output");
    ttl << output << "\n"
        << "\ta pg:StereoGroup , pg:OutputGroup ;\n"
        << "\tlv2:symbol \"output\" ;\n"
        << "\trdfs:label \"Output\" .\n\n"
        << uri(Lv2Identity::stateKey) << "\n"
        << "\ta rdf:Property ;\n"
        << "\trdfs:label \"Orvelund state\" ;\n"
        << "\trdfs:comment \"The instrument's state: its 31 parameter values and the preset they came "
           "from.\" .\n\n"
        << unitsTurtle() << uri(Lv2Identity::pluginUri) << "\n"
        << "\ta lv2:Plugin , lv2:InstrumentPlugin , doap:Project ;\n"
        << "\tdoap:name \"Orvelund\" ;\n"
        << "\tdoap:maintainer [\n"
        << "\t\tfoaf:name \"Mossbrink\" ;\n"
        << "\t\tfoaf:homepage <https://mossbrink.example> ;\n"
        << "\t\tfoaf:mbox <mailto:support@mossbrink.example>\n"
        << "\t] ;\n"
        << "\tlv2:minorVersion " << parts[1].getIntValue() << " ;\n"
        << "\tlv2:microVersion " << parts[2].getIntValue() << " ;\n"
        << "\tlv2:requiredFeature urid:map ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable , opts:options ;\n"
        << "\topts:supportedOption bufs:maxBlockLength ;\n"
        << "\tlv2:extensionData state:interface ;\n"
        << "\tui:ui " << uri(Lv2Identity::uiUri) << " ;\n"
        << "\tpg:mainOutput " << output << " ;\n"
        << "\tlv2:port [\n";
    // The control ports take indices 0 to instrumentParameterCount - 1 in parameter order. The "]
    // , [" after each one opens the blank node that the next port, and finally the events port,
    // fills.
    for (int i = 0; i < instrumentParameterCount; ++i)
        ttl << controlPort(i) << "\t] , [\n";
    // The events and audio ports take their indices from Lv2Identity rather than counting on from
    // the loop. The last port closes the list with "] .".
    ttl << "\t\ta lv2:InputPort , atom:AtomPort ;\n"
        << "\t\tatom:bufferType atom:Sequence ;\n"
        << "\t\tatom:supports midi:MidiEvent , time:Position ;\n"
        << "\t\tlv2:designation lv2:control ;\n"
        << "\t\tlv2:index " << (int)Lv2Identity::eventsPort << " ;\n"
        << "\t\tlv2:symbol \"events\" ;\n"
        << "\t\tlv2:name \"Events\"\n"
        << "\t] , [\n"
        << "\t\ta lv2:OutputPort , lv2:AudioPort ;\n"
        << "\t\tlv2:index " << (int)Lv2Identity::leftOutputPort << " ;\n"
        << "\t\tlv2:symbol \"out_left\" ;\n"
        << "\t\tlv2:name \"Left\" ;\n"
        << "\t\tpg:group " << output << " ;\n"
        << "\t\tlv2:designation pg:left\n"
        << "\t] , [\n"
        << "\t\ta lv2:OutputPort , lv2:AudioPort ;\n"
        << "\t\tlv2:index " << (int)Lv2Identity::rightOutputPort << " ;\n"
        << "\t\tlv2:symbol \"out_right\" ;\n"
        << "\t\tlv2:name \"Right\" ;\n"
        << "\t\tpg:group " << output << " ;\n"
        << "\t\tlv2:designation pg:right\n"
        << "\t] .\n";
    return ttl;
}

juce::String uiTurtle(const juce::String& binary)
{
    juce::String ttl = prefixes;
    // Lv2UiInstance::create gives up without a parent window or access to the plug-in instance,
    // which is why parent and instance-access are required features here. Resize and touch are
    // only used when the host offers them.
    ttl << uri(Lv2Identity::uiUri) << "\n"
        << "\ta ui:X11UI ;\n"
        << "\tui:binary <" << binary << "> ;\n"
        << "\tlv2:requiredFeature ui:idleInterface , ui:parent , <http://lv2plug.in/ns/ext/instance-access> "
           ";\n"
        << "\tlv2:optionalFeature ui:resize , ui:touch ;\n"
        << "\tlv2:extensionData ui:idleInterface , ui:resize .\n";
    return ttl;
}

struct Preset
{
    juce::String uri;
    juce::String label;
    juce::String category;
    juce::MemoryBlock chunk; // the values and the preset's identity, as a host state holds them
};

std::vector<Preset> factoryPresets(const juce::File& library)
{
    // createTempFile names a file that does not exist yet. As the store's user folder, it keeps
    // real user presets out of the scan, and it is removed once the factory files have been read.
    const auto scratch = juce::File::createTempFile("orvelund-lv2-turtle");
    SupportFolders folders;
    folders.userFolder = scratch;
    folders.sharedFolder = library.getParentDirectory();
    // The payload size is four bytes per parameter, one float each.
    PresetStore store("orvelundpreset", "group.mossbrink.orvelund", instrumentParameterCount * 4, folders);

    std::vector<Preset> presets;
    for (const auto& category : store.getCategories())
    {
        if (category.isUser)
            continue;
        for (const auto& entry : category.presets)
        {
            const auto payload = store.readPresetFile(juce::File(entry.path));
            // A file that fails to read, or whose payload is not exactly one float per parameter,
            // is skipped without a message. For example, 31 parameters need 124 bytes.
            if (!payload || payload->getSize() != (size_t)instrumentParameterCount * 4)
                continue;
            Preset preset;
            // The URI is built from the slugs of the category and the preset name, so two names
            // that slug alike would give the same URI.
            preset.uri =
                Lv2Identity::pluginUri + "/presets/" + slug(category.displayName) + "/" + slug(entry.name);
            preset.label = category.displayName + ": " + entry.name;
            preset.category = category.displayName;
            preset.chunk = *payload;
            {
                // The stream trims the block to what it wrote when it closes, so it must close
                // before the block moves.
                juce::MemoryOutputStream trailer(preset.chunk, true);
                // With appendToExistingBlockContent set, the stream writes after the values. The
                // chunk therefore becomes 4 * count + 8 bytes: 132 for 31 parameters.
                trailer.writeInt(category.displayName.hashCode());
                trailer.writeInt(entry.name.hashCode());
            }
            presets.push_back(std::move(preset));
        }
    }
    scratch.deleteRecursively();
    return presets;
}

juce::String bankUri(const juce::String& category)
{
    // Both the bank's own declaration and each preset's pset:bank call this, so the same slug
    // links them.
    return uri(Lv2Identity::pluginUri + "/banks/" + slug(category));
}

// Each category is a bank as well: hosts that know banks (jalv) list the presets under their
// categories; the others show the category in the preset's name.
juce::String presetsTurtle(const std::vector<Preset>& presets)
{
    juce::String ttl = prefixes;
    juce::StringArray categories;
    // Categories are kept in the order their first preset appears, with no duplicates.
    for (const auto& preset : presets)
        categories.addIfNotAlreadyThere(preset.category);
    for (const auto& category : categories)
        ttl << bankUri(category) << "\n"
            << "\ta pset:Bank ;\n"
            << "\trdfs:label " << quoted(category) << " .\n\n";
    for (const auto& preset : presets)
    {
        ttl << uri(preset.uri) << "\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo " << uri(Lv2Identity::pluginUri) << " ;\n"
            << "\tpset:bank " << bankUri(preset.category) << " ;\n"
            << "\trdfs:label " << quoted(preset.label) << " ;\n"
            << "\tlv2:port [\n";
        // The first bytes of the chunk are the preset's floats. swapIfBigEndian reads them as
        // little-endian on either host byte order. The trailing hashes are never read here.
        const auto* values = static_cast<const float*>(preset.chunk.getData());
        for (int i = 0; i < instrumentParameterCount; ++i)
        {
            const float value = juce::ByteOrder::swapIfBigEndian(values[i]);
            ttl << "\t\tlv2:symbol " << quoted(Lv2Identity::symbolOf(i)) << " ;\n"
                << "\t\tpset:value " << number(ParameterText::toPort(i, value)) << "\n"
                << (i + 1 < instrumentParameterCount ? "\t] , [\n" : "\t] ;\n");
        }
        // The whole chunk, hashes included, goes in as base64 under the state key. A host loading
        // the preset thus gets both the port values and the full state.
        ttl << "\tstate:state [\n"
            << "\t\t" << uri(Lv2Identity::stateKey) << " "
            << quoted(juce::Base64::toBase64(preset.chunk.getData(), preset.chunk.getSize()))
            << "^^xsd:base64Binary\n"
            << "\t] .\n\n";
    }
    return ttl;
}

juce::String manifestTurtle(const juce::String& binary, const std::vector<Preset>& presets)
{
    juce::String ttl = prefixes;
    ttl << uri(Lv2Identity::pluginUri) << "\n"
        << "\ta lv2:Plugin ;\n"
        << "\tlv2:binary <" << binary << "> ;\n"
        << "\trdfs:seeAlso <dsp.ttl> .\n\n"
        << uri(Lv2Identity::uiUri) << "\n"
        << "\ta ui:X11UI ;\n"
        << "\tui:binary <" << binary << "> ;\n"
        << "\trdfs:seeAlso <ui.ttl> .\n\n";
    // Each preset appears here with its label and a pointer to presets.ttl, where its values and
    // state are kept.
    for (const auto& preset : presets)
        ttl << uri(preset.uri) << "\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo " << uri(Lv2Identity::pluginUri) << " ;\n"
            << "\trdfs:label " << quoted(preset.label) << " ;\n"
            << "\trdfs:seeAlso <presets.ttl> .\n\n";
    return ttl;
}

bool writeFile(const juce::File& file, const juce::String& text)
{
    // The two false flags write UTF-8 with no byte-order mark, and "\n" keeps the line endings LF
    // on every platform.
    if (file.replaceWithText(text, false, false, "\n"))
        return true;
    std::fprintf(stderr, "orvelund-lv2-turtle: cannot write %s\n", file.getFullPathName().toRawUTF8());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    // Usage errors return 2; missing input and failed writes return 1.
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: orvelund-lv2-turtle BUNDLE_DIR FACTORY_LIBRARY_DIR BINARY VERSION\n");
        return 2;
    }
    // Relative paths are resolved against the working directory.
    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::File library = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    const juce::String binary(argv[3]);
    const juce::String version(argv[4]);
    if (!library.isDirectory())
    {
        std::fprintf(stderr, "orvelund-lv2-turtle: no factory library at %s\n",
                     library.getFullPathName().toRawUTF8());
        return 1;
    }
    if (juce::StringArray::fromTokens(version, ".", "").size() != 3)
    {
        std::fprintf(stderr, "orvelund-lv2-turtle: the version must be MAJOR.MINOR.MICRO, not %s\n", argv[4]);
        return 2;
    }
    const auto presets = factoryPresets(library);
    // An empty library most likely means the wrong folder was given, so nothing is written.
    if (presets.empty())
    {
        std::fprintf(stderr, "orvelund-lv2-turtle: no presets in %s\n",
                     library.getFullPathName().toRawUTF8());
        return 1;
    }
    // createDirectory also reports success when the folder already exists, so running again over
    // an existing bundle replaces its files.
    if (!bundle.createDirectory())
        return 1;
    try
    {
        // The && chain stops at the first failed write, so the files after it are left as they
        // were.
        const bool ok = writeFile(bundle.getChildFile("manifest.ttl"), manifestTurtle(binary, presets)) &&
                        writeFile(bundle.getChildFile("dsp.ttl"), dspTurtle(version)) &&
                        writeFile(bundle.getChildFile("ui.ttl"), uiTurtle(binary)) &&
                        writeFile(bundle.getChildFile("presets.ttl"), presetsTurtle(presets));
        return ok ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "orvelund-lv2-turtle: %s\n", error.what());
        return 1;
    }
}
