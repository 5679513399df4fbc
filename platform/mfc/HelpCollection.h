#pragma once
// A program's help collection (Qt's help system): its pages, and its topics by context number.
// Each topic carries the identifier "context-<number>" and the title page "contents".
// Qt's help engine keeps its search index beside the collection it opens, and an installed
// collection may lie where the user cannot write; so the collection is opened through a copy
// in the user's cache, made again whenever the installed file changes.

#include "platform/win/WinTypes.h"

#include <QString>
#include <QUrl>

#include <memory>

class QHelpEngine;

class HelpCollection {
public:
    // Null, with what is wrong in `error`, when the file is missing or is no readable
    // collection with a title page.
    static std::unique_ptr<HelpCollection> Open(const QString& file, QString* error);
    ~HelpCollection();
    HelpCollection(const HelpCollection&) = delete;
    HelpCollection& operator=(const HelpCollection&) = delete;

    bool HasContext(DWORD context) const;
    // The context's topic, or the title page when it has none.
    QUrl TopicForContext(DWORD context) const;
    QUrl ContentsPage() const { return m_contents; }
    // The page of that file name beside the title page; empty when the collection has none.
    QUrl Page(const QString& fileName) const;
    QByteArray FileData(const QUrl& url) const;

    QHelpEngine& Engine() { return *m_pEngine; }

private:
    HelpCollection(std::unique_ptr<QHelpEngine> engine, QUrl contents);

    std::unique_ptr<QHelpEngine> m_pEngine;
    QUrl m_contents;
};
