/*
 * Runs the platform moves, copies and trash operations on real folders below HOME and compares
 * whole trees before and after. Tests build their input with write and makeTree, call an
 * operation, and use snapshot to show that a success arrived complete or that a refusal changed
 * nothing. Cases that need a second file system use /dev/shm and skip when it is on the same
 * device as HOME. Trash tests also read the record written beside the stored item. The tests reuse
 * fixed names such as "work", and one asserts that no trash exists yet, so each needs a fresh
 * HOME.
 */
#include "platform/PlatformFolders.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Read from the environment on each call, so a changed HOME takes effect at once.
juce::File home() { return juce::File (juce::String (std::getenv ("HOME"))); }

// Everything below a folder: relative path -> content, "<dir>" or "-> target".
std::map<std::string, std::string> snapshot (const juce::File& folder)
{
    // A sorted map, so two snapshots compare equal whatever order the file system lists its
    // entries in.
    std::map<std::string, std::string> result;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto f = entry.getFile();
        const auto key = f.getRelativePathFrom (folder).toStdString();

        // Links are tested first because the other two checks follow them: a link to a file would
        // otherwise be recorded as that file's content, and a copy that followed the link would
        // look right.
        if (f.isSymbolicLink())
            result[key] = "-> " + f.getLinkedTarget().getFullPathName().toStdString();
        else if (f.isDirectory())
            result[key] = "<dir>";
        else
            result[key] = f.loadFileAsString().toStdString();
    }

    return result;
}

// Makes the parent folders as needed and hands the file back, so a test can create and name a file
// in one expression.
juce::File write (const juce::File& f, const juce::String& text)
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}

// A small tree: a file, a sub-folder with a file, and a link.
juce::File makeTree (const juce::File& folder)
{
    write (folder.getChildFile ("a.K822Preset"), "alpha");
    write (folder.getChildFile ("Sub/b.K822Preset"), "beta");
    // The link stores the full path of its target, which lies inside this same tree. Together with
    // the file and the sub-folder it gives each branch of snapshot something to record.
    folder.getChildFile ("Sub/b.K822Preset").createSymbolicLink (folder.getChildFile ("link"), true);
    return folder;
}

using Operation = bool (*) (const juce::File&, const juce::File&);

// One row of the no-replace table: an operation with the kind of item it is run on.
struct NoReplaceCase
{
    const char* name;
    Operation operation;
    // Chooses makeTree or write for both ends, so source and target are of the same kind.
    bool folders;
};
} // namespace

TEST (FileOperations, NothingEverReplacesAnExistingTarget)
{
    const NoReplaceCase cases[] = {
        { "move file", platform::moveWithoutReplacing, false },
        { "copy file", platform::copyFileWithoutReplacing, false },
        { "move folder", platform::moveWithoutReplacing, true },
        { "copy folder", platform::copyFolderWithoutReplacing, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A folder of its own for each row, so the rows cannot disturb one another.
        const auto work = home().getChildFile (c.name);
        // The two files differ in their bytes, so a replaced target would show. The two trees have
        // equal files, but their links hold different full paths, one below "from" and one below
        // "to".
        const auto source = c.folders ? makeTree (work.getChildFile ("from/Bass"))
                                      : write (work.getChildFile ("from/Bass.K822Preset"), "source bytes");
        const auto target = c.folders ? makeTree (work.getChildFile ("to/Bass"))
                                      : write (work.getChildFile ("to/Bass.K822Preset"), "target bytes");
        // A neighbour of the target, to show that a refusal leaves the rest of the folder alone as
        // well.
        write (target.getParentDirectory().getChildFile ("other.txt"), "x");

        // Taken from the folder above both ends, so one comparison covers source, target,
        // neighbour and leftovers.
        const auto before = snapshot (work);
        EXPECT_FALSE (c.operation (source, target));
        EXPECT_EQ (snapshot (work), before); // both sides intact, no temporary left
    }
}

TEST (FileOperations, MovesAndCopiesLandWhole)
{
    const auto work = home().getChildFile ("work");
    const auto tree = makeTree (work.getChildFile ("Bass"));
    // Taken before the first operation, as the later move takes the tree away from this place.
    const auto original = snapshot (tree);

    EXPECT_TRUE (platform::copyFolderWithoutReplacing (tree, work.getChildFile ("Copy")));
    EXPECT_EQ (snapshot (work.getChildFile ("Copy")), original);
    EXPECT_TRUE (work.getChildFile ("Copy/link").isSymbolicLink()); // copied as a link, not followed

    EXPECT_TRUE (platform::moveWithoutReplacing (tree, work.getChildFile ("Moved")));
    EXPECT_FALSE (tree.exists());
    // The tree has four entries: a.K822Preset, Sub, Sub/b.K822Preset and link.
    EXPECT_EQ (snapshot (work.getChildFile ("Moved")).size(), original.size());

    const auto file = work.getChildFile ("Moved/a.K822Preset");
    EXPECT_TRUE (platform::copyFileWithoutReplacing (file, work.getChildFile ("a copy.K822Preset")));
    EXPECT_EQ (work.getChildFile ("a copy.K822Preset").loadFileAsString(), "alpha");
    EXPECT_TRUE (platform::moveWithoutReplacing (file, work.getChildFile ("a moved.K822Preset")));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (work.getChildFile ("a moved.K822Preset").loadFileAsString(), "alpha");

    // No hidden temporary anywhere.
    for (const auto& [path, content] : snapshot (work))
        EXPECT_EQ (path.find ("/."), std::string::npos) << path;
    // The search for "/." misses the top level, because the keys are relative: "Copy/.tmp"
    // contains it, ".tmp" does not. This listing covers that level.
    EXPECT_TRUE (work.findChildFiles (juce::File::findFilesAndDirectories, false, ".*").isEmpty());
}

TEST (FileOperations, CaseOnlyRenameAndRefusals)
{
    const auto work = home().getChildFile ("work");
    const auto lower = write (work.getChildFile ("deep sub.K822Preset"), "bytes");
    const auto upper = work.getChildFile ("Deep Sub.K822Preset");

    // A target that differs from the source in letter case alone must count as free. The old
    // spelling has to be gone afterwards, so this is a rename and not a second file.
    ASSERT_TRUE (platform::moveWithoutReplacing (lower, upper));
    EXPECT_EQ (upper.loadFileAsString(), "bytes");
    EXPECT_FALSE (lower.exists());

    const auto folder = makeTree (work.getChildFile ("A"));
    EXPECT_FALSE (platform::copyFolderWithoutReplacing (folder, folder.getChildFile ("Sub/A"))); // into itself
    // The refusal comes without even an empty folder left inside the source.
    EXPECT_FALSE (folder.getChildFile ("Sub/A").exists());
    EXPECT_FALSE (platform::moveWithoutReplacing (work.getChildFile ("missing"), work.getChildFile ("x")));
    // The parent of the target does not exist, and a move does not create it. The last check of
    // this test shows that the source outlived the refusal.
    EXPECT_FALSE (platform::moveWithoutReplacing (upper, work.getChildFile ("no folder/x.K822Preset")));
    EXPECT_FALSE (platform::copyFileWithoutReplacing (folder, work.getChildFile ("B"))); // a folder is no file
    EXPECT_TRUE (upper.existsAsFile());
}

TEST (FileOperations, AFailedCopyLeavesNothing)
{
    const auto work = home().getChildFile ("work");
    const auto tree = makeTree (work.getChildFile ("Bass"));
    // 10 characters times 20000 make 200000 bytes, far above the limit of 4096 set below, while
    // the other files of the tree fit under it. The folder copy can therefore fail with part of
    // its work done.
    write (tree.getChildFile ("Sub/big.K822Preset"), juce::String::repeatedString ("0123456789", 20000));
    const auto before = snapshot (work);

    {
        // The limit ends with this block, so it holds for the two copies and not for what follows.
        const k822test::ScopedFileSizeLimit limit (4096);
        EXPECT_FALSE (platform::copyFolderWithoutReplacing (tree, work.getChildFile ("Copy")));
        EXPECT_FALSE (platform::copyFileWithoutReplacing (tree.getChildFile ("Sub/big.K822Preset"),
                                                          work.getChildFile ("big.K822Preset")));
    }

    // Neither a half-written copy nor a temporary file may remain, and the source must be as
    // before.
    EXPECT_EQ (snapshot (work), before);
}

TEST (FileOperations, CanonicalFileResolvesLinksAndKeepsTheMissingRest)
{
    const auto real = home().getChildFile ("real");
    real.createDirectory();
    ASSERT_TRUE (real.createSymbolicLink (home().getChildFile ("link"), true));

    // HOME may itself lie behind a link, so the expected path is built on its resolved form. The
    // buffer needs PATH_MAX bytes, the most realpath may write.
    char resolved[PATH_MAX] = {};
    ASSERT_NE (::realpath (home().getFullPathName().toRawUTF8(), resolved), nullptr);
    const juce::File canonicalHome { juce::String (resolved) };
    // Only "link" exists, and it resolves to "real". The remaining "not/yet.K822Preset" cannot be
    // resolved and is appended as it stands.
    EXPECT_EQ (platform::canonicalFile (home().getChildFile ("link/not/yet.K822Preset")),
               canonicalHome.getChildFile ("real/not/yet.K822Preset"));
    EXPECT_EQ (platform::canonicalFile (juce::File()), juce::File());

    EXPECT_TRUE (platform::isHidden (write (home().getChildFile (".dot"), "x")));
    // A path where nothing exists counts as hidden too, so a false result also tells that the item
    // is there.
    EXPECT_TRUE (platform::isHidden (home().getChildFile ("missing")));
    EXPECT_FALSE (platform::isHidden (real));
}

TEST (FileOperations, MoveToAnotherFileSystemCopiesThenRemovesTheSource)
{
    const juce::File shm ("/dev/shm");
    struct stat a, b;
    // The device numbers are compared last, when both stat calls have filled their structures.
    // Equal numbers mean one file system, where a plain rename would do and the copying path would
    // not run.
    if (! shm.isDirectory() || ::stat ("/dev/shm", &a) != 0 || ::stat (home().getFullPathName().toRawUTF8(), &b) != 0
        || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";

    // /dev/shm is shared with other programs, so a free name is picked instead of a fixed one.
    const auto source = write (shm.getNonexistentChildFile ("k822-move", ".K822Preset"), "far bytes");
    const auto target = home().getChildFile ("near.K822Preset");

    EXPECT_TRUE (platform::moveWithoutReplacing (source, target));
    EXPECT_FALSE (source.exists());
    EXPECT_EQ (target.loadFileAsString(), "far bytes");

    // The first move emptied the source path, so it is filled again, now with a target in the way.
    write (source, "again");
    EXPECT_FALSE (platform::moveWithoutReplacing (source, target)); // across file systems too
    EXPECT_EQ (target.loadFileAsString(), "far bytes");
    // The refused move left the source in place, and it lies outside HOME, so the test removes it
    // itself.
    source.deleteFile();
}

// ---- trash ------------------------------------------------------------------------

namespace
{
juce::File trashFolder() { return home().getChildFile (".local/share/Trash"); }

// The assertions here end this helper only; the calling test goes on with its next line.
void expectRecord (const juce::File& info, const juce::String& encodedPath)
{
    // The final line break is trimmed first, because it would count as an empty fourth line.
    const auto lines = juce::StringArray::fromLines (info.loadFileAsString().trimEnd());
    ASSERT_EQ (lines.size(), 3) << info.loadFileAsString();
    EXPECT_EQ (lines[0], "[Trash Info]");
    EXPECT_EQ (lines[1], "Path=" + encodedPath);
    // DeletionDate=YYYY-MM-DDThh:mm:ss
    const auto date = lines[2].fromFirstOccurrenceOf ("DeletionDate=", false, false);
    // In the shape a d stands for one digit and other characters for themselves: index 4 must be a
    // dash and index 10 a T.
    const juce::String shape = "dddd-dd-ddTdd:dd:dd";
    ASSERT_TRUE (lines[2].startsWith ("DeletionDate=")) << lines[2];
    // With equal lengths, the loop below compares the whole date and no tail goes unchecked.
    ASSERT_EQ (date.length(), shape.length()) << lines[2];
    for (int i = 0; i < shape.length(); ++i)
        EXPECT_TRUE (shape[i] == 'd' ? juce::CharacterFunctions::isDigit (date[i]) : date[i] == shape[i]) << lines[2];
}

juce::String encodedHome() { return home().getFullPathName(); } // /tmp/k822-home-XXXXXX needs no escapes
} // namespace

TEST (Trash, FilesAndFoldersGoToTheHomeTrashWithTheirRecords)
{
    ASSERT_FALSE (trashFolder().exists()); // made when missing

    const auto presets = home().getChildFile ("Presets");
    const auto file = write (presets.getChildFile ("Deep Sub \xc3\xbc.K822Preset"), "first");
    const auto folder = makeTree (presets.getChildFile ("Bass"));

    ASSERT_TRUE (platform::moveToTrash (file));
    ASSERT_TRUE (platform::moveToTrash (folder));
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (folder.exists());

    const auto name = file.getFileName();
    EXPECT_EQ (trashFolder().getChildFile ("files").getChildFile (name).loadFileAsString(), "first");
    EXPECT_EQ (trashFolder().getChildFile ("files/Bass/Sub/b.K822Preset").loadFileAsString(), "beta");
    // The stored file keeps its plain name; only the path in the record is escaped. A space
    // becomes %20, the two bytes of the umlaut become %C3%BC, and the slashes stay.
    expectRecord (trashFolder().getChildFile ("info").getChildFile (name + ".trashinfo"),
                  encodedHome() + "/Presets/Deep%20Sub%20%C3%BC.K822Preset");
    expectRecord (trashFolder().getChildFile ("info/Bass.trashinfo"), encodedHome() + "/Presets/Bass");

    // A second item of the same name takes the next free name.
    write (file, "second");
    // The number goes behind the extension, and the record follows the stored name: "name.2"
    // belongs to "name.2.trashinfo". The first item keeps both its name and its content.
    ASSERT_TRUE (platform::moveToTrash (file));
    EXPECT_EQ (trashFolder().getChildFile ("files").getChildFile (name + ".2").loadFileAsString(), "second");
    EXPECT_EQ (trashFolder().getChildFile ("files").getChildFile (name).loadFileAsString(), "first");
    EXPECT_TRUE (trashFolder().getChildFile ("info").getChildFile (name + ".2.trashinfo").existsAsFile());

    EXPECT_FALSE (platform::moveToTrash (file)); // gone already
    EXPECT_FALSE (platform::moveToTrash (trashFolder().getChildFile ("files"))); // the trash itself
}

// The variable belongs to the whole process, so it is removed at the end; otherwise later trash
// operations would go by it.
TEST (Trash, DataHomeIsHonouredOnlyWhenAbsolute)
{
    const auto data = home().getChildFile ("data");
    const auto file = write (home().getChildFile ("x.K822Preset"), "x");

    ::setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
    EXPECT_TRUE (platform::moveToTrash (file));
    EXPECT_TRUE (data.getChildFile ("Trash/files/x.K822Preset").existsAsFile());

    // The first call moved the file away, so it is written again. The relative value set next has
    // to be ignored in favour of the folder below HOME.
    write (file, "y");
    ::setenv ("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_TRUE (platform::moveToTrash (file));
    EXPECT_TRUE (trashFolder().getChildFile ("files/x.K822Preset").existsAsFile());
    ::unsetenv ("XDG_DATA_HOME");
}

TEST (Trash, AnUnusableTrashLeavesTheItemAlone)
{
    // A plain file takes the place of the trash folder, so no folder can be made there.
    write (trashFolder(), "a file where the trash should be");
    const auto file = write (home().getChildFile ("keep.K822Preset"), "keep");
    const auto folder = makeTree (home().getChildFile ("Keep"));
    const auto before = snapshot (folder);

    EXPECT_FALSE (platform::moveToTrash (file));
    EXPECT_FALSE (platform::moveToTrash (folder));
    EXPECT_EQ (file.loadFileAsString(), "keep");
    EXPECT_EQ (snapshot (folder), before);
    // The obstacle must survive too: it is not cleared away to make room.
    EXPECT_EQ (trashFolder().loadFileAsString(), "a file where the trash should be");
}

TEST (Trash, AnotherFileSystemUsesItsTopFolderTrash)
{
    struct stat a, b;
    if (::stat ("/dev/shm", &a) != 0 || ::stat (home().getFullPathName().toRawUTF8(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";

    // The top of /dev/shm's file system is /dev/shm itself (a mount of its own).
    const juce::File top ("/dev/shm");
    // The folder name carries the user's number: for user 1000 it is ".Trash-1000".
    const auto uid = juce::String ((int) ::getuid());
    const auto trash = top.getChildFile (".Trash-" + uid);
    // Remembered before the call, because a folder that was already there may hold other items and
    // must not be removed below.
    const bool trashExisted = trash.exists();
    const auto file = write (top.getNonexistentChildFile ("k822 trash", ".K822Preset"), "shm");
    const auto name = file.getFileName();

    ASSERT_TRUE (platform::moveToTrash (file));
    EXPECT_FALSE (file.exists());
    const auto stored = trash.getChildFile ("files").getChildFile (name);
    const auto info = trash.getChildFile ("info").getChildFile (name + ".trashinfo");
    EXPECT_EQ (stored.loadFileAsString(), "shm");
    // Here the record holds the bare file name with its space escaped, where the home trash
    // records a full path.
    expectRecord (info, name.replace (" ", "%20")); // relative to the top folder
    EXPECT_FALSE (trashFolder().exists());          // never the home trash: that would be a copy

    // The two entries made here go first, as they have to be removed even where the trash folder
    // itself stays.
    stored.deleteFile();
    info.deleteFile();
    if (! trashExisted)
        trash.deleteRecursively();
}
