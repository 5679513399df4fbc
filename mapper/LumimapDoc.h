#pragma once
// Lumimap's document: the paint document without a picture of its own making. It opens any
// picture the codecs read, an 8-bit palette picture as it is and anything else as grey
// indices 1 to 255 under the background colour at 0, and keeps the palette the picture came
// with for "Original Palette".

#include "paint/shell/Corvane_paintDoc.h"

class CCmdUI;

class CLumimapDoc : public CCorvane_paintDoc {
public:
    CLumimapDoc();

    // Joins the exchange and takes its palette under the background colour; no picture.
    BOOL OnNewDocument() override;
    // The picture replaces the old one only once it has loaded; rotation halts.
    BOOL OnOpenDocument(const std::filesystem::path& path) override;
    // The paint program's save, and the file goes on the recent-file list.
    BOOL OnSaveDocument(const std::filesystem::path& path) override;
    BOOL DoFileSave() override;
    void OnFileSave();

    // The document's path is now the GIF beside the opened file, which was of another kind:
    // until it is saved, a file already there under that name is not the picture's.
    void SetConvertedPathName(const std::filesystem::path& gifPath);

    // Loads the file as an 8-bit palette picture, else as the grey indices of its colours with
    // entry 0 the background colour (0x00BBGGRR); null when it is neither. modified says whether
    // the picture differs from the file.
    static std::unique_ptr<CDib8Bit> LoadPicture(const std::filesystem::path& path, DWORD background,
                                                 bool* modified);

    // The palette as the picture was opened with, or as the document began.
    LOGPALETTE OriginalPalette;

private:
    void OnUpdateFileSave(CCmdUI* ui);
    // True from a conversion's rename until the first save: Save then asks for a name when
    // the GIF of that name exists.
    bool m_bConvertedPath = false;
};
