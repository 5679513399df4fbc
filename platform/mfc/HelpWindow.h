#pragma once
// A program's help window: contents, index and search of its help collection beside the page
// being read. One per program, shown again for each request.

#include <QUrl>
#include <QWidget>

#include <memory>

class HelpBrowser;
class HelpCollection;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(std::unique_ptr<HelpCollection> collection);
    ~HelpWindow() override;

    HelpCollection& Collection() { return *m_pCollection; }
    // Shows the page and brings the window to the front.
    void ShowPage(const QUrl& page);
    QUrl CurrentPage() const;

private:
    std::unique_ptr<HelpCollection> m_pCollection;
    HelpBrowser* m_pBrowser;
};
