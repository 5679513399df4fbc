#pragma once
// A new file that takes an old one's place only once all its bytes are on the disk. Qt's save
// file alone renames even after bytes failed to reach the disk (a full disk inside its buffer),
// and a later seek clears the error of a write that fell short, which some encoders (TIFF)
// never notice. This one writes unbuffered and remembers the first write that fell short.

#include <QSaveFile>
#include <QString>

#include <filesystem>

class CheckedSaveFile : public QSaveFile {
public:
    explicit CheckedSaveFile(const std::filesystem::path& path);

    // False and the reason in *error when the new file cannot be made, the folder named when
    // it is the folder that cannot be written.
    bool Open(QString* error);
    // Syncs the new file, puts it in place of the old one (of the file a link points to, for a
    // link) and syncs that folder. When a write fell short or the file's sync fails, drops the
    // new file instead, keeping the old one, with the reason in *error. When only the folder's
    // sync fails, the new file is in place but may not survive a power cut: false and the reason.
    bool Commit(QString* error);
    // Drops the new file after its writer failed, keeping the old one; when a write fell
    // short, its cause (the disk is full) replaces the writer's reason in *error.
    void Cancel(QString* error);

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    // Why the first write fell short, or the sync failed, in words for the user.
    QString FailureReason(int code) const;

    std::filesystem::path m_path;
    bool m_fellShort = false;
    int m_cause = 0;  // errno of the write that fell short
};
