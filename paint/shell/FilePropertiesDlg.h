#pragma once
// The image properties: the size of the current picture, which OK resizes, and the size that
// File New gives a new picture, which OK stores. Each has a "Full screen" box that fills in
// the screen's size. Every side must be 100 to 6000 pixels; on a screen larger than that,
// "Full screen" stands for the screen's size cut to 6000.

#include "platform/mfc/Dialog.h"

#include <optional>

class CFilePropertiesDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 138;
    static constexpr UINT kCurrentFullScreenBox = 1014;
    static constexpr UINT kCurrentWidthEdit = 1015;
    static constexpr UINT kCurrentHeightEdit = 1016;
    static constexpr UINT kNewFullScreenBox = 1018;
    static constexpr UINT kNewWidthEdit = 1019;
    static constexpr UINT kNewHeightEdit = 1020;

    explicit CFilePropertiesDlg(CWnd* parent = nullptr);

    // The current picture has the full-screen size; File New makes a picture of it.
    BYTE m_bCurrentFullScreen = 1;
    BYTE m_bNewFullScreen = 1;

    // The size "Full screen" stands for: the screen's, each side kept within 100 to 6000.
    static SIZE FullScreenSize();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // A "Full screen" box was clicked: it fills in the size and locks its two edits.
    void OnFullScreenBox(BYTE& flag, UINT box, UINT widthEdit, UINT heightEdit);
    // Shows the size in the group's box and edits, limited to 8 digits and usable only
    // while the box is clear.
    void ShowSize(BYTE flag, UINT box, UINT widthEdit, UINT heightEdit, SIZE size);
    // The side in the edit when it is within 100 to 6000; otherwise a warning, the focus on
    // the edit and nothing.
    std::optional<LONG> ValidSide(UINT edit, bool width);
};
