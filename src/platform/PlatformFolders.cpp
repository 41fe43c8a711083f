/*
 * Finds the user's folders and copies, moves, trashes and opens files, with one set of functions
 * compiled for Windows and another for other systems. A copy is built under a hidden name beside
 * its target and then renamed without replacing, so the target name appears only when the content
 * is complete. A move tries the rename first and copies only when source and target lie on
 * different file systems. Outside Windows, trashing writes a record and then renames the item into
 * the trash of its own file system. Failure comes back as false or an empty file, except that
 * canonicalFile returns its argument when it cannot resolve it.
 */
#include "platform/PlatformFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>
#include <vector>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
 #include <shellapi.h>
 #include <iterator>
 #include <string>
#else
 #include <cerrno>
 #include <cstdio>
 #include <cstdlib>
 #include <ctime>
 #include <dirent.h>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace platform
{
namespace
{
// The hidden sibling a copy is built in: ".<name>_temp<hex><ext>", the shape the preset
// folder's clean-up recognises.
juce::File hiddenTemporaryFor (const juce::File& target)
{
    // The name lies in the target's own folder, so the final rename stays within one file system.
    // If it is taken, getNonexistentChildFile picks another.
    const auto hex = juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    return target.getParentDirectory().getNonexistentChildFile (
        "." + target.getFileNameWithoutExtension() + "_temp" + hex, target.getFileExtension(), false);
}

bool liesInside (const juce::File& item, const juce::File& folder)
{
    // Both paths are resolved first, so that a link cannot disguise where an item lies. A folder
    // counts as inside itself.
    const auto a = canonicalFile (item);
    const auto b = canonicalFile (folder);
    return a == b || a.isAChildOf (b);
}
} // namespace

#if JUCE_WINDOWS
namespace
{
juce::File shellFolder (int csidl)
{
    WCHAR path[MAX_PATH + 256] = {};

    // FALSE asks the system not to create a missing folder; a failed query gives an empty file.
    if (SHGetSpecialFolderPathW (nullptr, path, csidl, FALSE))
        return juce::File (juce::String (path));

    return {};
}
} // namespace

juce::File sharedDocumentsFolder() { return shellFolder (CSIDL_COMMON_DOCUMENTS); }
juce::File userDocumentsFolder() { return shellFolder (CSIDL_PERSONAL); }
juce::File userApplicationDataFolder() { return shellFolder (CSIDL_APPDATA); }

namespace
{
// The pointer belongs to the file's path string, so f must outlive its use.
const wchar_t* wide (const juce::File& f) { return f.getFullPathName().toWideCharPointer(); }

// Files and folders both count. A query that fails for whatever reason reads as absent.
bool exists (const juce::File& f) { return GetFileAttributesW (wide (f)) != INVALID_FILE_ATTRIBUTES; }

// Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target itself.
bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
    return MoveFileExW (wide (from), wide (to), 0) != 0;
}
} // namespace

bool moveToTrash (const juce::File& f)
{
    if (! exists (f))
        return false;

    std::wstring from (wide (f));
    from.push_back (L'\0'); // the list of paths ends in two NULs

    SHFILEOPSTRUCTW op {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // Recycle only: where there is no recycle bin the system would delete for good,
    // and the nuke warning lets the user refuse that instead of it happening silently.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    // The operation can return 0 although the user refused it, so the abort flag and the item's
    // disappearance are checked too.
    return SHFileOperationW (&op) == 0 && ! op.fAnyOperationsAborted && ! exists (f);
}

juce::File canonicalFile (const juce::File& f)
{
    if (f == juce::File())
        return {};

    auto existing = f;
    // Only something that exists can be opened, so this climbs to the nearest existing ancestor;
    // the missing part is appended to the resolved path at the end.
    while (! existing.exists() && existing.getParentDirectory() != existing)
        existing = existing.getParentDirectory();

    const auto rest = f.getRelativePathFrom (existing);
    // An access of 0 is enough to query the path, and FILE_FLAG_BACKUP_SEMANTICS is what allows a
    // folder to be opened.
    auto handle = CreateFileW (wide (existing), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return f;

    WCHAR path[32768] = {};
    const auto length = GetFinalPathNameByHandleW (handle, path, (DWORD) std::size (path), FILE_NAME_NORMALIZED);
    CloseHandle (handle);

    // A length at or above the buffer size means the path did not fit, so f is returned
    // unresolved.
    if (length == 0 || length >= std::size (path))
        return f;

    auto real = juce::String (path);
    // The longer prefix is tested first because the shorter one matches it too:
    // \\?\UNC\server\share becomes \\server\share, and \\?\C:\a becomes C:\a.
    if (real.startsWith ("\\\\?\\UNC\\"))
        real = "\\\\" + real.substring (8);
    else if (real.startsWith ("\\\\?\\"))
        real = real.substring (4);

    const juce::File base (real);
    return existing == f ? base : base.getChildFile (rest);
}

bool isHidden (const juce::File& f)
{
    if (f.getFileName().startsWithChar ('.'))
        return true;

    const auto attributes = GetFileAttributesW (wide (f));
    // An item whose attributes cannot be read counts as hidden.
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool copyFileWithoutReplacing (const juce::File& source, const juce::File& target)
{
    // Testing the target here only avoids a pointless copy; a target that appears later is still
    // refused by the rename.
    if (! source.existsAsFile() || target == juce::File() || exists (target) || ! target.getParentDirectory().isDirectory())
        return false;

    const auto temporary = hiddenTemporaryFor (target);

    if (CopyFileW (wide (source), wide (temporary), TRUE) != 0 && renameWithoutReplacing (temporary, target))
        return true;

    // Reached when either the copy or the rename failed, so a partial or complete temporary file
    // is removed.
    DeleteFileW (wide (temporary));
    return false;
}

bool copyFolderWithoutReplacing (const juce::File& source, const juce::File& target)
{
    // A target inside the source is refused, because the temporary folder would then be part of
    // the tree being copied.
    if (! source.isDirectory() || target == juce::File() || exists (target) || ! target.getParentDirectory().isDirectory()
        || liesInside (target, source))
        return false;

    const auto temporary = hiddenTemporaryFor (target);

    if (source.copyDirectoryTo (temporary) && renameWithoutReplacing (temporary, target))
        return true;

    temporary.deleteRecursively();
    return false;
}

bool moveWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (source == juce::File() || target == juce::File() || ! exists (source) || ! target.getParentDirectory().isDirectory())
        return false;

    if (renameWithoutReplacing (source, target))
        return true;

    // The error has to be read before another system call can change it. Only a move between
    // volumes goes on to copying.
    if (GetLastError() != ERROR_NOT_SAME_DEVICE)
        return false;

    // The source is deleted only once its copy is in place. If that deletion fails the copy stays,
    // since parts of the source may already be gone.
    if (source.isDirectory())
        return copyFolderWithoutReplacing (source, target) && source.deleteRecursively();

    if (! copyFileWithoutReplacing (source, target))
        return false;

    if (DeleteFileW (wide (source)) != 0)
        return true;

    // The source could not be removed, so the copy is taken back and the file does not end up in
    // both places.
    DeleteFileW (wide (target));
    return false;
}
#else
namespace
{
// userDocumentsDirectory follows HOME and the XDG user-dirs file; without HOME it is
// meaningless, so answer "unknown".
bool homeKnown()
{
    // A relative HOME counts as unknown, just like an unset or empty one.
    auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    return home.isNotEmpty() && juce::File::isAbsolutePath (home);
}
} // namespace

juce::File sharedDocumentsFolder()
{
    if (! homeKnown())
        return {};

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File userDocumentsFolder() { return sharedDocumentsFolder(); }

juce::File userApplicationDataFolder()
{
    if (! homeKnown())
        return {};

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

namespace
{
std::string native (const juce::File& f) { return f.getFullPathName().toStdString(); }

bool lexists (const std::string& path)
{
    struct stat st;
    // lstat looks at the name itself, so a link that leads nowhere still counts as taken.
    return ::lstat (path.c_str(), &st) == 0;
}

bool isRealFolder (const std::string& path)
{
    struct stat st;
    // A link to a folder is not a real folder here.
    return ::lstat (path.c_str(), &st) == 0 && S_ISDIR (st.st_mode);
}

// 0 or the errno of the failure. Older kernels and some file systems lack the
// no-replace flag: files then go through link + unlink (link refuses an existing
// name), folders through a check followed by a rename.
int renameNoReplace (const std::string& from, const std::string& to, bool folder)
{
    // The kernel checks and renames in one step, so no other process can take the name in between.
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;

    // Saved at once, because later calls overwrite errno. Only errors that can mean a missing flag
    // go on to the fallbacks.
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP)
        return error;

    if (! folder)
    {
        if (::link (from.c_str(), to.c_str()) == 0)
        {
            ::unlink (from.c_str());
            return 0;
        }

        // Other link errors, such as a file system without hard links, fall through to the check
        // and rename.
        if (errno == EEXIST)
            return EEXIST;
    }

    // A plain rename would silently replace an existing file, hence the test directly before it.
    if (lexists (to))
        return EEXIST;

    return ::rename (from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // write may take less than it was given: if 4096 of 65536 bytes go out, the loop continues
        // with the remaining 61440.
        const auto written = ::write (fd, data, size);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return false;
        }

        data += written;
        size -= (size_t) written;
    }

    return true;
}

// Copies a regular file's bytes into a new file at to (created exclusively); a failed
// copy removes what it wrote.
bool copyContent (const std::string& from, const std::string& to)
{
    const int in = ::open (from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;

    // Asking the open descriptor gives the type and mode of the very file being read, even if its
    // name changes hands.
    struct stat st;
    if (::fstat (in, &st) != 0 || ! S_ISREG (st.st_mode))
    {
        ::close (in);
        return false;
    }

    // O_EXCL makes an existing name fail before anything is written, so the clean-up below removes
    // only a file created here. The mask carries over the plain permission bits, less those the
    // umask takes.
    const int out = ::open (to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (mode_t) (st.st_mode & 0777));
    if (out < 0)
    {
        ::close (in);
        return false;
    }

    bool ok = true;
    char buffer[1 << 16];

    for (;;)
    {
        const auto got = ::read (in, buffer, sizeof (buffer));

        if (got == 0)
            break;

        if (got < 0)
        {
            if (errno == EINTR)
                continue;

            ok = false;
            break;
        }

        if (! writeAll (out, buffer, (size_t) got))
        {
            ok = false;
            break;
        }
    }

    // close stands first so that it runs even after a failed copy. It can also report a delayed
    // write error, which then fails the copy.
    ok = ::close (out) == 0 && ok;
    ::close (in);

    if (! ok)
        ::unlink (to.c_str());

    return ok;
}

// Copies the folder from into a new folder to; links are copied as links, never followed.
bool copyTree (const std::string& from, const std::string& to)
{
    struct stat st;
    // mkdir refuses an existing name. Adding 0700 lets the copy of a read-only folder be filled:
    // 0555 becomes 0755.
    if (::lstat (from.c_str(), &st) != 0 || ! S_ISDIR (st.st_mode) || ::mkdir (to.c_str(), (mode_t) ((st.st_mode & 0777) | 0700)) != 0)
        return false;

    DIR* dir = ::opendir (from.c_str());
    if (dir == nullptr)
        return false;

    bool ok = true;

    while (ok)
    {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const auto* entry = ::readdir (dir);

        if (entry == nullptr)
        {
            ok = errno == 0;
            break;
        }

        const std::string name (entry->d_name);
        if (name == "." || name == "..")
            continue;

        const auto source = from + "/" + name;
        const auto target = to + "/" + name;

        struct stat child;
        if (::lstat (source.c_str(), &child) != 0)
            ok = false;
        else if (S_ISDIR (child.st_mode))
            ok = copyTree (source, target);
        else if (S_ISREG (child.st_mode))
            ok = copyContent (source, target);
        else if (S_ISLNK (child.st_mode))
        {
            // One byte more than the reported size: a link that has grown since fills the buffer
            // and fails the copy instead of being cut short. readlink adds no terminator, so its
            // length decides.
            std::string link ((size_t) child.st_size + 1, '\0');
            const auto length = ::readlink (source.c_str(), link.data(), link.size());
            ok = length >= 0 && (size_t) length < link.size()
                 && ::symlink (link.substr (0, (size_t) length).c_str(), target.c_str()) == 0;
        }
        // Sockets, pipes and devices are no preset data: left out.
    }

    ::closedir (dir);
    // A failure leaves a partial tree behind, which copyFolderWithoutReplacing deletes.
    return ok;
}

// A rename that met an existing name may only have met the source itself, under other
// letter case, on a file system that ignores case.
bool isCaseOnlyRename (const juce::File& source, const juce::File& target)
{
    if (source.getFullPathName() == target.getFullPathName() || ! source.getFullPathName().equalsIgnoreCase (target.getFullPathName()))
        return false;

    struct stat a, b;
    // Equal device and inode numbers show that both spellings reach the same item, not two files
    // that differ in case.
    return ::lstat (native (source).c_str(), &a) == 0 && ::lstat (native (target).c_str(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes the missing folders of path, new ones readable by the user alone.
bool makePrivateFolders (const juce::File& folder)
{
    const auto path = native (folder);

    if (isRealFolder (path))
        return true;

    // The parent is made first, by recursion that ends at an existing folder or the root. An
    // existing name that is a file or a link, even a link to a folder, stops it.
    if (lexists (path) || folder.getParentDirectory() == folder || ! makePrivateFolders (folder.getParentDirectory()))
        return false;

    // Another process may have made the folder in the meantime, which is accepted if it is a real
    // one.
    return ::mkdir (path.c_str(), 0700) == 0 || (errno == EEXIST && isRealFolder (path));
}

bool deviceOf (const juce::File& f, dev_t& device)
{
    // A folder still to be made lives on the device of its nearest existing ancestor.
    for (auto probe = f;; probe = probe.getParentDirectory())
    {
        struct stat st;
        // stat follows links, since what matters is the device the data would land on.
        if (::stat (native (probe).c_str(), &st) == 0)
        {
            device = st.st_dev;
            return true;
        }

        if (probe.getParentDirectory() == probe)
            return false;
    }
}

juce::File homeTrash()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

    // A relative XDG_DATA_HOME is ignored in favour of the path below HOME.
    if (dataHome.startsWithChar ('/'))
        return juce::File (dataHome).getChildFile ("Trash");

    if (! homeKnown())
        return {};

    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile (".local/share/Trash");
}

// The top folder of the file system that holds item: the highest ancestor on its device.
juce::File topFolderOf (const juce::File& item, dev_t device)
{
    // With a drive mounted at /mnt/usb, the item /mnt/usb/a/b climbs from /mnt/usb/a to /mnt/usb
    // and stops there, because /mnt is on another device.
    auto top = item.getParentDirectory();

    for (auto parent = top.getParentDirectory(); parent != top; parent = top.getParentDirectory())
    {
        struct stat st;
        if (::stat (native (parent).c_str(), &st) != 0 || st.st_dev != device)
            break;

        top = parent;
    }

    return top;
}

juce::File topFolderTrash (const juce::File& top)
{
    const auto uid = juce::String ((juce::int64) ::getuid());
    const auto shared = top.getChildFile (".Trash");

    // The shared trash counts only when an administrator made it: a real folder with
    // the sticky bit, never a link.
    struct stat st;
    if (::lstat (native (shared).c_str(), &st) == 0 && S_ISDIR (st.st_mode) && (st.st_mode & S_ISVTX) != 0)
    {
        const auto own = shared.getChildFile (uid);
        // If the user's own folder cannot be made there, the private trash below is used. For user
        // id 1000 the two are .Trash/1000 and .Trash-1000.
        if (makePrivateFolders (own))
            return own;
    }

    return top.getChildFile (".Trash-" + uid);
}

juce::String percentEncoded (const juce::String& path)
{
    juce::String out;
    const char* hex = "0123456789ABCDEF";

    // Works on UTF-8 bytes, so a space becomes %20 and ü becomes %C3%BC. Slashes stay, to keep the
    // path's structure readable.
    for (const auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = (unsigned char) *p;

        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 128)
            out << (char) c;
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out << (char) c;
        else
            out << '%' << hex[c >> 4] << hex[c & 15];
    }

    return out;
}

juce::String deletionDateNow()
{
    const auto now = std::time (nullptr);
    std::tm local {};
    ::localtime_r (&now, &local);

    char text[32] = {};
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name is reserved by creating its .trashinfo exclusively; the item is then renamed
// into files/ without replacing, and a failed rename takes the record back.
bool moveIntoTrash (const juce::File& item, bool folder, const juce::File& trash, const juce::String& recordedPath)
{
    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");

    if (! makePrivateFolders (files) || ! makePrivateFolders (info))
        return false;

    const auto record = "[Trash Info]\nPath=" + percentEncoded (recordedPath) + "\nDeletionDate=" + deletionDateNow() + "\n";
    const std::string recordBytes = record.toStdString();
    const auto baseName = item.getFileName();

    for (int n = 1; n < 100000; ++n)
    {
        // A second item called a.txt is stored as a.txt.2, the next as a.txt.3.
        const auto name = n == 1 ? baseName : baseName + "." + juce::String (n);
        const auto stored = native (files.getChildFile (name));

        if (lexists (stored))
            continue;

        const auto infoPath = native (info.getChildFile (name + ".trashinfo"));
        // Exclusive creation settles a race between two processes for the same name: the loser
        // gets EEXIST and tries the next number.
        const int fd = ::open (infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;

            return false;
        }

        const bool written = writeAll (fd, recordBytes.data(), recordBytes.size());

        // close comes first in the test, so the descriptor is released whether or not the write
        // succeeded.
        if (::close (fd) != 0 || ! written)
        {
            ::unlink (infoPath.c_str());
            return false;
        }

        // The record is complete before the item moves, so the item does not arrive in the trash
        // without its original path.
        const int error = renameNoReplace (native (item), stored, folder);

        if (error == 0)
            return true;

        ::unlink (infoPath.c_str());

        // EEXIST means the stored name was taken after the test above, so the next number is
        // tried; other errors would recur.
        if (error != EEXIST)
            return false;
    }

    return false;
}
} // namespace

bool moveToTrash (const juce::File& f)
{
    if (f == juce::File() || f.getParentDirectory() == f)
        return false;

    struct stat st;
    // lstat makes a link itself the item, so its target stays where it is.
    if (::lstat (native (f).c_str(), &st) != 0)
        return false;

    const bool folder = S_ISDIR (st.st_mode);
    const auto home = homeTrash();
    dev_t homeDevice {};

    // A rename cannot cross devices, so the home trash serves only items on its own. Items already
    // in the trash, and folders that contain it, are refused.
    if (home != juce::File() && deviceOf (home, homeDevice) && homeDevice == st.st_dev)
        return ! liesInside (home, f) && ! liesInside (f, home) && moveIntoTrash (f, folder, home, f.getFullPathName());

    // Elsewhere the trash lies at the top of the item's own file system, and its records
    // name the item relative to that top.
    const auto top = topFolderOf (f, st.st_dev);
    const auto trash = topFolderTrash (top);

    if (liesInside (f, trash) || liesInside (trash, f))
        return false;

    return moveIntoTrash (f, folder, trash, f.getRelativePathFrom (top));
}

juce::File canonicalFile (const juce::File& f)
{
    if (f == juce::File())
        return {};

    // Holds the missing names, innermost first. If /link leads to /data, then /link/new/x collects
    // x and new, and adding them in reverse gives /data/new/x.
    juce::StringArray rest;

    for (auto existing = f;; existing = existing.getParentDirectory())
    {
        // realpath allocates the result when given null, so it has to be freed here.
        if (char* real = ::realpath (native (existing).c_str(), nullptr))
        {
            juce::File result (juce::String::fromUTF8 (real));
            std::free (real);

            for (int i = rest.size(); --i >= 0;)
                result = result.getChildFile (rest[i]);

            return result;
        }

        if (existing.getParentDirectory() == existing)
            return f;

        rest.add (existing.getFileName());
    }
}

bool isHidden (const juce::File& f)
{
    struct stat st;
    // stat follows links, so a link leading nowhere counts as hidden, like an item that cannot be
    // reached.
    return f.getFileName().startsWithChar ('.') || ::stat (native (f).c_str(), &st) != 0;
}

bool copyFileWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (! source.existsAsFile() || target == juce::File() || lexists (native (target))
        || ! target.getParentDirectory().isDirectory())
        return false;

    const auto temporary = native (hiddenTemporaryFor (target));

    // Nothing to clean up here, since copyContent removes its own partial file.
    if (! copyContent (native (source), temporary))
        return false;

    if (renameNoReplace (temporary, native (target), false) == 0)
        return true;

    ::unlink (temporary.c_str());
    return false;
}

bool copyFolderWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (! source.isDirectory() || target == juce::File() || lexists (native (target))
        || ! target.getParentDirectory().isDirectory() || liesInside (target, source))
        return false;

    const auto temporary = hiddenTemporaryFor (target);

    if (copyTree (native (source), native (temporary)) && renameNoReplace (native (temporary), native (target), true) == 0)
        return true;

    // Passing false deletes links as links, leaving what they point to alone. This also clears a
    // partly built tree.
    temporary.deleteRecursively (false);
    return false;
}

bool moveWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (source == juce::File() || target == juce::File() || ! target.getParentDirectory().isDirectory())
        return false;

    struct stat st;
    const auto from = native (source);
    const auto to = native (target);

    if (::lstat (from.c_str(), &st) != 0)
        return false;

    const bool folder = S_ISDIR (st.st_mode);
    const int error = renameNoReplace (from, to, folder);

    if (error == 0)
        return true;

    // The target is the source under another spelling, so a plain rename replaces nothing.
    if (error == EEXIST && isCaseOnlyRename (source, target))
        return ::rename (from.c_str(), to.c_str()) == 0;

    if (error != EXDEV)
        return false;

    // Another file system: copy whole under a hidden name, then remove the source.
    if (folder)
        return copyFolderWithoutReplacing (source, target) && source.deleteRecursively (false);

    // Between file systems only folders and regular files are moved; a link or a device as the
    // item itself is refused.
    if (! S_ISREG (st.st_mode) || ! copyFileWithoutReplacing (source, target))
        return false;

    if (::unlink (from.c_str()) == 0)
        return true;

    ::unlink (to.c_str());
    return false;
}
#endif

#if JUCE_WINDOWS
bool openWithSystemHandler (const juce::File& f)
{
    // existsAsFile turns away folders and missing files before the system is asked.
    return f.existsAsFile() && f.startAsProcess();
}
#else
namespace
{
// Keeps each started opener until it has ended, so that it is reaped and leaves no
// zombie behind; the openers hand the document on and end at once.
class OpenerReaper : private juce::Timer,
                     private juce::DeletedAtShutdown
{
public:
    ~OpenerReaper() override
    {
        stopTimer();
        // Clears the stored pointer, so that getInstance cannot hand out the deleted object.
        clearSingletonInstance();
    }

    void keep (std::unique_ptr<juce::ChildProcess> process)
    {
        running.push_back (std::move (process));
        // Starting a timer that already runs restarts its interval, so one timer serves however
        // many openers are kept.
        startTimer (pollMs);
    }

    // This variant takes no lock, so getInstance has to be called on one thread, the message
    // thread that also runs the timer.
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (OpenerReaper)

private:
    static constexpr int pollMs = 250;

    void timerCallback() override
    {
        // On these systems isRunning also collects the exit status of an ended process, which is
        // what reaps it; the entry can then go.
        running.erase (std::remove_if (running.begin(), running.end(), [] (auto& p) { return ! p->isRunning(); }),
                       running.end());

        if (running.empty())
            stopTimer();
    }

    std::vector<std::unique_ptr<juce::ChildProcess>> running;
};

JUCE_IMPLEMENT_SINGLETON (OpenerReaper)
} // namespace

bool openWithSystemHandler (const juce::File& f)
{
    if (! f.existsAsFile())
        return false;

    // The path is one argument of the opener, run without a shell: nothing in it is
    // interpreted, and the document itself is never executed.
    auto process = std::make_unique<juce::ChildProcess>();
    // The flags of 0 leave the opener's output uncaptured, so no pipe has to be drained. True
    // means that the opener started, not that it found a program for the document.
    if (! process->start (juce::StringArray { "xdg-open", f.getFullPathName() }, 0))
        return false;

    OpenerReaper::getInstance()->keep (std::move (process));
    return true;
}
#endif

juce::Rectangle<int> boundsOfAllDisplayWorkAreas()
{
    juce::Rectangle<int> all;

    // The first area is taken as it is, so the union need not include the origin. Areas of 1920 x
    // 1040 at 0, 0 and 1280 x 1024 at 1920, 0 give 3200 x 1040; without displays the result is
    // empty.
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        all = all.isEmpty() ? d.userArea : all.getUnion (d.userArea);

    return all;
}
} // namespace platform
