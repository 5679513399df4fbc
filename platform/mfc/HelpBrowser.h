#pragma once
// The page pane of the help window: shows the pages, pictures and style sheet of a help
// collection by their qthelp: addresses.

#include <QTextBrowser>

class HelpCollection;

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(const HelpCollection& collection, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const HelpCollection& m_collection;
};
