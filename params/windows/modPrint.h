#pragma once

#include <QString>
#include <cstdint>

class QPrinter;

// Printing the parameter list: every page has a header with the product
// title, the date and time and the page number; below it the parameters of
// gParamSet stand in columns of boxed lines under their group titles. A
// description, value or title too long for its room wraps inside it, and its
// box grows by the lines it takes.
namespace modPrint {

// The printer object a printout is drawn on. Lengths are millimetres from
// the top left corner of the printable area; fonts are the body face at a
// size in points.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    // The printable area.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void SetFont(double pointSize, bool bold) = 0;
    virtual double TextWidth(const QString &s) const = 0;
    virtual double TextHeight(const QString &s) const = 0;
    // Prints s with its top left corner at (x, y).
    virtual void PrintTextAt(double x, double y, const QString &s) = 0;
    // The outline of the box from (x1, y1) to (x2, y2).
    virtual void Box(double x1, double y1, double x2, double y2) = 0;
    virtual void NewPage() = 0;
};

// File > Print...: the printer dialog, then printing as DoPrinting(printer).
void DoPrinting();
// Prints the copies the printer asks for, each copy numbered from page 1,
// as one job, after offering to read all values from the drive first (asked
// while another transfer waits: told that communication is pending, and
// nothing printed).
// Errors are reported ("DoPrinting"); what was printed so far is sent.
void DoPrinting(QPrinter &printer);
// One copy, page after page.
void PrintDocument(PrintSurface &surface);
void PrintHeader(PrintSurface &surface, int16_t page);
// The body of one page from parameter index iLast + 1 (1-based) on; iLast
// becomes the index of the last parameter taken. A page too small for a
// single item is a run-time error.
void PrintPage(PrintSurface &surface, int16_t &iLast);
// The title of the first group that starts at parameter iParNum; empty when
// none does.
QString GetPrintTitle(int16_t iParNum);

} // namespace modPrint
