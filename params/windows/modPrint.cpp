#include "params/windows/modPrint.h"

#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace modPrint {

namespace {

const QString BodyFace = QStringLiteral("Arial");
constexpr double BodyPt = 8.0;
constexpr double TitlePt = 24.0;
constexpr double Margin = 10.0;
constexpr double BodyTop = 25.0;
constexpr double ColumnWidth = 88.0;
constexpr double ColumnGap = 3.0;
constexpr double Inset = 0.5;
constexpr double DescriptionX = 8.5;
constexpr double HeaderBoxWidth = 50.0;
constexpr double HeaderValueX = 20.5;
// The least room between a description and its value on one line.
constexpr double ValueGap = 1.5;
constexpr int16_t TypeMaint = 4;

// Valid while a printout runs: the left edge of the current column, the top
// of the page body and the line height.
double x = Margin;
double y0 = BodyTop;
double LH = 0.0;

// The printer as a printout sees it: millimetres turned into the device's
// pixels here, so the fonts keep their point sizes.
class PainterSurface : public PrintSurface {
public:
    explicit PainterSurface(QPrinter &printer) : m_printer(printer)
    {
        if (!m_painter.begin(&printer))
            throw RuntimeError(ErrNo::DeviceIO, platformErrorText(ErrNo::DeviceIO));
        m_pxPerMm = printer.logicalDpiX() / 25.4;
        m_font.setFamily(BodyFace);
        m_painter.setPen(QPen(Qt::black, 0.2 * m_pxPerMm));
    }
    ~PainterSurface() override { m_painter.end(); }

    double ScaleWidth() const override { return m_printer.width() / m_pxPerMm; }
    double ScaleHeight() const override { return m_printer.height() * 25.4 / m_printer.logicalDpiY(); }
    void SetFont(double pointSize, bool bold) override
    {
        m_font.setPointSizeF(pointSize);
        m_font.setBold(bold);
        m_painter.setFont(m_font);
    }
    double TextWidth(const QString &s) const override
    {
        return QFontMetricsF(m_font, &m_printer).horizontalAdvance(s) / m_pxPerMm;
    }
    double TextHeight(const QString &) const override
    {
        return QFontMetricsF(m_font, &m_printer).height() / m_pxPerMm;
    }
    void PrintTextAt(double xMm, double yMm, const QString &s) override
    {
        const double ascent = QFontMetricsF(m_font, &m_printer).ascent();
        m_painter.drawText(QPointF(xMm * m_pxPerMm, yMm * m_pxPerMm + ascent), s);
    }
    void Box(double x1, double y1, double x2, double y2) override
    {
        m_painter.drawRect(QRectF(QPointF(x1, y1) * m_pxPerMm, QPointF(x2, y2) * m_pxPerMm));
    }
    void NewPage() override
    {
        if (!m_printer.newPage())
            throw RuntimeError(ErrNo::DeviceIO, platformErrorText(ErrNo::DeviceIO));
    }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    QFont m_font;
    double m_pxPerMm = 1.0;
};

// text in lines no wider than room: broken at blanks, and inside a word
// only where the word alone is wider than room. Nothing of the text is lost.
QStringList WrapText(const PrintSurface &surface, const QString &text, double room)
{
    QStringList lines;
    QString line;
    for (QString word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (surface.TextWidth(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        while (word.size() > 1 && surface.TextWidth(word) > room) {
            qsizetype fits = 1;
            while (fits + 1 < word.size() && surface.TextWidth(word.left(fits + 1)) <= room)
                ++fits;
            lines.append(word.left(fits));
            word = word.mid(fits);
        }
        line = word;
    }
    lines.append(line);
    return lines;
}

// A parameter line's texts as they are printed: the description from the
// left, the value right-aligned, each in lines of its own room. Both fit
// beside each other on one line when they can; otherwise the value keeps
// its width up to half the room and the description wraps beside it.
struct LineTexts {
    QStringList description;
    QStringList value;
    int lines() const { return static_cast<int>(qMax(description.size(), value.size())); }
};

LineTexts LayOutLine(const PrintSurface &surface, const QString &description, const QString &value)
{
    const double room = ColumnWidth - Inset - DescriptionX;
    const double descriptionWidth = surface.TextWidth(description);
    const double valueWidth = surface.TextWidth(value);
    if (descriptionWidth + ValueGap + valueWidth <= room)
        return {{description}, {value}};
    const double valueRoom = qMin(valueWidth, qMax(room / 2, room - ValueGap - descriptionWidth));
    return {WrapText(surface, description, room - ValueGap - valueRoom), WrapText(surface, value, valueRoom)};
}

void printCopies(QPrinter &printer, int copies)
{
    PainterSurface surface(printer);
    for (int copy = 1; copy <= copies; ++copy) {
        PrintDocument(surface);
        if (copy < copies)
            surface.NewPage();
    }
}

} // namespace

void DoPrinting()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!Prompt::get().PrintDialog(&printer, modVBLM_RTR::GetText(TextId::PrinterSetup)))
        return;
    DoPrinting(printer);
}

void DoPrinting(QPrinter &printer)
{
    try {
        const int copies = printer.copyCount();
        printer.setCopyCount(1);
        // Nothing is printed while another transfer waits: the values the
        // user asked to have read first are not yet what the drive holds.
        if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::ReadAllParametersFromKestelBefore), Mb::YesNo) == Mb::Yes
            && (clsParamSet::TellCommPending()
                || (!gParamSet->UpLoad() && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::UploadFailedPrintAnyway), Mb::YesNo) != Mb::Yes)))
            return;
        Prompt::get().SetWaitCursor(true);
        printCopies(printer, copies);
        Prompt::get().SetWaitCursor(false);
    } catch (...) {
        Prompt::get().SetWaitCursor(false);
        modDUtil::ShowError(QStringLiteral("DoPrinting"));
    }
}

void PrintDocument(PrintSurface &surface)
{
    surface.SetFont(BodyPt, false);
    LH = surface.TextHeight(QStringLiteral("A")) + 1.0;
    int16_t iLast = 0;
    int16_t page = 0;
    const int count = gParamSet ? gParamSet->colParams().count() : 0;
    for (;;) {
        ++page;
        PrintHeader(surface, page);
        PrintPage(surface, iLast);
        if (iLast >= count)
            break;
        surface.NewPage();
    }
}

void PrintHeader(PrintSurface &surface, int16_t page)
{
    const QString title = QStringLiteral("Selvarn Kestel");
    surface.SetFont(TitlePt, false);
    surface.PrintTextAt(surface.ScaleWidth() - Margin - surface.TextWidth(title), Margin, title);

    surface.SetFont(BodyPt, true);
    const double hx = Margin;
    const double hy = Margin;
    surface.PrintTextAt(hx + Inset, hy + Inset, modVBLM_RTR::GetText(TextId::DateTime));
    surface.PrintTextAt(hx + Inset, hy + Inset + LH, modVBLM_RTR::GetText(TextId::PageNo));
    surface.SetFont(BodyPt, false);
    surface.Box(hx, hy, hx + HeaderBoxWidth, hy + 2 * LH);
    surface.PrintTextAt(hx + HeaderValueX, hy + Inset, modFile::GeneralDateText(QDateTime::currentDateTime()));
    surface.PrintTextAt(hx + HeaderValueX, hy + Inset + LH, QString::number(page));
}

void PrintPage(PrintSurface &surface, int16_t &iLast)
{
    x = Margin;
    y0 = BodyTop;
    double y = y0;
    const double bottom = surface.ScaleHeight() - Margin;
    const double right = surface.ScaleWidth() - Margin;
    const ParamCollection &params = gParamSet->colParams();
    const int count = params.count();
    bool printedAny = false;

    // False when the page is full: parameter i starts the next page.
    const auto columnBreak = [&]() {
        x += ColumnWidth + ColumnGap;
        y = y0;
        return x + ColumnWidth <= right;
    };
    const auto pageFull = [&](int i) {
        // A page that cannot take one item would start the same item on
        // every following page.
        if (!printedAny)
            modDUtil::RaiseError(modVBLM_RTR::GetText(TextId::ThePageIsTooSmallFor));
        iLast = static_cast<int16_t>(i - 1);
    };

    // A text wider than its room wraps: each further line of a box adds
    // the text's height to it.
    const double textStep = LH - 1.0;
    for (int i = iLast + 1; i <= count; ++i) {
        const clsParamTag &par = *params.at(i - 1);
        if (par.iType() == TypeMaint && !gMaintMode)
            continue;
        const LineTexts line =
            LayOutLine(surface, par.sDescription(), gParamSet->FormatedParamValue(par.iObjIdx()));
        const double lineHeight = LH + (line.lines() - 1) * textStep;
        const QString title = GetPrintTitle(par.iParNum());
        if (!title.isEmpty()) {
            surface.SetFont(BodyPt, true);
            const QStringList titleLines = WrapText(surface, title, ColumnWidth - 2 * Inset);
            const double headingHeight = 1.2 * LH + (titleLines.size() - 1) * textStep;
            // Room for the heading with its gap and its first line, so that a
            // heading never stands alone at the bottom of a column.
            if (y + 0.2 * LH + headingHeight + lineHeight > bottom && !columnBreak())
                return pageFull(i);
            if (y != y0)
                y += 0.2 * LH;
            for (qsizetype k = 0; k < titleLines.size(); ++k)
                surface.PrintTextAt(x + Inset, y + 0.1 * LH + Inset + k * textStep, titleLines[k]);
            surface.SetFont(BodyPt, false);
            surface.Box(x, y, x + ColumnWidth, y + headingHeight);
            y += headingHeight;
        }
        if (y + lineHeight > bottom && !columnBreak())
            return pageFull(i);
        const double columnRight = x + ColumnWidth - Inset;
        surface.PrintTextAt(x + Inset, y + Inset, QStringLiteral("P") + QString::number(par.iParNum()));
        for (qsizetype k = 0; k < line.description.size(); ++k)
            surface.PrintTextAt(x + DescriptionX, y + Inset + k * textStep, line.description[k]);
        for (qsizetype k = 0; k < line.value.size(); ++k)
            surface.PrintTextAt(columnRight - surface.TextWidth(line.value[k]), y + Inset + k * textStep, line.value[k]);
        surface.Box(x, y, x + ColumnWidth, y + lineHeight);
        y += lineHeight;
        printedAny = true;
    }
    iLast = static_cast<int16_t>(count);
}

QString GetPrintTitle(int16_t iParNum)
{
    const KeyedCollection<clsPrintTitleTag> &titles = gParamSet->colPrintTitles();
    for (int i = 0; i < titles.count(); ++i) {
        if (titles.at(i).iStart() == iParNum)
            return titles.at(i).sTitle();
    }
    return QString();
}

} // namespace modPrint
