#pragma once
// A clipboard that keeps the bytes of the last packed bitmap put on it, in place of the
// desktop's for the object's life.

#include "platform/mfc/Clipboard.h"

#include <vector>

class RecordingClipboard : public ClipboardService {
public:
    RecordingClipboard() { ClipboardService::Replace(this); }
    ~RecordingClipboard() override { ClipboardService::Replace(nullptr); }
    RecordingClipboard(const RecordingClipboard&) = delete;
    RecordingClipboard& operator=(const RecordingClipboard&) = delete;

    bool SetDib(const GlobalBlock& packedDib) override {
        bytes.assign(packedDib.Lock(), packedDib.Lock() + packedDib.Size());
        return true;
    }

    std::vector<BYTE> bytes;
};
