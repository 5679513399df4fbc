/*
 * Builds the help window: a tab widget with the help engine's contents tree, a filtered index and
 * a full-text search, split beside a HelpBrowser that shows the pages. The activation signals of
 * the contents, index and search widgets end in the browser's setSource. The browser's
 * sourceChanged then selects the matching entry in the contents tree, so the tree and the page
 * stay in step. The window owns the collection, and the lambdas' engine reference relies on the
 * collection living as long as the window.
 */
#include "platform/mfc/HelpWindow.h"

#include "platform/mfc/HelpBrowser.h"
#include "platform/mfc/HelpCollection.h"

#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each keystroke in the filter narrows the index to matching keywords. Enter activates the current
// item, which raises the index signals handled in the constructor.
QWidget* IndexTab(QHelpEngine& engine, QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* layout = new QVBoxLayout(tab);
    auto* filter = new QLineEdit(tab);
    filter->setPlaceholderText(QObject::tr("Look for a word"));
    filter->setClearButtonEnabled(true);
    QHelpIndexWidget* index = engine.indexWidget();
    QObject::connect(filter, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    QObject::connect(filter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    layout->addWidget(filter);
    layout->addWidget(index);
    return tab;
}

// The result widget takes all the spare height (stretch 1). The search engine is captured by
// reference and outlives the tab.
QWidget* SearchTab(QHelpSearchEngine& search, QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(search.queryWidget());
    layout->addWidget(search.resultWidget(), 1);
    QObject::connect(search.queryWidget(), &QHelpSearchQueryWidget::search, &search,
                     [&search] { search.search(search.queryWidget()->searchInput()); });
    return tab;
}

}  // namespace

HelpWindow::HelpWindow(std::unique_ptr<HelpCollection> collection)
    : m_pCollection(std::move(collection)), m_pBrowser(nullptr) {
    QHelpEngine& engine = m_pCollection->Engine();
    // The browser is made first so that the lambdas below can reach it through this.
    m_pBrowser = new HelpBrowser(*m_pCollection, this);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(engine.contentWidget(), tr("Contents"));
    tabs->addTab(IndexTab(engine, tabs), tr("Index"));
    tabs->addTab(SearchTab(*engine.searchEngine(), tabs), tr("Search"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs);
    splitter->addWidget(m_pBrowser);
    // Extra width on resizing goes to the browser (widget 1); 260 and 640 are only the starting
    // widths.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    QHelpContentWidget* contents = engine.contentWidget();
    connect(contents, &QHelpContentWidget::linkActivated, m_pBrowser, [this](const QUrl& link) {
        // A link to the page already shown is not loaded again.
        if (m_pBrowser->source() != link) m_pBrowser->setSource(link);
    });
    // One click opens a topic, as Enter does; the arrow keys only move through the list.
    connect(contents, &QHelpContentWidget::clicked, m_pBrowser, [this, &engine](const QModelIndex& item) {
        // An index with no content item gives null and is ignored.
        const QHelpContentItem* entry = engine.contentModel()->contentItemAt(item);
        if (entry && m_pBrowser->source() != entry->url()) m_pBrowser->setSource(entry->url());
    });
    connect(engine.indexWidget(), &QHelpIndexWidget::documentActivated, m_pBrowser,
            [this](const QHelpLink& document, const QString&) { m_pBrowser->setSource(document.url); });
    connect(engine.indexWidget(), &QHelpIndexWidget::documentsActivated, m_pBrowser,
            [this](const QList<QHelpLink>& documents, const QString&) {
                // A keyword with several documents shows the first of them.
                if (!documents.isEmpty()) m_pBrowser->setSource(documents.first().url);
            });
    connect(engine.searchEngine()->resultWidget(), &QHelpSearchResultWidget::requestShowLink, m_pBrowser,
            [this](const QUrl& link) { m_pBrowser->setSource(link); });
    // The tree may only be built after construction, when the selection made on the first
    // sourceChanged found nothing. So the top level is expanded and the page already shown is
    // selected here.
    connect(engine.contentModel(), &QHelpContentModel::contentsCreated, this, [this, &engine] {
        engine.contentWidget()->expandToDepth(0);
        const QModelIndex item = engine.contentWidget()->indexOf(m_pBrowser->source());
        if (item.isValid()) engine.contentWidget()->setCurrentIndex(item);
    });
    // Whichever widget led to a page, its tree entry is selected; a page not in the tree leaves
    // the selection as it was.
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, [&engine](const QUrl& page) {
        const QModelIndex item = engine.contentWidget()->indexOf(page);
        if (item.isValid()) engine.contentWidget()->setCurrentIndex(item);
    });

    // The title page names the manual, and so the window.
    m_pBrowser->setSource(m_pCollection->ContentsPage());
    // The title must be read after setSource, since it comes from the loaded page.
    setWindowTitle(m_pBrowser->documentTitle());
    resize(920, 680);
    // Search needs the documentation index, which is scheduled once all the widgets are connected.
    engine.searchEngine()->scheduleIndexDocumentation();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::ShowPage(const QUrl& page) {
    // Same-page check as above; the window then leaves the minimised or hidden state, rises and
    // takes the focus.
    if (m_pBrowser->source() != page) m_pBrowser->setSource(page);
    showNormal();
    raise();
    activateWindow();
}

QUrl HelpWindow::CurrentPage() const { return m_pBrowser->source(); }
