#pragma once
// The paint program's single document: one 8-bit palette picture, the live palette it is
// drawn through, the connection to the palette exchange and the undo ring. The pixels change
// only when a tool paints or undo and redo copy a snapshot back; the colours change many
// times a second through the palette. Files go through OnOpenDocument and OnSaveDocument.

#include "lib/core/DibFifo.h"
#include "lib/image/Dib8Bit.h"
#include "lib/palette/PaletteShare.h"
#include "paint/shell/TileSet.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/Palette.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

class ShellFrame;

inline constexpr unsigned kUndoCapacity = 21;
// Sides of a new picture that the settings may ask for, as the image properties allow them.
inline constexpr int kMinNewImageSide = 100;
inline constexpr int kMaxNewImageSide = 6000;

class CCorvane_paintDoc : public CDocument {
public:
    CCorvane_paintDoc();
    ~CCorvane_paintDoc() override;

    void DeleteContents() override;
    // A new picture from the File New settings, coloured from the exchange when attached.
    // FALSE, after telling the user, when no picture of that size can be made.
    BOOL OnNewDocument() override;
    // Opens an 8-bit palette picture; anything else is refused with a message and leaves
    // the document as it was.
    BOOL OnOpenDocument(const std::filesystem::path& path) override;
    // Saves the picture with the palette as shown, as GIF, PNG or BMP by the name's
    // extension; any other extension is refused with a message.
    BOOL OnSaveDocument(const std::filesystem::path& path) override;
    // Saves under the current path, or asks for one; TRUE only when the picture was saved.
    BOOL DoFileSave() override;
    void OnFileSave();
    BOOL OnFileSaveAs();

    // The palette as shown: all of the CPalette's entries; FALSE without a CPalette.
    BOOL GetDocPalette(LOGPALETTE* palette) const;
    // Takes entries from 0 into the CPalette, no more than it and the palette both have.
    BOOL SetDocPalette(const LOGPALETTE* palette);
    // Moves entries 1 to 255 by step (-1: every colour one entry up); entry 0 stays.
    void RotatePalette(int step);
    // A picture of the new size holding what fits of the old one; a new undo ring. 0 or -1.
    int ResizeImage(int width, int height);
    // Extends the image's palette with black PC_RESERVED entries to 256. Returns 0.
    static int PadPaletteTo256(CDib8Bit* image);
    // The undo ring's items, CUndoSnapshot states that hold nothing until a state is stored in
    // them: arg points at a SIZE.
    static void* CreateUndoImage(void* arg);
    static void DeleteUndoImage(void* item);
    // Stores the picture as the ring's newest state after a change, dropping undone states
    // first; compares only the tiles marked in m_changedTiles when it names any. The count.
    int PushUndoSnapshot();
    // Puts the state at the position back into the picture.
    void ShowUndoPosition(unsigned position);
    // The position when the ring holds that many snapshots, else 0.
    void SetUndoPosition(unsigned n);

    // The HTML/WebGL export of a picture into an existing output folder: the reference
    // folder's three scripts, "palette.gif" (the picture's palette as a strip), "mono.gif"
    // (its indices as grey levels) and the page and player templates filled with the
    // options. Everything is read and checked before the first file is written. 0, or -1
    // (or the failing picture save's result); the output folder may not be the reference
    // folder. Direction 0 is forward; the background colour is blue, green, red.
    static int ExportWebGL(const QString& title, const QString& caption, int rotationDirection, int fitToPageWidth,
                           int framePeriodMs, const BYTE* backgroundBgr, const CDib* picture,
                           const std::filesystem::path& referenceFolder, const std::filesystem::path& outputFolder);
    // Fills the player template "palette_vane.js" into the output folder; 0 or -1.
    static int WritePlayerScript(const std::filesystem::path& referenceFolder,
                                 const std::filesystem::path& outputFolder, int rotationDirection, int framePeriodMs);
    // Fills the page template "index.html" into the output folder; 0 or -1.
    static int WriteIndexHtml(const std::filesystem::path& referenceFolder, const std::filesystem::path& outputFolder,
                              const QString& title, const QString& caption, const BYTE* backgroundBgr,
                              int fitToPageWidth, const CDib* picture);
    // The index of the first line that holds the text anywhere, -1 when none does.
    static int FindLineContaining(const std::vector<QString>& lines, const QString& text);

    std::unique_ptr<CDib8Bit> m_pImage;
    std::unique_ptr<CPalette> m_pPalette;
    std::unique_ptr<CPaletteShare> m_pShare;
    DWORD m_nSeenChangeCount = 0;
    // The grey ramp new pictures start from; never changed.
    const LOGPALETTE m_basePalette;
    std::unique_ptr<CDibFifo> m_pUndo;
    unsigned m_nUndoPos = 0;
    // The tiles that strokes and stamps touched since the newest undo state was stored. Whatever
    // changes pixels either marks what it touched here or marks nothing (then the next state
    // compares the whole picture); marks that turned out to change nothing are cleared.
    CTileSet m_changedTiles;

private:
    // Connects to the exchange when not attached.
    void JoinExchange();
    // The frame that shows the document (also while it is being made); null without a view.
    ShellFrame* Frame() const;
    // Keeps the undo ring for a picture of the size (reset) or builds a new one, then takes
    // the first snapshot.
    void PrepareUndo(int width, int height);
    // Builds a new ring for the size; none when that fails.
    void BuildUndoRing(int width, int height);
    // Triangle corners and straight Pen lines begun on the old picture are dropped with it.
    void ForgetPendingCorners();
    // Copies the picture into the ring as its newest snapshot.
    void TakeSnapshot();
};
