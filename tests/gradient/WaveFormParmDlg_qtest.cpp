/*
 * Tests the three waveform parameter dialogs inside a small program built here. App registers a
 * single-document template of CHue_rampDoc with the local Frame and View, then opens a new
 * document, during which Frame::OnCreate makes one CWaveFormParmDlg per channel; the document
 * reaches them through WaveformChannelSource. Tests drive the dialogs' scroll bars and type list,
 * then read the group texts, the waveform, the document's modified flag and the View's update
 * count. Others store and restore the dialogs' places under kHueRampSettingsKey, bring damaged
 * stored places back onto the work area, and load a file whose values the controls cannot all
 * show.
 */
#include "gradient/HueRampSettings.h"
#include "gradient/Hue_rampDoc.h"
#include "gradient/ParameterFile.h"
#include "gradient/WaveFormParmDlg.h"
#include "lib/system/RegistryHelpers.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ScreenMetrics.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"

#include "tests/support/FixtureFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempEnvironment.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <memory>
#include <optional>

namespace {

// The main frame as the channel dialogs and the document meet it: it owns the three
// dialogs, made with the frame, and hands them to the document.
class Frame : public CFrameWnd, public WaveformChannelSource {
public:
    // An index outside 0 to kChannelCount - 1 gives null rather than indexing past the array.
    WaveformChannel* GetWaveformChannel(int channel) const override {
        return channel >= 0 && channel < kChannelCount ? dialogs[static_cast<std::size_t>(channel)].get() : nullptr;
    }
    // Unchecked: the channel must be valid and the frame already created.
    CWaveFormParmDlg& Dialog(int channel) const { return *dialogs[static_cast<std::size_t>(channel)]; }

    std::array<std::unique_ptr<CWaveFormParmDlg>, kChannelCount> dialogs;

protected:
    // If any dialog fails to create, returning -1 fails the frame; dialogs made so far stay owned
    // by the array.
    int OnCreate(CREATESTRUCT* cs) override {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        for (int i = 0; i < kChannelCount; ++i) {
            dialogs[static_cast<std::size_t>(i)] = std::make_unique<CWaveFormParmDlg>(this, i);
            if (!dialogs[static_cast<std::size_t>(i)]->Create(CWaveFormParmDlg::kTemplateId, this)) return -1;
        }
        return 0;
    }
};

class View : public CView {
public:
    int updates = 0;

protected:
    // Counts refreshes, so that tests can check each real change updates the view exactly once.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override {
        ++updates;
        CView::OnUpdate(sender, hint, hintObject);
    }
    void OnDraw(CDC* /*dc*/) override {}
};

class App : public CWinApp {
public:
    // Opening the new document here creates the frame, the view and the three dialogs before any
    // test touches them.
    App() : CWinApp(QStringLiteral("Hue Ramp")) {
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CHue_rampDoc), RUNTIME_CLASS(Frame), RUNTIME_CLASS(View)));
        OnFileNew();
    }
    ~App() override { CloseAllDocuments(); }
    // The casts assume the template's own document, frame and view types.
    CHue_rampDoc& Document() const { return *static_cast<CHue_rampDoc*>(GetDocTemplate()->GetDocument()); }
    Frame& MainFrame() const { return *static_cast<Frame*>(GetDocTemplate()->GetFrame()); }
    View& TheView() const { return *static_cast<View*>(MainFrame().GetActiveView()); }
};

// Null if the control is not a scroll bar.
QScrollBar* Bar(CWaveFormParmDlg& dialog, int id) {
    return qobject_cast<QScrollBar*>(dialog.GetDlgItem(id)->GetWidget());
}

QString Text(CWaveFormParmDlg& dialog, int id) { return dialog.GetDlgItem(id)->GetWindowText(); }

// Empty when the value cannot be read, as when nothing was stored.
std::optional<DWORD> Stored(const wchar_t* name) {
    DWORD value = 0;
    if (RegReadDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name, &value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

}  // namespace

class WaveFormParmDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_environment.emplace();
        // The dialogs are placed inside this work area, 1920 by 1040.
        m_screen.workArea = {0, 0, 1920, 1040};
        m_screen.dialogBaseUnits = {8, 16};
        ScreenMetrics::Replace(&m_screen);
    }
    void cleanup() {
        ScreenMetrics::Replace(nullptr);
        m_environment.reset();
    }

    void eachChannelOpensOnItsDefaultsStackedAtTheRightEdge() {
        App app;
        int bottom = 0;
        for (int channel = 0; channel < kChannelCount; ++channel) {
            CWaveFormParmDlg& dialog = app.MainFrame().Dialog(channel);
            QWidget* window = dialog.GetWidget();
            QVERIFY(window->isVisible());
            QVERIFY(window->isWindow());
            QCOMPARE(window->parentWidget(), app.MainFrame().GetWidget());  // carried by the frame
            QCOMPARE(window->windowTitle(), QStringList({"Red", "Green", "Blue"})[channel] +
                                                QStringLiteral(" WaveForm Parameters"));
            auto* types = qobject_cast<QComboBox*>(dialog.GetDlgItem(CWaveFormParmDlg::kTypeList)->GetWidget());
            QCOMPARE(types->count(), 4);
            QCOMPARE(types->itemText(3), QStringLiteral("Right Saw Tooth"));
            // A new channel starts as a triangle.
            QCOMPARE(types->currentIndex(), int{kTriangle});
            QCOMPARE(Text(dialog, CWaveFormParmDlg::kPeriodGroup), QStringLiteral("Period = 10.00 inches"));
            QCOMPARE(Text(dialog, CWaveFormParmDlg::kPhaseGroup), QStringLiteral("Phase = 0 degrees"));
            QCOMPARE(Text(dialog, CWaveFormParmDlg::kGainGroup), QStringLiteral("Gain = 100 per cent"));
            // The period bar counts 96ths of an inch, so its maximum of 960 is the 10.00 inches
            // shown.
            QCOMPARE(Bar(dialog, CWaveFormParmDlg::kPeriodBar)->maximum(), 960);
            // The whole windows, frames included, 20 pixels from the right edge and the top.
            QTRY_COMPARE(window->frameGeometry().right() + 1, 1920 - 20);
            // The first dialog sits 20 pixels down; each later one starts where the one above
            // ends.
            QTRY_COMPARE(window->frameGeometry().top(), channel == 0 ? 20 : bottom);
            bottom = window->frameGeometry().bottom() + 1;
        }
        QVERIFY(!app.Document().IsModified());
    }

    void movingABarShowsTheValueAndMarksTheDocumentModified_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // Period starts at 960: a page down gives 950, 950 / 96 = 9.90 inches with a leading
        // space, and its minimum is 40, 40 / 96 = 0.42 inches. Phase starts at 0 and reaches 11
        // after a page and a line, so a page is 10 degrees.
        QTest::newRow("period down a page") << CWaveFormParmDlg::kPeriodBar << QList<int>{QAbstractSlider::SliderPageStepSub}
                                            << 950 << QStringLiteral("Period =  9.90 inches");
        QTest::newRow("period to its start") << CWaveFormParmDlg::kPeriodBar << QList<int>{QAbstractSlider::SliderToMinimum}
                                             << 40 << QStringLiteral("Period =  0.42 inches");
        QTest::newRow("phase up a page and a line")
            << CWaveFormParmDlg::kPhaseBar << QList<int>{QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderSingleStepAdd}
            << 11 << QStringLiteral("Phase = 11 degrees");
        QTest::newRow("gain to nothing") << CWaveFormParmDlg::kGainBar << QList<int>{QAbstractSlider::SliderToMinimum} << 0
                                         << QStringLiteral("Gain = 0 per cent");
    }
    void movingABarShowsTheValueAndMarksTheDocumentModified() {
        QFETCH(int, bar);
        QFETCH(QList<int>, actions);
        QFETCH(int, value);
        QFETCH(QString, text);
        App app;
        CWaveFormParmDlg& dialog = app.MainFrame().Dialog(kGreenChannel);
        const int updatesBefore = app.TheView().updates;
        for (int action : actions) Bar(dialog, bar)->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        const int group = bar == CWaveFormParmDlg::kPeriodBar  ? CWaveFormParmDlg::kPeriodGroup
                          : bar == CWaveFormParmDlg::kPhaseBar ? CWaveFormParmDlg::kPhaseGroup
                                                               : CWaveFormParmDlg::kGainGroup;
        QCOMPARE(Text(dialog, group), text);
        QCOMPARE(Bar(dialog, bar)->value(), value);
        const WaveformParameters wave = dialog.GetWaveform();
        QCOMPARE(bar == CWaveFormParmDlg::kPeriodBar ? wave.period : bar == CWaveFormParmDlg::kPhaseBar ? wave.phase : wave.gain,
                 LONG{value});
        QVERIFY(app.Document().IsModified());
        // Each action that moves a bar adds one update.
        QCOMPARE(app.TheView().updates, updatesBefore + static_cast<int>(actions.size()));
    }

    void aStepThatMovesNothingChangesNothing() {
        App app;
        CWaveFormParmDlg& dialog = app.MainFrame().Dialog(kRedChannel);
        const int updatesBefore = app.TheView().updates;
        Bar(dialog, CWaveFormParmDlg::kPeriodBar)->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // at 960
        Bar(dialog, CWaveFormParmDlg::kPhaseBar)->triggerAction(QAbstractSlider::SliderPageStepSub);     // at 0
        auto* types = qobject_cast<QComboBox*>(dialog.GetDlgItem(CWaveFormParmDlg::kTypeList)->GetWidget());
        // Choosing the type already shown must count as no change.
        emit types->activated(types->currentIndex());  // the type already chosen
        QVERIFY(!app.Document().IsModified());
        QCOMPARE(app.TheView().updates, updatesBefore);

        // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's
        // choice would.
        types->setCurrentIndex(kLeftSawTooth);
        emit types->activated(kLeftSawTooth);
        QCOMPARE(dialog.GetWaveform().type, LONG{kLeftSawTooth});
        QVERIFY(app.Document().IsModified());
        QCOMPARE(app.TheView().updates, updatesBefore + 1);
    }

    void closingHidesTheDialogWhichKeepsItsPlaceAndIsStoredThere() {
        std::array<RECT, kChannelCount> places{};
        {
            App app;
            CWaveFormParmDlg& dialog = app.MainFrame().Dialog(kBlueChannel);
            dialog.MoveWindow({300, 200, 300 + dialog.GetWidget()->width(), 200 + dialog.GetWidget()->height()});
            // Closing is refused and only hides the dialog, so the dialog object and its widget
            // remain.
            QVERIFY(dialog.GetWidget()->close() == false);  // refused: only hidden
            QVERIFY(dialog.GetWidget());
            QVERIFY(!dialog.IsWindowVisible());
            dialog.ShowWindow(SW_SHOW);
            for (int i = 0; i < kChannelCount; ++i) {
                app.MainFrame().Dialog(i).GetWindowRect(&places[static_cast<std::size_t>(i)]);
                app.MainFrame().Dialog(i).SaveDialogPosition();
            }
            QCOMPARE(places[kBlueChannel].left, LONG{300});
            QCOMPARE(places[kBlueChannel].top, LONG{200});
            QCOMPARE(Stored(L"blue_left"), std::optional<DWORD>(300));
            // Red's stored top is the 20 pixels of its first placement.
            QCOMPARE(Stored(L"red_top"), std::optional<DWORD>(20));
        }
        // The next start puts each one back where it was, a stored place off the screen onto it.
        RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, L"green_left", static_cast<DWORD>(-5000));
        App app;
        RECT rect{};
        app.MainFrame().Dialog(kBlueChannel).GetWindowRect(&rect);
        QCOMPARE(rect.left, LONG{300});
        QCOMPARE(rect.top, LONG{200});
        app.MainFrame().Dialog(kGreenChannel).GetWindowRect(&rect);
        QCOMPARE(rect.left, LONG{0});
        QCOMPARE(rect.top, places[kGreenChannel].top);
    }

    // Values a damaged settings file may hold; 0xffffffff reads back as -1.
    void damagedStoredPlacesComeBackOnTheWorkArea() {
        // Values too large end at the far edge and values read as negative at the near edge, so
        // red lands bottom right, green top right and blue top left.
        const std::pair<const wchar_t*, DWORD> stored[] = {{L"red_left", 0x7fff0000}, {L"red_top", 0x7fffffff},
                                                            {L"green_left", 0x7fffffff}, {L"green_top", 0xffffffff},
                                                            {L"blue_left", 0xffffffff}, {L"blue_top", 0x80000000}};
        for (const auto& [name, value] : stored) RegWriteDword(HKEY_CURRENT_USER, kHueRampSettingsKey, name, value);
        App app;
        const QRect work(0, 0, 1920, 1040);
        for (int channel = 0; channel < kChannelCount; ++channel) {
            const QWidget* window = app.MainFrame().Dialog(channel).GetWidget();
            // The channel number names the failing dialog.
            QTRY_VERIFY2(work.contains(window->frameGeometry()), qPrintable(QString::number(channel)));
        }
        const auto frame = [&app](int channel) { return app.MainFrame().Dialog(channel).GetWidget()->frameGeometry(); };
        QCOMPARE(frame(kRedChannel).bottomRight(), work.bottomRight());
        QCOMPARE(frame(kGreenChannel).topRight(), work.topRight());
        QCOMPARE(frame(kBlueChannel).topLeft(), work.topLeft());
    }

    void aFileReadIntoTheDocumentReachesTheControlsThatCanShowIt() {
        ScriptedMessageBoxes boxes;
        App app;
        CHue_rampDoc& document = app.Document();
        // The red channel: a period too short for its bar; green: all in range; blue: a type
        // the list does not have and a gain beyond its bar.
        const std::array<WaveformParameters, kChannelCount> channels{
            WaveformParameters{kSinusoid, 20, 90, 50}, {kRightSawTooth, 480, 180, 75}, {9, 960, 0, 300}};
        const std::filesystem::path path = m_environment->Root() / "in.hrpparms";
        QVERIFY(document.SaveParameters(path));  // defaults first, then the channels edited in the file
        Bytes bytes = ReadFixtureFile(path);
        for (int i = 0; i < kChannelCount; ++i) {
            const LONG values[4] = {channels[i].type, channels[i].period, channels[i].phase, channels[i].gain};
            for (int k = 0; k < 4; ++k) {
                for (int b = 0; b < 4; ++b) {
                    // Writes each value little-endian at 8 + 20 × channel + 4 × field, the fields
                    // being type, period, phase and gain; red's period, for example, fills bytes
                    // 12 to 15.
                    bytes[8 + 20 * i + 4 * k + b] = static_cast<BYTE>(static_cast<DWORD>(values[k]) >> (8 * b));
                }
            }
        }
        WriteFixtureFile(path, bytes);
        QVERIFY(app.OpenDocumentFile(path));
        QVERIFY(boxes.shown.empty());
        // The waveforms hold the file's values exactly, even those the controls cannot show.
        for (int i = 0; i < kChannelCount; ++i) QCOMPARE(app.MainFrame().Dialog(i).GetWaveform(), channels[i]);

        CWaveFormParmDlg& red = app.MainFrame().Dialog(kRedChannel);
        // The pixel period is worked out from the stored 20 and the dialog's own dots per inch.
        QCOMPARE(red.PeriodPixels(), 20 * red.m_nDpi / 96);
        // The bar and its text keep showing 960 and 10.00 inches, while the waveform holds 20.
        QCOMPARE(Bar(red, CWaveFormParmDlg::kPeriodBar)->value(), 960);
        QCOMPARE(Text(red, CWaveFormParmDlg::kPeriodGroup), QStringLiteral("Period = 10.00 inches"));
        QCOMPARE(Text(red, CWaveFormParmDlg::kPhaseGroup), QStringLiteral("Phase = 90 degrees"));
        CWaveFormParmDlg& green = app.MainFrame().Dialog(kGreenChannel);
        QCOMPARE(Text(green, CWaveFormParmDlg::kPeriodGroup), QStringLiteral("Period =  5.00 inches"));
        QCOMPARE(qobject_cast<QComboBox*>(green.GetDlgItem(CWaveFormParmDlg::kTypeList)->GetWidget())->currentIndex(),
                 int{kRightSawTooth});
        CWaveFormParmDlg& blue = app.MainFrame().Dialog(kBlueChannel);
        // With no list entry for type 9, the list keeps showing the triangle, and the gain text
        // stays at 100 per cent.
        QCOMPARE(qobject_cast<QComboBox*>(blue.GetDlgItem(CWaveFormParmDlg::kTypeList)->GetWidget())->currentIndex(),
                 int{kTriangle});
        QCOMPARE(Text(blue, CWaveFormParmDlg::kGainGroup), QStringLiteral("Gain = 100 per cent"));
        // After opening, the title is the file's name and the document is unmodified.
        QCOMPARE(document.GetTitle(), QStringLiteral("in.hrpparms"));
        QVERIFY(!document.IsModified());
    }

private:
    std::optional<TempEnvironment> m_environment;
    FixedScreenMetrics m_screen;
};

QTEST_MAIN(WaveFormParmDlgTest)
#include "WaveFormParmDlg_qtest.moc"
