/*
 * Writes bytes to a hidden sibling of the target and renames it into place once its size on disk
 * is confirmed. Both public writers go through writeTemporary, which removes its own file on
 * failure and answers with an empty File; after a failed rename the caller deletes the temporary.
 * Keeping it in the target's folder keeps the rename within one folder.
 */
#include "presets/SafeFileWriter.h"

#include "platform/PlatformFolders.h"

juce::File SafeFileWriter::temporaryFileFor (const juce::File& target)
{
    const auto hex = juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    return target.getParentDirectory().getNonexistentChildFile (
        "." + target.getFileNameWithoutExtension() + "_temp" + hex, target.getFileExtension(), false);
}

bool SafeFileWriter::isTemporaryFileName (const juce::String& fileName, const juce::String& extension)
{
    if (! fileName.startsWithChar ('.') || ! fileName.endsWithIgnoreCase (extension))
        return false;

    // ".Kick_temp1f.K822Preset" gives the stem "Kick_temp1f", the marker at 4 and the suffix "1f".
    // A marker at 0 would mean an empty name and is refused.
    const auto stem = fileName.substring (1, fileName.length() - extension.length());
    const int marker = stem.lastIndexOf ("_temp");

    if (marker <= 0)
        return false;

    const auto suffix = stem.substring (marker + 5);
    return suffix.isNotEmpty() && suffix.containsOnly ("0123456789abcdefABCDEF");
}

juce::File SafeFileWriter::writeTemporary (const juce::File& target, const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || target == juce::File())
        return {};

    if (! target.getParentDirectory().createDirectory().wasOk())
        return {};

    const auto temporary = temporaryFileFor (target);
    bool ok = false;

    {
        juce::FileOutputStream out (temporary);

        if (out.openedOk())
        {
            // A FileOutputStream opens an existing file at its end, so the position and length are
            // reset before the bytes go in.
            ok = out.setPosition (0) && out.truncate().wasOk() && out.write (data, numBytes);

            if (ok)
            {
                out.flush();
                ok = out.getStatus().wasOk() && out.getPosition() == (juce::int64) numBytes;
            }
        }
    }

    // Measured after the stream's scope has closed the file, so buffered bytes are counted and no
    // open handle blocks the rename.
    if (ok && temporary.getSize() == (juce::int64) numBytes)
        return temporary;

    temporary.deleteFile();
    return {};
}

bool SafeFileWriter::replaceWithData (const juce::File& target, const void* data, size_t numBytes)
{
    const auto temporary = writeTemporary (target, data, numBytes);
    if (temporary == juce::File())
        return false;

    if (temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}

bool SafeFileWriter::createWithData (const juce::File& target, const void* data, size_t numBytes)
{
    // Spares a pointless write; the final rename still decides if a file appears after this test.
    if (target.exists())
        return false;

    const auto temporary = writeTemporary (target, data, numBytes);
    if (temporary == juce::File())
        return false;

    if (platform::moveWithoutReplacing (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}
