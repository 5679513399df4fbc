#pragma once
// Message boxes and file dialogs answered by the test, in place for the object's life:
// each records what was shown and gives the answers queued for it.

#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MessageBox.h"

#include <deque>
#include <optional>
#include <vector>

struct ShownMessage {
    QString text;
    QString caption;
    UINT type;
};

class ScriptedMessageBoxes : public MessageBoxService {
public:
    ScriptedMessageBoxes() { MessageBoxService::Replace(this); }
    ~ScriptedMessageBoxes() override { MessageBoxService::Replace(nullptr); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queued answers go first; without one a box answers IDOK, or IDNO when it asks yes or no.
    int Show(QWidget* /*owner*/, const QString& text, const QString& caption, UINT type) override {
        shown.push_back({text, caption, type});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (type & 0x0F) == MB_OK ? IDOK : IDNO;
    }

    void Beep(UINT type) override { beeps.push_back(type); }

    std::vector<ShownMessage> shown;
    std::deque<int> answers;
    std::vector<UINT> beeps;
};

class ScriptedFileDialogs : public FileDialogService {
public:
    ScriptedFileDialogs() { FileDialogService::Replace(this); }
    ~ScriptedFileDialogs() override { FileDialogService::Replace(nullptr); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next queued answer; cancelled when none is queued.
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        const FileDialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<FileDialogRequest> requests;
    std::deque<FileDialogAnswer> answers;
};
