// Draws the toolbar pictures: for each toolbar of the table, one strip of square pictures
// at the toolbar's button size, one for each button that is not a separator, as
// "<toolbar id>.png" in the output folder. Every picture is drawn from shapes at its size,
// so each dots-per-inch step gets sharp pictures of its own.
//   quillon_toolbar_images TOOLBARS.json OUTPUT_FOLDER

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

const QColor kInk(40, 40, 60);

QPen Ink(double width = 0.06) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A star of `points` rays around (cx, cy).
QPainterPath Star(double cx, double cy, double outer, double inner, int points) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = M_PI * i / points - M_PI / 2;
        const double radius = i % 2 ? inner : outer;
        const QPointF point(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void Page(QPainter& p, double x, double y, double w, double h) {
    QPainterPath page;
    page.moveTo(x, y);
    page.lineTo(x + w * 0.7, y);
    page.lineTo(x + w, y + h * 0.25);
    page.lineTo(x + w, y + h);
    page.lineTo(x, y + h);
    page.closeSubpath();
    p.setPen(Ink());
    p.setBrush(Qt::white);
    p.drawPath(page);
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& fill) {
    p.setPen(Ink());
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({a, b, c}));
}

void Nova(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40));
    p.drawPath(Star(0.5, 0.5, 0.46, 0.16, 8));
    p.setBrush(QColor(255, 90, 40));
    p.drawEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
}

void NeutronStar(QPainter& p) {
    p.setPen(QPen(QColor(80, 160, 255), 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 220, 255));
    p.drawEllipse(QPointF(0.5, 0.5), 0.17, 0.17);
}

void Sol(QPainter& p) {
    p.setPen(QPen(QColor(255, 150, 0), 0.07, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double angle = M_PI * i / 6;
        p.drawLine(QPointF(0.5 + 0.3 * std::cos(angle), 0.5 + 0.3 * std::sin(angle)),
                   QPointF(0.5 + 0.45 * std::cos(angle), 0.5 + 0.45 * std::sin(angle)));
    }
    p.setPen(Ink(0.04));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(QPointF(0.5, 0.5), 0.22, 0.22);
}

void BlackHole(QPainter& p) {
    QRadialGradient glow(0.5, 0.5, 0.46);
    glow.setColorAt(0.45, QColor(255, 120, 30));
    glow.setColorAt(1.0, QColor(255, 120, 30, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0.5, 0.5), 0.46, 0.46);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0.5, 0.5), 0.22, 0.22);
}

void TriangleTool(QPainter& p) {
    Triangle(p, {0.5, 0.1}, {0.9, 0.85}, {0.1, 0.85}, QColor(120, 200, 120));
    Triangle(p, {0.5, 0.45}, {0.7, 0.85}, {0.3, 0.85}, QColor(60, 140, 200));
}

void PenTool(QPainter& p) {
    p.save();
    p.translate(0.5, 0.5);
    p.rotate(-45);
    p.setPen(Ink(0.04));
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(-0.3, -0.09, 0.5, 0.18));
    p.setBrush(QColor(232, 190, 140));
    p.drawPolygon(QPolygonF({QPointF(0.2, -0.09), QPointF(0.42, 0), QPointF(0.2, 0.09)}));
    p.restore();
}

void Bucket(QPainter& p) {
    QPainterPath body;
    body.moveTo(0.2, 0.35);
    body.lineTo(0.7, 0.35);
    body.lineTo(0.62, 0.88);
    body.lineTo(0.28, 0.88);
    body.closeSubpath();
    p.setPen(Ink());
    p.setBrush(QColor(170, 170, 190));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(0.25, 0.12, 0.4, 0.46), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 120, 255));
    p.drawEllipse(QPointF(0.82, 0.7), 0.08, 0.12);
}

// A tool's picture, smaller, with three dots for its settings window.
std::function<void(QPainter&)> Configure(const std::function<void(QPainter&)>& tool) {
    return [tool](QPainter& p) {
        p.save();
        p.scale(0.72, 0.72);
        tool(p);
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(0.56 + 0.15 * i, 0.88), 0.055, 0.055);
    };
}

void Arrow(QPainter& p, bool right, const QColor& colour) {
    p.setPen(Ink(0.04));
    p.setBrush(colour);
    const double tip = right ? 0.88 : 0.12;
    const double base = right ? 0.45 : 0.55;
    const double tail = right ? 0.12 : 0.88;
    p.drawPolygon(QPolygonF({QPointF(tail, 0.38), QPointF(base, 0.38), QPointF(base, 0.18), QPointF(tip, 0.5),
                             QPointF(base, 0.82), QPointF(base, 0.62), QPointF(tail, 0.62)}));
}

// Four swatches of a palette strip, under whatever else the picture shows.
void Swatches(QPainter& p, double y) {
    const QColor colours[] = {{230, 60, 60}, {250, 200, 40}, {60, 180, 90}, {60, 110, 230}};
    p.setPen(Ink(0.03));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(0.1 + 0.2 * i, y, 0.2, 0.22));
    }
}

const std::map<int, std::function<void(QPainter&)>>& Pictures() {
    static const std::map<int, std::function<void(QPainter&)>> pictures{
        {57600, [](QPainter& p) { Page(p, 0.2, 0.08, 0.6, 0.84); }},
        {57601,
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(240, 200, 90));
             p.drawRect(QRectF(0.08, 0.28, 0.84, 0.6));
             p.drawRect(QRectF(0.08, 0.2, 0.32, 0.1));
         }},
        {57603,
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(70, 100, 180));
             p.drawRect(QRectF(0.1, 0.1, 0.8, 0.8));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(0.25, 0.1, 0.5, 0.3));
             p.setBrush(QColor(200, 200, 210));
             p.drawRect(QRectF(0.25, 0.58, 0.5, 0.32));
         }},
        {57634,
         [](QPainter& p) {
             Page(p, 0.1, 0.08, 0.5, 0.62);
             Page(p, 0.4, 0.3, 0.5, 0.62);
         }},
        {32771, [](QPainter& p) { Arrow(p, false, QColor(90, 170, 255)); }},
        {32772,
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(220, 60, 60));
             p.drawRect(QRectF(0.22, 0.22, 0.56, 0.56));
         }},
        {32773, [](QPainter& p) { Arrow(p, true, QColor(90, 210, 120)); }},
        {32774,
         [](QPainter& p) {
             Swatches(p, 0.7);
             p.setPen(QPen(kInk, 0.08, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(0.5, 0.08), QPointF(0.5, 0.55));
             p.drawLine(QPointF(0.32, 0.4), QPointF(0.5, 0.58));
             p.drawLine(QPointF(0.68, 0.4), QPointF(0.5, 0.58));
         }},
        {32775,
         [](QPainter& p) {
             Swatches(p, 0.2);
             Swatches(p, 0.5);
             p.setPen(Ink(0.05));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(0.06, 0.12, 0.88, 0.7));
         }},
        {32776,
         [](QPainter& p) {
             Swatches(p, 0.7);
             p.setPen(QPen(kInk, 0.08, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(0.5, 0.58), QPointF(0.5, 0.1));
             p.drawLine(QPointF(0.32, 0.28), QPointF(0.5, 0.1));
             p.drawLine(QPointF(0.68, 0.28), QPointF(0.5, 0.1));
         }},
        {32777, Nova},
        {32778, Configure(Nova)},
        {32779, NeutronStar},
        {32781, Configure(NeutronStar)},
        {32782, Sol},
        {32783, Configure(Sol)},
        {32794, BlackHole},
        {32795, Configure(BlackHole)},
        {32818, TriangleTool},
        {32820, Configure(TriangleTool)},
        {32785, PenTool},
        {32789, Configure(PenTool)},
        {32819, Bucket},
        {32821, Configure(Bucket)},
        {32784,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 0.08, Qt::SolidLine, Qt::SquareCap));
             for (const auto& [x, y, dx, dy] : {std::array{0.12, 0.12, 1.0, 1.0}, std::array{0.88, 0.12, -1.0, 1.0},
                                                std::array{0.12, 0.88, 1.0, -1.0}, std::array{0.88, 0.88, -1.0, -1.0}}) {
                 p.drawLine(QPointF(x, y), QPointF(x + 0.25 * dx, y));
                 p.drawLine(QPointF(x, y), QPointF(x, y + 0.25 * dy));
             }
         }},
        {57664,
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(QColor(90, 140, 230));
             p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(0.5, 0.3), 0.07, 0.07);
             p.drawRect(QRectF(0.44, 0.44, 0.12, 0.32));
         }},
    };
    return pictures;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TOOLBARS.json OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    for (const QJsonValue& entry : QJsonDocument::fromJson(table.readAll()).array()) {
        const QJsonObject toolBar = entry.toObject();
        const int size = toolBar.value(QStringLiteral("size")).toInt();
        QList<int> buttons;
        for (const QJsonValue& button : toolBar.value(QStringLiteral("buttons")).toArray()) {
            if (button.toInt() != 0) buttons << button.toInt();
        }
        QImage strip(size * static_cast<int>(buttons.size()), size, QImage::Format_ARGB32);
        strip.fill(Qt::transparent);
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const auto found = Pictures().find(buttons[i]);
            if (found == Pictures().end()) {
                std::fprintf(stderr, "no picture for command %d\n", buttons[i]);
                return 1;
            }
            painter.save();
            painter.translate(static_cast<double>(i * size), 0);
            painter.scale(size, size);
            found->second(painter);
            painter.restore();
        }
        painter.end();
        const QString name = output.filePath(QStringLiteral("%1.png").arg(toolBar.value(QStringLiteral("id")).toInt()));
        if (!strip.save(name, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
