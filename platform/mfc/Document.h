#pragma once
// A document: the data a program works on, its file path, title and modified flag, and the
// views that show it. The single-document template makes it once and reuses it.

#include "platform/mfc/CmdTarget.h"

#include <QString>

#include <filesystem>
#include <vector>

class CFrameWnd;
class CObject;
class CSingleDocTemplate;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;

    // Empties the document, clears the path and the modified flag and names it "Untitled".
    virtual BOOL OnNewDocument();
    // Programs read and write their files themselves: the framework's own forms refuse.
    virtual BOOL OnOpenDocument(const std::filesystem::path& /*path*/) { return FALSE; }
    virtual BOOL OnSaveDocument(const std::filesystem::path& /*path*/) { return FALSE; }
    virtual void DeleteContents() {}
    // Saves under the document's path; TRUE only when it was saved. Without a path there is
    // nowhere to save: programs that ask for one override this.
    virtual BOOL DoFileSave();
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

private:
    std::filesystem::path m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    std::vector<CView*> m_viewList;
};
