#pragma once
// A document: the data a program works on, its file path, title and modified flag, and the
// views that show it. The single-document template makes it once and reuses it.

#include "platform/mfc/CmdTarget.h"

#include <QString>

#include <filesystem>
#include <vector>

class CArchive;
class CFrameWnd;
class CObject;
class CSingleDocTemplate;
class CView;

class CDocument : public CCmdTarget {
public:
    // File Save and File Save As reach DoFileSave and DoSave.
    CDocument();
    ~CDocument() override;

    // Empties the document, clears the path and the modified flag and names it "Untitled".
    virtual BOOL OnNewDocument();
    // Writes the document's data to a storing archive, or reads it from a loading one. A
    // reader throws CFileException or CArchiveException for a file that is not the
    // document's, and changes the document only once it has read and checked the whole
    // file, so that a failed open leaves it as it was. Nothing by default.
    virtual void Serialize(CArchive& ar);
    // Reads the file through Serialize; a failure is told to the user and gives FALSE.
    // Programs that read their files otherwise override it.
    virtual BOOL OnOpenDocument(const std::filesystem::path& path);
    // Writes the file through Serialize and clears the modified flag; the old file is
    // replaced only once the new one is whole. A failure is told to the user and gives FALSE.
    virtual BOOL OnSaveDocument(const std::filesystem::path& path);
    virtual void DeleteContents() {}
    // Saves under the document's path; TRUE only when it was saved.
    virtual BOOL DoFileSave();
    // Saves to the path, which with replace becomes the document's; without a path (Save As)
    // the framework has nowhere to save and gives FALSE: programs that ask for one override this.
    virtual BOOL DoSave(const std::filesystem::path* path, BOOL replace = TRUE);
    // For a modified document asks "Save changes to <title>?": Yes saves (FALSE when that
    // failed), No goes on, Cancel gives FALSE.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* /*frame*/) { return SaveModified(); }

    BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }
    const std::filesystem::path& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name; addToRecent puts it on the recent-file list.
    virtual void SetPathName(const std::filesystem::path& path, BOOL addToRecent = TRUE);
    const QString& GetTitle() const { return m_strTitle; }
    // Also the title of the frames that show the document.
    virtual void SetTitle(const QString& title);

    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    void AddView(CView* view);
    void RemoveView(CView* view);

    CSingleDocTemplate* m_pDocTemplate = nullptr;

protected:
    // Serialize on the file at path, loading or storing (then through a new file that replaces
    // the old one when complete); false, with the reason, when the file is refused or fails.
    bool ReadArchive(const std::filesystem::path& path, QString* reason);
    bool WriteArchive(const std::filesystem::path& path, QString* reason);

private:
    std::filesystem::path m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    std::vector<CView*> m_viewList;
};
