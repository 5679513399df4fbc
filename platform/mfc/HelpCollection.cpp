/*
 * Opens a Qt help collection and finds its pages by context number. Open checks the installed file
 * read-only, then opens a writable copy in the user's cache, and falls back to the installed file
 * read-only when no copy can be made. Each copy is named by a hash of the installed path and
 * stores a stamp of that file's path, size and modification time; a copy whose stamp differs is
 * removed along with its search index and made again. Topics are found through the engine's
 * document identifiers, with the contents page as the fallback.
 */
#include "platform/mfc/HelpCollection.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QStandardPaths>

namespace {

const QString kContentsId = QStringLiteral("contents");
const QString kSourceKey = QStringLiteral("quillon-installed-collection");

// Context 42, for example, is looked up as "context-42".
QString ContextId(DWORD context) { return QStringLiteral("context-%1").arg(context); }

QUrl FirstDocument(const QHelpEngineCore& engine, const QString& id) {
    const QList<QHelpLink> links = engine.documentsForIdentifier(id);
    // Only the first of several documents counts; none gives an invalid QUrl, which callers test.
    return links.isEmpty() ? QUrl() : links.first().url;
}

// The installed file as it is now: a copy made from another state of it is stale.
QString SourceStamp(const QFileInfo& installed) {
    return QStringLiteral("%1|%2|%3")
        .arg(installed.absoluteFilePath())
        .arg(installed.size())
        .arg(installed.lastModified().toMSecsSinceEpoch());
}

// One copy per installation, so that two installed trees do not take turns replacing it.
QString CachedCopyPath(const QFileInfo& installed) {
    // Twelve hex digits of the path's SHA-1 keep same-named collections from different folders
    // apart, giving a name of the form "manual-<12 hex digits>.qhc".
    const QByteArray hash =
        QCryptographicHash::hash(installed.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Quillon/help/") +
           installed.completeBaseName() + QLatin1Char('-') + QString::fromLatin1(hash) + QStringLiteral(".qhc");
}

// The engine's search index lives in ".<name>" beside the collection.
void RemoveCopy(const QString& copy) {
    const QFileInfo info(copy);
    QFile::remove(copy);
    QDir(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName()).removeRecursively();
}

std::unique_ptr<QHelpEngine> OpenWritable(const QString& collection) {
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(false);
    return engine->setupData() ? std::move(engine) : nullptr;
}

// The user's copy of the installed collection, brought up to date; null when the cache
// cannot be written.
std::unique_ptr<QHelpEngine> OpenCachedCopy(QHelpEngineCore& installed, const QFileInfo& file) {
    const QString copy = CachedCopyPath(file);
    const QString stamp = SourceStamp(file);
    if (QFileInfo::exists(copy)) {
        // A copy is reused only when it opens and its stamp matches; any other existing copy is
        // deleted.
        if (auto engine = OpenWritable(copy); engine && engine->customValue(kSourceKey).toString() == stamp) {
            return engine;
        }
        RemoveCopy(copy);
    }
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !installed.copyCollectionFile(copy)) return nullptr;
    auto engine = OpenWritable(copy);
    // A copy without a stored stamp would fail the check next time, so it is removed at once.
    if (!engine || !engine->setCustomValue(kSourceKey, stamp)) {
        RemoveCopy(copy);
        return nullptr;
    }
    return engine;
}

}  // namespace

std::unique_ptr<HelpCollection> HelpCollection::Open(const QString& file, QString* error) {
    const QFileInfo info(file);
    if (!info.isAbsolute() || !info.isFile()) {
        *error = QStringLiteral("the file does not exist");
        return nullptr;
    }
    QHelpEngineCore installed(info.absoluteFilePath());
    installed.setReadOnly(true);
    // The installed file is checked first, so a damaged file is reported before any copy is made.
    if (!installed.setupData() || installed.registeredDocumentations().isEmpty() ||
        !FirstDocument(installed, kContentsId).isValid()) {
        *error = QStringLiteral("the file is damaged or is no help collection");
        return nullptr;
    }
    std::unique_ptr<QHelpEngine> engine = OpenCachedCopy(installed, info);
    if (!engine) {
        // Without a writable copy the help still shows; only the search may find nothing.
        engine = std::make_unique<QHelpEngine>(info.absoluteFilePath());
        engine->setReadOnly(true);
        if (!engine->setupData()) {
            *error = QStringLiteral("the file cannot be read");
            return nullptr;
        }
    }
    // The contents page is checked again on the engine that will actually be kept.
    const QUrl contents = FirstDocument(*engine, kContentsId);
    if (!contents.isValid()) {
        *error = QStringLiteral("the file is damaged or is no help collection");
        return nullptr;
    }
    return std::unique_ptr<HelpCollection>(new HelpCollection(std::move(engine), contents));
}

HelpCollection::HelpCollection(std::unique_ptr<QHelpEngine> engine, QUrl contents)
    : m_pEngine(std::move(engine)), m_contents(std::move(contents)) {}

HelpCollection::~HelpCollection() = default;

bool HelpCollection::HasContext(DWORD context) const {
    return FirstDocument(*m_pEngine, ContextId(context)).isValid();
}

QUrl HelpCollection::TopicForContext(DWORD context) const {
    const QUrl topic = FirstDocument(*m_pEngine, ContextId(context));
    // Open has already checked m_contents, so an unknown context still yields a valid page.
    return topic.isValid() ? topic : m_contents;
}

QUrl HelpCollection::Page(const QString& fileName) const {
    const QUrl page = m_contents.resolved(QUrl(fileName));
    return m_pEngine->fileData(page).isEmpty() ? QUrl() : page;
}

QByteArray HelpCollection::FileData(const QUrl& url) const { return m_pEngine->fileData(url); }
