// k822_artwork: draws every image of the embedded resource set into a folder.
//
//   k822_artwork [--fonts DIR] [--sheet DIR] [OUTPUT_DIR]
//
// --fonts names the folder holding UIFONT_REGULAR.ttf and UIFONT_MEDIUM.ttf (the
// captions use them). --sheet writes contact_sheet.png and two previews of the main
// page put together (preview_eq.png, preview_drive.png) into DIR, for review. The
// output is a function of the table and the fonts only: no clock, fixed texture seeds.
#include "ArtworkPainter.h"
#include "ContactSheet.h"
#include "PagePreview.h"

#include "resources/ResourceTable.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out) && out.getStatus().wasOk();
}

int usage()
{
    std::cerr << "usage: k822_artwork [--fonts DIR] [--sheet DIR] [OUTPUT_DIR]\n";
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::File fontDir, sheetDir, outputDir;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if ((arg == "--fonts" || arg == "--sheet") && i + 1 < argc)
            (arg == "--fonts" ? fontDir : sheetDir) = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (! arg.startsWith ("--") && outputDir == juce::File())
            outputDir = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        else
            return usage();
    }

    if (outputDir == juce::File() && sheetDir == juce::File())
        return usage();

    k822art::ArtworkPainter painter (fontDir);

    if (! painter.hasFonts())
    {
        std::cerr << "k822_artwork: cannot read the fonts in " << fontDir.getFullPathName() << "\n";
        return 1;
    }

    k822art::ContactSheet sheet;
    k822art::PagePreview preview;

    for (const auto& entry : k822::resources::resourceTable)
    {
        if (entry.isFont())
            continue;

        const auto image = painter.paint (entry);

        if (image.getWidth() != entry.width || image.getHeight() != entry.height)
        {
            std::cerr << "k822_artwork: " << entry.fileName << " came out at the wrong size\n";
            return 1;
        }

        if (outputDir != juce::File())
        {
            auto file = outputDir;

            if (*entry.subFolder != 0)
                file = file.getChildFile (entry.subFolder);

            if (! writePng (image, file.getChildFile (entry.fileName)))
            {
                std::cerr << "k822_artwork: cannot write " << entry.fileName << "\n";
                return 1;
            }
        }

        if (sheetDir != juce::File())
        {
            sheet.add (entry, image);

            if (*entry.subFolder == 0)
                preview.add (entry.fileName, image);
        }
    }

    if (sheetDir != juce::File())
    {
        if (! writePng (sheet.render (painter.captionFont()), sheetDir.getChildFile ("contact_sheet.png")))
        {
            std::cerr << "k822_artwork: cannot write the contact sheet\n";
            return 1;
        }

        for (const bool drivePage : { false, true })
        {
            if (! writePng (preview.render (drivePage, painter.captionFont()),
                            sheetDir.getChildFile (drivePage ? "preview_drive.png" : "preview_eq.png")))
            {
                std::cerr << "k822_artwork: cannot write the page previews\n";
                return 1;
            }
        }
    }

    return 0;
}
