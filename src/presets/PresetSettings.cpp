/*
 * Describes, opens and saves the settings file. Files opened through open() carry a pointer to the
 * one process lock, and save() takes that same lock, so their accesses queue up across instances.
 * A save first copies the properties into an XML document under the file's own lock, then writes
 * the bytes under the process lock through SafeFileWriter.
 */
#include "presets/PresetSettings.h"

#include "presets/SafeFileWriter.h"
#include "processor/Identifiers.h"

namespace PresetSettings
{
juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = k822::productName + "_Presets";
    o.filenameSuffix = "settings";
   #if JUCE_LINUX || JUCE_BSD
    // The framework puts Linux settings straight under the home folder.
    o.folderName = ".config/" + k822::companyName;
   #else
    o.folderName = k822::companyName;
   #endif
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 200;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = &processLock();
    return o;
}

juce::InterProcessLock& processLock()
{
    // Built on first use with the name "K822Halyard_Presets_settings". It has to outlive the
    // opened settings files, since their options hold a bare pointer to it.
    static juce::InterProcessLock lock (k822::productName.removeCharacters (" ") + "_Presets_settings");
    return lock;
}

std::unique_ptr<juce::PropertiesFile> open()
{
    return std::make_unique<juce::PropertiesFile> (options());
}

bool save (juce::PropertiesFile& settings)
{
    juce::XmlElement doc ("PROPERTIES");

    {
        const juce::ScopedLock sl (settings.getLock());
        const auto& all = settings.getAllProperties();

        for (int i = 0; i < all.size(); ++i)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", all.getAllKeys()[i]);
            e->setAttribute ("val", all.getAllValues()[i]);
        }
    }

    // A later framework save could only do what this one did, unchecked.
    settings.setNeedsToBeSaved (false);

    // The pending flag is already cleared at this point, so after a false return the framework
    // does not retry; the caller has to save again.
    const juce::InterProcessLock::ScopedLockType lock (processLock());
    if (! lock.isLocked())
        return false;

    const auto text = doc.toString();
    return SafeFileWriter::replaceWithData (settings.getFile(), text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace PresetSettings
