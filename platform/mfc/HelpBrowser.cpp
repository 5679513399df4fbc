#include "platform/mfc/HelpBrowser.h"

#include "platform/mfc/HelpCollection.h"

#include <QDesktopServices>

HelpBrowser::HelpBrowser(const HelpCollection& collection, QWidget* parent)
    : QTextBrowser(parent), m_collection(collection) {
    // The manual's style sheet, for every page whether it links it or not.
    document()->setDefaultStyleSheet(QString::fromUtf8(collection.FileData(collection.Page(QStringLiteral("manual.css")))));
    // Pages of the collection open here; any other address is the desktop's to open.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.scheme() == QLatin1String("qthelp")) {
            setSource(link);
        } else if (link.scheme() == QLatin1String("https")) {
            QDesktopServices::openUrl(link);
        }
    });
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != QLatin1String("qthelp")) return QTextBrowser::loadResource(type, name);
    const QByteArray bytes = m_collection.FileData(name);
    if (type == QTextDocument::ImageResource) return bytes;
    return QString::fromUtf8(bytes);
}
