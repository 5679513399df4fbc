/*
 * The installed sample tree is copied into the user's Corvane folder. The registry gives the
 * version and source folder under HKEY_LOCAL_MACHINE, and the version this user last received
 * under HKEY_CURRENT_USER. The copy walks the source with CopyTree. CopyTree keeps a stack of
 * folder identities so that links cannot loop. Each file goes through CopyNewFile, which writes it
 * under a hidden temporary name and moves it into place only if the target is still free. Several
 * programs may copy at once: whichever finishes a file first wins, and the rest drop their copies.
 */
#include "lib/system/SampleData.h"

#include "lib/system/RegistryHelpers.h"
#include "platform/win/SpecialFolders.h"

#include <QCursor>
#include <QGuiApplication>
#include <QString>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kSampleDataKey[] = L"Software\\Quillon\\Brackwell";
constexpr wchar_t kDataVersionValue[] = L"corvane_data_sig";
constexpr wchar_t kDataFolderValue[] = L"corvane_image_data_folder";
// Room for any path the system takes.
constexpr std::size_t kFolderChars = 4096;

// A file's identity as device and inode. Two paths to the same folder, such as one reached through
// a link, compare equal.
struct FileId {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FileId&, const FileId&) = default;
};

std::optional<FileId> IdOf(const fs::path& path) {
    struct stat info {};
    // stat follows symbolic links, so a link yields the identity of what it points to.
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// Puts a finished copy in place under the target's name unless something is there already.
bool LinkWithoutReplacing(const std::string& from, const fs::path& target) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Some file systems cannot rename without replacing; a hard link cannot replace either.
    if (errno == EINVAL || errno == ENOSYS) {
        // link fails with EEXIST when the target exists, and that counts as success here. The
        // temporary name is unlinked either way: after a link the data stays reachable under the
        // target's name.
        const bool linked = link(from.c_str(), target.c_str()) == 0 || errno == EEXIST;
        unlink(from.c_str());
        return linked;
    }
    const bool taken = errno == EEXIST;  // another program was quicker: its copy is the same
    unlink(from.c_str());
    return taken;
}

// Copies one file to a temporary name beside the target, so that no half-written file ever
// carries the target's name.
bool CopyNewFile(const fs::path& source, const fs::path& target) {
    // The leading dot hides the temporary file. For "pic.png" it becomes ".pic.png.XXXXXX", and
    // mkstemp replaces the six X's.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (target.parent_path() / name).string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    // mkstemp only reserves a name no other file has; the descriptor is closed, and copy_file then
    // overwrites that empty file.
    close(descriptor);
    std::error_code error;
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error)) {
        unlink(temporary.c_str());
        return false;
    }
    return LinkWithoutReplacing(temporary, target);
}

// `open` holds the folders being copied from and into, so that a link back into one of them ends.
bool CopyTree(const fs::path& destination, const fs::path& source, std::vector<FileId>& open) {
    bool complete = true;
    std::error_code walking;
    for (fs::directory_iterator it(source, walking), end; !walking && it != end; it.increment(walking)) {
        const fs::path target = destination / it->path().filename();
        std::error_code error;
        const fs::file_status status = it->status(error);
        // status follows links, so it fails for a link whose target is gone. Such an entry is
        // skipped without making the result incomplete.
        if (error) continue;  // a dangling link
        if (fs::is_directory(status)) {
            const std::optional<FileId> id = IdOf(it->path());
            // A folder that is already on the open stack, reached again through a link, is
            // skipped. So is a folder whose identity cannot be read.
            if (!id || std::find(open.begin(), open.end(), *id) != open.end()) continue;
            // An error here is ignored because the folder may exist already. The identity and
            // is_directory check below decides whether the copy can go on.
            fs::create_directory(target, error);
            const std::optional<FileId> targetId = IdOf(target);
            if (!targetId || !fs::is_directory(target, error)) {
                complete = false;
                continue;
            }
            open.push_back(*id);
            open.push_back(*targetId);
            complete = CopyTree(target, it->path(), open) && complete;
            // The two identities pushed above are popped, so the stack only ever holds the folders
            // along the current path.
            open.resize(open.size() - 2);
        } else if (fs::is_regular_file(status)) {
            // symlink_status sees a link or a dangling link in the target as present, so anything
            // already under that name is kept. Entries that are neither folders nor regular files
            // fall through and are skipped.
            if (fs::exists(fs::symlink_status(target, error))) continue;  // the user's file stays
            complete = CopyNewFile(it->path(), target) && complete;
        }
    }
    // An error while walking stops the loop early and makes the tree incomplete.
    return complete && !walking;
}

// The wait cursor while the copy runs, when there is a screen to show it on.
class WaitCursor {
public:
    // The instance is only a QGuiApplication when the program shows windows. With none, or with a
    // bare QCoreApplication, no cursor is set and none is restored.
    WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_shown) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

int Install(bool makeWebGLFolder) {
    DWORD installed = 0;
    // Without a registered installed version there is nothing to copy from, so the call fails.
    if (RegReadDword(HKEY_LOCAL_MACHINE, kSampleDataKey, kDataVersionValue, &installed) != ERROR_SUCCESS) return -1;
    DWORD copied = 0;
    // A failure here leaves copied at 0, so a user who never received data gets any installed
    // version above 0. With installed 3 and copied 2 the copy runs; with installed 2 and copied 2
    // it returns 0 at once.
    RegReadDword(HKEY_CURRENT_USER, kSampleDataKey, kDataVersionValue, &copied);
    if (installed <= copied) return 0;

    std::vector<wchar_t> folder(kFolderChars);
    if (RegReadString(HKEY_LOCAL_MACHINE, kSampleDataKey, kDataFolderValue, folder.data(),
                      static_cast<DWORD>(folder.size() * sizeof(wchar_t))) != ERROR_SUCCESS) {
        return -1;
    }
    // The wide registry string is turned into a std::string through QString before it becomes a
    // path.
    const fs::path source = QString::fromWCharArray(folder.data()).toStdString();
    const fs::path target = GetCorvaneDocumentsFolder();
    if (target.empty()) return -1;
    std::error_code error;
    // An error here is ignored. If the folder still does not exist, CopyFolderTree returns -1 for
    // it.
    fs::create_directories(target, error);
    int copiedTree = -1;
    {
        WaitCursor wait;
        copiedTree = CopyFolderTree(target, source);
        // The "WebGL" folder is created even when the copy failed, and its error is not checked.
        if (makeWebGLFolder) fs::create_directory(target / "WebGL", error);
    }
    if (copiedTree != 0) return -1;
    return RegWriteDword(HKEY_CURRENT_USER, kSampleDataKey, kDataVersionValue, installed) == ERROR_SUCCESS ? 0 : -1;
}

}  // namespace

fs::path GetCorvaneDocumentsFolder() {
    const fs::path documents = GetSpecialFolderPath(SpecialFolder::Documents);
    // An empty Documents path gives an empty result, not a relative "Corvane".
    if (documents.empty()) return {};
    return documents / "Corvane";
}

int CopyFolderTree(const fs::path& destination, const fs::path& source) {
    const std::optional<FileId> sourceId = IdOf(source);
    const std::optional<FileId> destinationId = IdOf(destination);
    std::error_code error;
    // Both identities are needed to seed the open stack, so the tree is never copied into itself
    // through the destination either.
    if (!sourceId || !destinationId || !fs::is_directory(source, error) || !fs::is_directory(destination, error)) {
        return -1;
    }
    std::vector<FileId> open{*sourceId, *destinationId};
    return CopyTree(destination, source, open) ? 0 : -1;
}

int InstallSampleData() { return Install(true); }

int InstallSampleDataWithoutWebGL() { return Install(false); }
