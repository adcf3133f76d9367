// The printout of the parameter list: page layout on a printer with fixed
// text metrics, and a print job to a PDF file.
#include "ParamFileRig.h"

#include "params/clsParamSet.h"
#include "params/windows/modPrint.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "support/ScriptedPrompt.h"
#include "support/TestLanguage.h"

#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A printer whose text is 0.35 mm high per point and 0.2 mm wide per point
// and character: an 8-point line is 2.8 mm high, LH = 3.8 mm.
class RecordingSurface : public modPrint::PrintSurface {
public:
    struct Text {
        int page;
        double x, y;
        QString s;
        double pt;
        bool bold;
    };
    struct Rect {
        int page;
        double x1, y1, x2, y2;
    };

    RecordingSurface(double width, double height) : width(width), height(height) {}

    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    void SetFont(double pointSize, bool isBold) override
    {
        pt = pointSize;
        bold = isBold;
    }
    double TextWidth(const QString &s) const override { return s.size() * pt * 0.2; }
    double TextHeight(const QString &) const override { return pt * 0.35; }
    void PrintTextAt(double x, double y, const QString &s) override { texts.append({page, x, y, s, pt, bold}); }
    void Box(double x1, double y1, double x2, double y2) override { boxes.append({page, x1, y1, x2, y2}); }
    void NewPage() override { ++page; }

    // The texts of the body (below the header) in order: "page:x:y:text".
    QStringList body() const
    {
        QStringList out;
        for (const Text &t : texts) {
            if (t.y > 20)
                out << QStringLiteral("%1:%2:%3:%4").arg(t.page).arg(t.x, 0, 'f', 1).arg(t.y, 0, 'f', 2).arg(t.s);
        }
        return out;
    }
    const Text *find(const QString &s, int onPage = -1) const
    {
        for (const Text &t : texts) {
            if (t.s == s && (onPage < 0 || t.page == onPage))
                return &t;
        }
        return nullptr;
    }

    double width, height;
    int page = 1;
    double pt = 0;
    bool bold = false;
    QList<Text> texts;
    QList<Rect> boxes;
};

constexpr double LH = 8 * 0.35 + 1;

class Printout : public testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        useLanguage(1);
        // Value texts use the user's decimal separator.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        gParamSet = std::make_unique<clsParamSet>();
    }
    void TearDown() override
    {
        gParamSet.reset();
        QLocale::setDefault(QLocale::system());
    }

    // Groups "Ramps" (P1, P2) and "Motor" (P100 to P103, P103 of type 4).
    static void smallSet()
    {
        addFileParam(1, 1, 500, QStringLiteral("Acceleration Time"), 2, QStringLiteral(" s"));
        addFileParam(2, 1, 250, QStringLiteral("Deceleration Time"), 2, QStringLiteral(" s"));
        addFileParam(100, 3, 50, QStringLiteral("Motor Rated Frequency"), 0, QStringLiteral(" Hz"));
        addFileParam(101, 3, -5, QStringLiteral("Motor Rated Speed"));
        addFileParam(103, 4, 7, QStringLiteral("Internal Value"));
        addFileParam(304, 0, 9, QStringLiteral("Maintenance Range"));
        addPrintTitle(1, QStringLiteral("Ramps"));
        addPrintTitle(100, QStringLiteral("Motor"));
        addPrintTitle(103, QStringLiteral("Internal"));
    }

    ScriptedPromptInstaller prompt;
};

TEST_F(Printout, ParametersStandUnderTheirGroupTitles)
{
    smallSet();
    // A value the drive did not give is printed as none.
    gParamSet->Param(0x2000 + 101)->setFValueRead(false);
    RecordingSurface surface(200, 280);
    modPrint::PrintDocument(surface);

    // Heading box 1.2 LH, line boxes LH, a 0.2 LH gap before a heading that
    // is not the first item of its column; type 4 missing outside
    // maintenance mode, with the heading of the group it starts.
    const double h2 = 25 + 1.2 * LH + 2 * LH + 0.2 * LH;
    auto at = [](double x, double y, const QString &s) {
        return QStringLiteral("1:%1:%2:%3").arg(x, 0, 'f', 1).arg(y, 0, 'f', 2).arg(s);
    };
    QStringList expected = {at(10.5, 25 + 0.1 * LH + 0.5, QStringLiteral("Ramps"))};
    double y = 25 + 1.2 * LH;
    expected << at(10.5, y + 0.5, QStringLiteral("P1")) << at(18.5, y + 0.5, QStringLiteral("Acceleration Time"))
             << at(97.5 - 6 * 1.6, y + 0.5, QStringLiteral("5.00 s"));
    y += LH;
    expected << at(10.5, y + 0.5, QStringLiteral("P2")) << at(18.5, y + 0.5, QStringLiteral("Deceleration Time"))
             << at(97.5 - 6 * 1.6, y + 0.5, QStringLiteral("2.50 s"));
    expected << at(10.5, h2 + 0.1 * LH + 0.5, QStringLiteral("Motor"));
    y = h2 + 1.2 * LH;
    expected << at(10.5, y + 0.5, QStringLiteral("P100")) << at(18.5, y + 0.5, QStringLiteral("Motor Rated Frequency"))
             << at(97.5 - 5 * 1.6, y + 0.5, QStringLiteral("50 Hz"));
    y += LH;
    expected << at(10.5, y + 0.5, QStringLiteral("P101")) << at(18.5, y + 0.5, QStringLiteral("Motor Rated Speed"))
             << at(97.5 - 8 * 1.6, y + 0.5, QStringLiteral("not read"));
    y += LH;
    expected << at(10.5, y + 0.5, QStringLiteral("P304")) << at(18.5, y + 0.5, QStringLiteral("Maintenance Range"))
             << at(97.5 - 1.6, y + 0.5, QStringLiteral("9"));
    EXPECT_EQ(surface.body(), expected);

    // Titles bold, rows regular; every item boxed, 88 mm wide.
    EXPECT_TRUE(surface.find(QStringLiteral("Motor"))->bold);
    EXPECT_FALSE(surface.find(QStringLiteral("P100"))->bold);
    EXPECT_EQ(surface.boxes.size(), 1 + 2 + 5);
    for (const RecordingSurface::Rect &r : surface.boxes.mid(1))
        EXPECT_DOUBLE_EQ(r.x2 - r.x1, 88);
    EXPECT_EQ(surface.page, 1);
}

TEST_F(Printout, TheHeaderCarriesTitleDateAndPageNumber)
{
    smallSet();
    RecordingSurface surface(200, 280);
    modPrint::PrintDocument(surface);
    const auto *title = surface.find(QStringLiteral("Selvarn Kestel"));
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->pt, 24);
    EXPECT_NEAR(title->x + 14 * 24 * 0.2, 190, 1e-9);
    EXPECT_DOUBLE_EQ(title->y, 10);
    const auto *date = surface.find(QStringLiteral("Date/Time:"));
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->bold);
    EXPECT_DOUBLE_EQ(date->x, 10.5);
    EXPECT_DOUBLE_EQ(surface.find(QStringLiteral("Page No:"))->y, 10.5 + LH);
    const auto *page = surface.find(QStringLiteral("1"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->bold);
    EXPECT_DOUBLE_EQ(page->x, 30.5);
    EXPECT_DOUBLE_EQ(page->y, 10.5 + LH);
    const RecordingSurface::Rect box = surface.boxes.first();
    EXPECT_DOUBLE_EQ(box.x2 - box.x1, 50);
    EXPECT_DOUBLE_EQ(box.y2 - box.y1, 2 * LH);
}

TEST_F(Printout, InMaintenanceModeEverythingIsPrinted)
{
    smallSet();
    gMaintMode = true;
    RecordingSurface surface(200, 280);
    modPrint::PrintDocument(surface);
    EXPECT_NE(surface.find(QStringLiteral("Internal")), nullptr);
    EXPECT_NE(surface.find(QStringLiteral("P103")), nullptr);
}

TEST_F(Printout, ColumnsFillThePageThenANewPageStarts)
{
    // 200 mm wide: columns at 10 and 101 mm; 60 mm high: the body from 25 to
    // 50 mm holds one heading (1.2 LH) and five lines, 6.58 LH.
    for (int n = 1; n <= 14; ++n)
        addFileParam(n, 1, static_cast<int16_t>(n), QStringLiteral("Par %1").arg(n));
    addPrintTitle(1, QStringLiteral("First"));
    addPrintTitle(11, QStringLiteral("Second"));
    RecordingSurface surface(200, 60);
    modPrint::PrintDocument(surface);

    auto where = [&](const QString &s) {
        const auto *t = surface.find(s);
        return t ? QStringLiteral("%1@%2").arg(t->page).arg(t->x) : QStringLiteral("missing");
    };
    EXPECT_EQ(where(QStringLiteral("P5")), QStringLiteral("1@10.5"));
    EXPECT_EQ(where(QStringLiteral("P6")), QStringLiteral("1@101.5"));
    EXPECT_EQ(where(QStringLiteral("P10")), QStringLiteral("1@101.5"));
    // Below P10 the second column has room for one more line but not for a
    // heading with its first line (2.4 LH): "Second" moves with P11, and a
    // third column does not fit, so a new page starts.
    EXPECT_EQ(where(QStringLiteral("Second")), QStringLiteral("2@10.5"));
    EXPECT_EQ(where(QStringLiteral("P11")), QStringLiteral("2@10.5"));
    EXPECT_DOUBLE_EQ(surface.find(QStringLiteral("Second"))->y, 25 + 0.1 * LH + 0.5);
    EXPECT_EQ(surface.page, 2);
    EXPECT_NE(surface.find(QStringLiteral("2"), 2), nullptr);
}

TEST_F(Printout, APageTooSmallForOneItemStopsWithAMessage)
{
    smallSet();
    RecordingSurface surface(150, 25 + 10 + 2 * LH);
    try {
        modPrint::PrintDocument(surface);
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrNo::Program);
        EXPECT_EQ(e.text(), QStringLiteral("The page is too small for one line of the parameter list."));
    }
    EXPECT_EQ(surface.page, 1);
}

TEST_F(Printout, TwoCopiesGoToAPdfFileAsOneJob)
{
    for (int n = 1; n <= 120; ++n)
        addFileParam(n, 1, static_cast<int16_t>(n), QStringLiteral("Parameter %1").arg(n));
    addPrintTitle(1, QStringLiteral("Group"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setCopyCount(2);
    prompt->answerMsgBox(Mb::No);   // no upload first
    modPrint::DoPrinting(printer);

    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].text, QStringLiteral("Read all parameters from Kestel before printing?"));
    EXPECT_FALSE(prompt->waitCursor());
    EXPECT_EQ(printer.copyCount(), 1);
    const QByteArray bytes = readBytes(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // A5 holds one column of about 38 lines: 120 lines take 4 pages a copy.
    const int pages = bytes.count("/Type /Page\n");
    EXPECT_GE(pages, 6);
    EXPECT_EQ(pages % 2, 0);
}

// A description or value too long for its line wraps in its own room, at
// blanks where it can: no text runs into another or out of its column, the
// line's box grows by the lines it needs, and nothing of a text is lost.
TEST_F(Printout, LongTextsWrapInTheirRoomAndOverprintNothing)
{
    // 8 pt: 1.6 mm a character, room for 49 from the description to the
    // value's end.
    // The value texts are the raw value 0 followed by the unit.
    addFileParam(1, 1, 0, QStringLiteral("Short"));
    addFileParam(2, 1, 0, QStringLiteral("Feedback Direction and Pole Position"), 0,
                 QStringLiteral(" = Forward, Pole Position Unknown"));
    addFileParam(3, 1, 0, QStringLiteral("A description that is far too long to stand beside any value at all"));
    addFileParam(4, 1, 0, QStringLiteral("Value"), 0,
                 QStringLiteral(" = An option text that is longer than the whole line of its column"));
    addFileParam(5, 1, 0, QStringLiteral("Word"), 0,
                 QStringLiteral(" = Overlongwordwithoutanyblankthatmustbebrokensomewhere"));
    addPrintTitle(1, QStringLiteral("Group"));
    RecordingSurface surface(200, 280);
    modPrint::PrintDocument(surface);

    struct Area {
        double x1, y1, x2, y2;
        QString s;
    };
    QList<Area> areas;
    for (const RecordingSurface::Text &t : surface.texts) {
        if (t.y > 20)
            areas.append({t.x, t.y, t.x + t.s.size() * t.pt * 0.2, t.y + t.pt * 0.35, t.s});
    }
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const Area &a = areas[i];
        EXPECT_GE(a.x1, 10.0) << a.s.toStdString();
        EXPECT_LE(a.x2, 10.0 + 88.0 - 0.5 + 1e-9) << a.s.toStdString();
        for (qsizetype j = i + 1; j < areas.size(); ++j) {
            const Area &b = areas[j];
            const bool overlap = a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
            EXPECT_FALSE(overlap) << a.s.toStdString() << " / " << b.s.toStdString();
        }
    }

    // The lines of a parameter's description (or value) read in order give
    // its text back, blanks at the breaks aside.
    const auto linesOf = [&](int par, bool value) {
        const RecordingSurface::Text *number = surface.find(QStringLiteral("P%1").arg(par));
        const RecordingSurface::Text *next = surface.find(QStringLiteral("P%1").arg(par + 1));
        QStringList lines;
        for (const Area &a : areas) {
            const bool inLine = a.y1 >= number->y && (next == nullptr || a.y1 < next->y);
            const bool isDescription = qAbs(a.x1 - (number->x + 8.0)) < 1e-9;
            if (inLine && a.s != number->s && isDescription != value)
                lines.append(a.s);
        }
        return lines;
    };
    const auto text = [](const QStringList &lines) { return lines.join(QString()).remove(QLatin1Char(' ')); };
    EXPECT_EQ(linesOf(1, false), QStringList({QStringLiteral("Short")}));
    EXPECT_EQ(linesOf(1, true), QStringList({QStringLiteral("0")}));
    for (int par = 2; par <= 5; ++par) {
        SCOPED_TRACE(par);
        const clsParamTag &p = *gParamSet->colParams().at(par - 1);
        EXPECT_EQ(text(linesOf(par, false)), QString(p.sDescription()).remove(QLatin1Char(' ')));
        EXPECT_EQ(text(linesOf(par, true)), QString(QStringLiteral("0") + p.sUnit()).remove(QLatin1Char(' ')));
        EXPECT_GT(qMax(linesOf(par, false).size(), linesOf(par, true).size()), 1);
    }

    // P1 stands on one line of height LH; P2 needs two lines of text, and
    // its box grows by one text height.
    const double p2 = surface.find(QStringLiteral("P2"))->y;
    const double p3 = surface.find(QStringLiteral("P3"))->y;
    EXPECT_EQ(linesOf(2, false).size(), 2);
    EXPECT_NEAR(p3 - p2, LH + 8 * 0.35, 1e-9);
}

TEST_F(Printout, CancellingThePrinterDialogPrintsNothing)
{
    smallSet();
    prompt->answerPrintDialog(false);
    modPrint::DoPrinting();
    ASSERT_EQ(prompt->calls().size(), 1);
    EXPECT_EQ(prompt->calls()[0].kind, ScriptedPrompt::Kind::PrintDialog);
    EXPECT_EQ(prompt->calls()[0].title, QStringLiteral("Printer Setup"));
}

} // namespace
