/*
 * Builds the preset catalogue when constructed. Each sub-folder of the factory presets folder
 * becomes a category, and the user folder is added as the last one. scanCategory fills each
 * category with the files that carry the preset extension and that readPresetFile accepts. The
 * current record sits beside the lists; scanCategory, savePreset and selectPreset overwrite it
 * with a copy of a listed entry, so it never points into the lists. Saving writes through
 * writePresetFile and then re-lists the user category so that the new file can be found and made
 * current.
 */
#include "PresetStore.h"

#include "PresetFileFormat.h"

#include <algorithm>
#include <cstring>
#include <iostream>

PresetStore::PresetStore(const juce::String& fileExtension, const juce::String& appGroup, int legacySize,
                         SupportFolders supportFolders)
    : extension(fileExtension)
    , appGroupIdentifier(appGroup)
    , legacyPresetSize(legacySize)
    , folders(std::move(supportFolders))
{
    // Until a preset is selected the record stays not valid and carries only this name.
    current.name = "missing preset";
    buildCategories();
}

void PresetStore::buildCategories()
{
    categories.clear();
    const auto factoryRoot = folders.factoryPresetsFolder();
    for (const auto& folder : listChildren(factoryRoot, juce::File::findDirectories, "*"))
    {
        PresetCategory category;
        category.isUser = false;
        category.folderName = folder.getFileName();
        // Factory folder names drop everything up to the first underscore: "01_Bass" lists as
        // "Bass".
        category.displayName = displayNameFromFileName(category.folderName, false);
        // A category's index is its position in the vector, which scanCategory stores in each
        // entry's categoryIndex.
        category.index = (int)categories.size();
        categories.push_back(std::move(category));
        // The category is scanned right after it is pushed, so the last position is its own index.
        scanCategory((int)categories.size() - 1);
    }

    // The user category is pushed last, which is what getUserCategoryIndex (size − 1) relies on.
    PresetCategory user;
    user.isUser = true;
    // Listed under its folder's own name, "User Presets".
    user.folderName = folders.userPresetsFolder().getFileName();
    user.displayName = user.folderName;
    user.index = (int)categories.size();
    categories.push_back(std::move(user));
    scanCategory((int)categories.size() - 1);
}

juce::File PresetStore::folderOf(const PresetCategory& category) const
{
    if (category.isUser)
        return folders.userPresetsFolder();
    // A factory category is found again by its folder name under the factory root.
    return folders.factoryPresetsFolder().getChildFile(category.folderName);
}

juce::Array<juce::File> PresetStore::listChildren(const juce::File& folder, int whatToFind,
                                                  const juce::String& wildcard)
{
    juce::Array<juce::File> children;
    // An empty path or a missing folder gives an empty list. A missing factory root therefore
    // leaves only the user category.
    if (folder.getFullPathName().isEmpty() || !folder.isDirectory())
        return children;
    // Only direct children are listed, not sub-folders' contents, and symbolic links are followed.
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, wildcard, whatToFind, juce::File::FollowSymlinks::yes))
        children.add(entry.getFile());
    // Plain character order ignoring case, not numeric: "10_Pad" sorts before "2_Bass".
    std::sort(children.begin(), children.end(),
              [](const juce::File& a, const juce::File& b)
              { return a.getFullPathName().compareIgnoreCase(b.getFullPathName()) < 0; });
    return children;
}

bool PresetStore::scanCategory(int categoryIndex)
{
    // An index outside the list returns false and changes nothing.
    if (categoryIndex < 0 || categoryIndex >= (int)categories.size())
        return false;
    auto& category = categories[(size_t)categoryIndex];
    const auto folder = folderOf(category);
    // This check comes before the clear, so a folder that has vanished keeps its previous list.
    if (!folder.isDirectory())
        return false;

    category.presets.clear();
    for (const auto& file : listChildren(folder, juce::File::findFiles, "*." + extension))
    {
        // Files that fail to read or decode are skipped silently, so an entry's index counts
        // accepted files only, not files in the folder.
        if (!readPresetFile(file))
            continue;

        PresetEntry entry;
        entry.valid = true;
        // For a user file the last extension is dropped: "My.Lead.ext" lists as "My.Lead".
        entry.name = displayNameFromFileName(file.getFileName(), category.isUser);
        entry.index = (int)category.presets.size();
        entry.categoryIndex = categoryIndex;
        entry.isUser = category.isUser;
        entry.path = file.getFullPathName();
        category.presets.push_back(entry);

        // Keeps the current record's index and path right after a re-listing.
        if (current.valid && current.categoryIndex == categoryIndex && current.name.compare(entry.name) == 0)
            current = entry;
    }
    return true;
}

std::optional<juce::MemoryBlock> PresetStore::readPresetFile(const juce::File& file) const
{
    const auto size = file.getSize();
    if (size > maximumFileSize)
        return std::nullopt;
    juce::MemoryBlock bytes;
    // A file whose size changed between the size check and the load is rejected as well.
    if (!file.loadFileAsData(bytes) || (int64_t)bytes.getSize() != size)
        return std::nullopt;
    return decodePresetData(bytes.getData(), bytes.getSize());
}

bool PresetStore::isValidPresetData(const void* bytes, size_t length) const
{
    return PresetFileFormat::isValidPresetData(bytes, length, legacyPresetSize);
}

std::optional<juce::MemoryBlock> PresetStore::decodePresetData(const void* bytes, size_t length) const
{
    return PresetFileFormat::decodePresetData(bytes, length, legacyPresetSize);
}

juce::String PresetStore::displayNameFromFileName(const juce::String& fileName, bool isUser)
{
    // Example: the factory file "03_Warm_Pad.ext" splits into "03", "Warm", "Pad.ext". Dropping
    // the first piece gives "Warm_Pad.ext", and dropping the part after the last dot gives
    // "Warm_Pad".
    juce::String name = fileName;
    if (!isUser)
    {
        juce::StringArray pieces;
        pieces.addTokens(fileName, "_", "");
        // A factory name without an underscore has no prefix to drop and shows as "Unknown name".
        if (pieces.size() < 2)
            return "Unknown name";
        pieces.remove(0);
        name = pieces.joinIntoString("_");
    }

    juce::StringArray pieces;
    pieces.addTokens(name, ".", "");
    // A name with no dot is returned whole.
    if (pieces.size() < 2)
        return name;
    pieces.remove(pieces.size() - 1);
    return pieces.joinIntoString(".");
}

bool PresetStore::savePreset(const juce::MemoryBlock& data, const juce::String& name, int categoryIndex)
{
    const auto* category = categoryAt(categoryIndex);
    // Only the user category takes saves, and only under a name that isValidPresetName accepts.
    if (category == nullptr || !category->isUser || !isValidPresetName(name))
        return false;

    bool blocked = false;
    const auto folder = folders.userPresetsFolder();
    // A plain file standing where the user folder should be blocks the write.
    if (folder.exists() && !folder.isDirectory())
    {
        std::cout << "Invalid path (pathname is file)" << std::endl;
        blocked = true;
    }
    else if (!folder.exists())
        folder.createDirectory();

    const bool written = !blocked && writePresetFile(folder.getChildFile(name + "." + extension), data);

    // The category is re-scanned and a match made current even when the write was blocked or
    // failed. Only the return value tells whether the file was written.
    scanCategory(categoryIndex);

    // The exact name first: on a case-sensitive file system "Lead" and "lead" are two presets, and
    // the one just saved is the one to make current.
    const auto& presets = categories[(size_t)categoryIndex].presets;
    auto match = std::find_if(presets.begin(), presets.end(),
                              [&](const PresetEntry& entry) { return entry.name.compare(name) == 0; });
    if (match == presets.end())
        match =
            std::find_if(presets.begin(), presets.end(),
                         [&](const PresetEntry& entry) { return entry.name.compareIgnoreCase(name) == 0; });
    if (match != presets.end())
        current = *match;
    return written;
}

bool PresetStore::isValidPresetName(const juce::String& name) const
{
    // With a three-letter extension, a plain ASCII name may have at most 251 characters, since 251
    // + 1 + 3 = 255 bytes.
    if (name.trim().isEmpty() || name.containsChar('/'))
        return false;
    for (const auto character : name)
        if (character < 0x20 || character == 0x7f)
            return false;
    return (name + "." + extension).getNumBytesAsUTF8() <= 255;
}

bool PresetStore::writePresetFile(const juce::File& target, const juce::MemoryBlock& payload)
{
    // The header is added here, so size is that of the whole file, not of the payload.
    const auto file = PresetFileFormat::encodePresetFile(payload);
    const auto* data = file.getData();
    const auto size = file.getSize();
    // A directory at the target is refused before any temporary file is made.
    if (target.isDirectory())
        return false;
    // A short name of its own, hidden and without the preset extension, so that a left-over never
    // shows up in a preset list and a long target name cannot make it too long.
    const auto temporary = target.getSiblingFile(
        ".orvelund-" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()) + ".partial");

    bool complete = false;
    {
        // The stream lives in its own scope so that it is closed before the file is read back
        // below.
        juce::FileOutputStream stream(temporary, 16384);
        if (stream.openedOk())
        {
            complete = stream.write(data, size);
            stream.flush();
            complete = complete && stream.getStatus().wasOk();
        }
    }
    // The stream does not notice a short write (a full disk, a file size limit), so check what
    // actually reached the file before it replaces anything.
    if (complete)
    {
        juce::MemoryBlock written;
        // An empty file skips the memcmp and matches on size alone.
        complete = temporary.loadFileAsData(written) && written.getSize() == size &&
                   (size == 0 || std::memcmp(written.getData(), data, size) == 0);
    }
    if (complete)
        complete = temporary.replaceFileIn(target);
    if (!complete)
        temporary.deleteFile();
    return complete;
}

const PresetCategory* PresetStore::categoryAt(int index) const
{
    // The pointer points into the vector, so it must not be kept across anything that rebuilds the
    // lists.
    return index >= 0 && index < (int)categories.size() ? &categories[(size_t)index] : nullptr;
}

const PresetEntry* PresetStore::presetAt(int categoryIndex, int presetIndex) const
{
    const auto* category = categoryAt(categoryIndex);
    if (category == nullptr || presetIndex < 0 || presetIndex >= (int)category->presets.size())
        return nullptr;
    return &category->presets[(size_t)presetIndex];
}

bool PresetStore::selectPreset(int categoryIndex, int presetIndex)
{
    const auto* entry = presetAt(categoryIndex, presetIndex);
    if (entry == nullptr)
        return false;
    // The copied entry has deletedHere false, so selecting a preset clears any earlier deleted
    // mark.
    current = *entry;
    return true;
}
