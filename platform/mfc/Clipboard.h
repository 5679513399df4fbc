#pragma once
// The clipboard, for putting a picture on it (CF_DIB, a packed 8- or 24-bit bitmap). The
// programs open it for a window, empty it, hand it the block and close it again. Taking
// the block, the clipboard service converts it for the desktop's clipboard; it is one
// replaceable service, so that tests read what was copied.

#include "platform/win/GlobalBlock.h"
#include "platform/win/WindowMessage.h"

class CWnd;

inline constexpr UINT CF_DIB = 8;

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Takes a packed bitmap; false when it cannot be read as one.
    virtual bool SetDib(const GlobalBlock& packedDib) = 0;

    // The service in use: the desktop's clipboard unless a test replaced it.
    static ClipboardService& Current();
    // Puts another service in place (not owned); null brings back the desktop's.
    static void Replace(ClipboardService* service);
};

class DesktopClipboard : public ClipboardService {
public:
    bool SetDib(const GlobalBlock& packedDib) override;
};

// FALSE when the clipboard is open already.
BOOL OpenClipboard(CWnd* owner);
BOOL EmptyClipboard();
// Only CF_DIB while the clipboard is open: the block is taken (the caller's is then empty)
// and TRUE returned; otherwise the caller keeps it and FALSE comes back.
BOOL SetClipboardData(UINT format, GlobalBlock& block);
BOOL CloseClipboard();
