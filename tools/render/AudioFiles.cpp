/*
 * Loads a whole audio file into a float buffer and saves a buffer as WAV, reporting failure as
 * false plus a reason in the caller's string. Saving goes to a temporary file first, and the
 * target is replaced only after the samples are written and the header is complete.
 */
#include "AudioFiles.h"

namespace k822host
{
bool AudioFiles::read (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate,
                       juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "input file not found: " + file.getFullPathName();
        return false;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName() + ": not a readable WAV or AIFF file";
        return false;
    }

    if (reader->numChannels < 1 || reader->sampleRate <= 0.0 || reader->lengthInSamples < 0)
    {
        error = "cannot read " + file.getFullPathName() + ": the file's header is damaged";
        return false;
    }

    // Has to come before the cast below: 2^28 samples fit an int, while a longer 64-bit length
    // might not.
    if (reader->lengthInSamples > maximumSamples)
    {
        error = "input file too long: " + file.getFullPathName();
        return false;
    }

    const auto length = (int) reader->lengthInSamples;
    buffer.setSize ((int) reader->numChannels, length);
    buffer.clear();

    if (! reader->read (&buffer, 0, length, 0, true, true))
    {
        error = "cannot read the samples of " + file.getFullPathName();
        return false;
    }

    // Set only on success; a failed sample read leaves the caller's rate unchanged although the
    // buffer has already been resized and cleared.
    sampleRate = reader->sampleRate;
    return true;
}

bool AudioFiles::writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate,
                           int bitsPerSample, juce::String& error)
{
    const auto failed = [&] (const juce::String& why)
    {
        error = "cannot write " + file.getFullPathName() + ": " + why;
        return false;
    };

    if (file.isDirectory())
        return failed ("it is a folder");

    if (! file.getParentDirectory().isDirectory())
        return failed ("its folder does not exist");

    // Its destructor deletes the temporary file, so each early return below leaves the target as
    // it was.
    juce::TemporaryFile temp (file);

    {
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());

        if (! stream->openedOk())
            return failed (stream->getStatus().getErrorMessage());

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), bitsPerSample, {}, 0));

        if (writer == nullptr)
            return failed ("no WAV writer for this channel count, rate or bit depth");

        // Released only once a writer exists. Until then the unique_ptr still frees the stream on
        // a failed return; keeping both owners would delete it twice.
        auto* rawStream = stream.release(); // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()) || ! writer->flush())
            return failed ("writing the samples failed");

        if (rawStream->getStatus().failed())
            return failed (rawStream->getStatus().getErrorMessage());

        // Also deletes the stream and so closes the file, which has to happen before its size is
        // checked and it is moved. rawStream dangles from here on.
        writer.reset(); // completes the header
    }

    if (temp.getFile().getSize() <= 0)
        return failed ("the written file is empty");

    if (! temp.overwriteTargetFileWithTemporary())
        return failed ("could not move the finished file into place");

    return true;
}
} // namespace k822host
