// The exported page in a real browser: headless Chromium loads it from a small HTTP server on
// 127.0.0.1, the page writes its step count and its pixels into the DOM, and every pixel must
// have the colour the desktop shows after as many palette ticks in the same direction.

#include "paint/shell/Corvane_paintDoc.h"

#include "tests/support/TempEnvironment.h"

#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path kTemplates = QUILLON_WEBGL_TEMPLATES;
constexpr int kWidth = 16;
constexpr int kHeight = 8;

// Serves the files of one folder by name, and nothing else, on 127.0.0.1.
class FolderServer : public QObject {
public:
    // Listening on port 0 lets the system pick a free port, which Url reads back. Each pending
    // connection gets its own readyRead handler, and disconnected deletes the socket. If listen
    // fails, IsListening reports false and the tests stop there.
    explicit FolderServer(fs::path folder) : m_folder(std::move(folder)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool IsListening() const { return m_server.isListening(); }
    // The page part may carry a query, as in "index.html?probe". Answer strips the query before
    // looking up the file, so the page itself still sees it.
    QString Url(const QString& page) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(page);
    }

private:
    // Answers exactly one request per connection. The request line is split on spaces, and the
    // path loses its query and leading slash. For example, "GET /index.html?probe HTTP/1.1" gives
    // the name "index.html".
    void Answer(QTcpSocket* socket) {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        // Reads can arrive in pieces, so the bytes gather in m_requests until the blank line that
        // ends the headers shows up.
        if (!request.contains("\r\n\r\n")) return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        // Once the head is complete its buffer is no longer needed, whatever the answer turns out
        // to be.
        m_requests.remove(socket);
        const QString name = words.size() >= 2 ? QString::fromLatin1(words[1]).section(QLatin1Char('?'), 0, 0).mid(1)
                                               : QString();
        QFile file(QString::fromStdString((m_folder / name.toStdString()).string()));
        // A name with a slash or a leading dot never leaves the folder. Because of the
        // short-circuit on the next line, the file is opened only when the name is plain.
        const bool plainName = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
        // Anything other than GET, a name that is not plain, or a file that will not open gets an
        // empty 404.
        if (words.value(0) != "GET" || !plainName || !file.open(QIODevice::ReadOnly)) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            const QByteArray body = file.readAll();
            // The content type comes from the extension alone. Any name not covered here is sent
            // as an octet stream.
            const QByteArray type = name.endsWith(QStringLiteral(".html"))  ? "text/html; charset=utf-8"
                                    : name.endsWith(QStringLiteral(".js"))  ? "text/javascript; charset=utf-8"
                                    : name.endsWith(QStringLiteral(".gif")) ? "image/gif"
                                                                            : "application/octet-stream";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        }
        // Both answers say Connection: close, so the socket is closed after either one. Its
        // disconnected signal then deletes it.
        socket->disconnectFromHost();
    }

    fs::path m_folder;
    QTcpServer m_server;
    // The partial request bytes, kept per socket until its head is complete.
    QHash<QTcpSocket*, QByteArray> m_requests;
};

// Every entry a colour of its own; entry 0 the background.
LOGPALETTE Colours() {
    // Entry i is (i, 255 - i, i*7 mod 256); entry 3, for example, is (3, 252, 21). Every entry is
    // flagged PC_RESERVED.
    LOGPALETTE palette{kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
        palette.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 7) & 255),
                                  PC_RESERVED};
    }
    // The background entry is replaced after the loop, so the loop's value for index 0 is never
    // used.
    palette.palPalEntry[0] = {20, 30, 40, PC_RESERVED};
    return palette;
}

// Indices 0, 1, 254 and 255 and a spread between them.
std::unique_ptr<CDib8Bit> Picture() {
    auto picture = std::make_unique<CDib8Bit>();
    const LOGPALETTE palette = Colours();
    // A failed CreateDib yields a null picture, which the tests check before using it.
    if (picture->CreateDib(kWidth, kHeight, 5906, 5906, &palette) != 0) return nullptr;
    for (int y = 0; y < kHeight; ++y) {
        // The formula gives only even indices, 0 to 254; for instance, x 3, y 1 gives 38. The
        // three writes below add the odd indices 1 and 255 to row 0.
        for (int x = 0; x < kWidth; ++x) *picture->GetPixelAddress(x, y) = static_cast<BYTE>((y * kWidth + x) * 2 % 256);
    }
    *picture->GetPixelAddress(1, 0) = 1;
    *picture->GetPixelAddress(2, 0) = 255;
    *picture->GetPixelAddress(3, 0) = 254;
    return picture;
}

// dom is Chromium's standard output from --dump-dom. errors is its standard error, which is
// printed when the page lacks the expected element.
struct BrowserRun {
    QString dom;
    QString errors;
};

// Chromium's DOM of the page after the page time given, with a fresh home and profile.
BrowserRun RunChromium(const QString& chromium, const QString& url, const fs::path& scratch,
                       const QStringList& extraFlags = {}) {
    // HOME and the profile both live under the scratch folder, so every run starts with a fresh
    // browser state.
    const fs::path home = scratch / "home";
    fs::create_directories(home);
    QProcess browser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    browser.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--no-sandbox"),
                          QStringLiteral("--enable-unsafe-swiftshader"),
                          QStringLiteral("--user-data-dir=%1").arg(QString::fromStdString((scratch / "profile").string())),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--virtual-time-budget=1500")};
    // Extra flags go before --dump-dom and the URL. The virtual time budget lets the page run its
    // animation before the DOM is dumped.
    arguments << extraFlags << QStringLiteral("--dump-dom") << url;
    QSignalSpy finished(&browser, &QProcess::finished);
    browser.start(chromium, arguments);
    // The server answers from this thread's event loop while the browser runs.
    if (!finished.wait(120000)) {
        // After two minutes the browser is killed. Whatever it printed is still returned, so the
        // caller's match then fails and reports it.
        browser.kill();
        browser.waitForFinished();
    }
    return {QString::fromUtf8(browser.readAllStandardOutput()), QString::fromUtf8(browser.readAllStandardError())};
}

}  // namespace

class WebGLPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // An empty result means no executable of that name is on PATH.
        m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        QVERIFY2(!m_chromium.isEmpty(), "Chromium is not installed: scripts/install-deps.sh installs it");
    }

    // Direction 0 is forward and 1 is backward. The same value goes to ExportWebGL and, at the
    // tick loop below, to the desktop rotation.
    void thePageRotatesThePaletteAsTheDesktopDoes_data() {
        QTest::addColumn<int>("direction");
        QTest::newRow("forward") << 0;
        QTest::newRow("backward") << 1;
    }
    void thePageRotatesThePaletteAsTheDesktopDoes() {
        QFETCH(int, direction);
        TempEnvironment env;
        const fs::path output = env.Root() / "page";
        fs::create_directories(output);
        const std::unique_ptr<CDib8Bit> picture = Picture();
        QVERIFY(picture);
        const BYTE background[3] = {40, 30, 20};
        // The export must report 0 before the page is served from the output folder.
        QCOMPARE(CCorvane_paintDoc::ExportWebGL(QStringLiteral("Probe"), QString(), direction, 0, 30, background,
                                                picture.get(), kTemplates, output),
                 0);
        FolderServer server(output);
        QVERIFY(server.IsListening());
        const BrowserRun run = RunChromium(m_chromium, server.Url(QStringLiteral("index.html?probe")), env.Root());

        // Captures the step count and the lines of hex pixels inside the pre element with id
        // "probe".
        const QRegularExpression probe(QStringLiteral("id=\"probe\"[^>]*>steps (\\d+)\\n([0-9a-f \\n]*)</pre>"));
        const QRegularExpressionMatch match = probe.match(run.dom);
        QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("no probe in the page:\n%1\n%2").arg(run.dom, run.errors)));
        const int steps = match.captured(1).toInt();
        QVERIFY2(steps >= 3, "the page did not animate");
        QVERIFY(steps < 254);  // fewer steps than entries, so that a wrong direction shows
        const QStringList rows = match.captured(2).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(rows.size(), kHeight);

        // The desktop: the same number of ticks in the same direction (forward is a step of -1).
        CCorvane_paintDoc desktop;
        const LOGPALETTE colours = Colours();
        // The desktop document gets the same palette the picture was made with. Each page step
        // then becomes one RotatePalette call.
        desktop.m_pPalette = std::make_unique<CPalette>();
        desktop.m_pPalette->CreatePalette(&colours);
        for (int i = 0; i < steps; ++i) desktop.RotatePalette(direction == 0 ? -1 : 1);
        LOGPALETTE shown{};
        desktop.GetDocPalette(&shown);
        for (int row = 0; row < kHeight; ++row) {
            const QStringList pixels = rows[row].split(QLatin1Char(' '));
            QCOMPARE(pixels.size(), kWidth);
            for (int x = 0; x < kWidth; ++x) {
                // The page lists rows from the top; the picture counts them from the bottom.
                const PALETTEENTRY& entry = shown.palPalEntry[*picture->GetPixelAddress(x, kHeight - 1 - row)];
                // Entry (20, 30, 40) prints as "141e28". Each pixel's text must match exactly.
                const QString expected = QString::asprintf("%02x%02x%02x", entry.peRed, entry.peGreen, entry.peBlue);
                QVERIFY2(pixels[x] == expected, qPrintable(QStringLiteral("pixel (%1, %2) after %3 steps: %4, not %5")
                                                               .arg(x).arg(row).arg(steps).arg(pixels[x], expected)));
            }
        }
    }

    // Opening the page as a file should make it name a local server command. With WebGL disabled
    // it should say that WebGL is not available.
    void thePageSaysWhatIsMissing_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened as a file") << true << QStringList() << QStringLiteral("python3 -m http.server");
        QTest::newRow("no WebGL") << false << QStringList{QStringLiteral("--disable-webgl")}
                                  << QStringLiteral("WebGL is not available");
    }
    void thePageSaysWhatIsMissing() {
        QFETCH(bool, fromFile);
        QFETCH(QStringList, flags);
        QFETCH(QString, message);
        TempEnvironment env;
        const fs::path output = env.Root() / "page";
        fs::create_directories(output);
        const std::unique_ptr<CDib8Bit> picture = Picture();
        const BYTE background[3] = {0, 0, 0};
        QCOMPARE(CCorvane_paintDoc::ExportWebGL(QStringLiteral("Probe"), QString(), 0, 1, 60, background,
                                                picture.get(), kTemplates, output),
                 0);
        FolderServer server(output);
        // In the file row the server is built but never asked. Chromium reads index.html straight
        // from the output folder.
        const QString url = fromFile ? QStringLiteral("file://%1").arg(QString::fromStdString((output / "index.html").string()))
                                     : server.Url(QStringLiteral("index.html"));
        const BrowserRun run = RunChromium(m_chromium, url, env.Root(), flags);
        // Captures the message paragraph's text up to the first tag.
        const QRegularExpression shown(QStringLiteral("<p id=\"message\">([^<]*)</p>"));
        const QRegularExpressionMatch match = shown.match(run.dom);
        QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("no message in the page:\n%1\n%2").arg(run.dom, run.errors)));
        QVERIFY2(match.captured(1).contains(message), qPrintable(match.captured(1)));
    }

private:
    QString m_chromium;
};

// No GUI application is needed. The core event loop is enough for the server and for QProcess.
QTEST_GUILESS_MAIN(WebGLPageTest)
#include "WebGLPage_qtest.moc"
