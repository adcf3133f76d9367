#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

// The single-phase equivalent circuits of the two motor types, as pictures
// with a place beside each element for the box that holds its value. The
// induction motor: stator resistance Rs and leakage inductance Ls in series,
// then the magnetizing inductance (its current I0) in parallel with the
// rotor resistance Rr. The synchronous motor: Rs and Ls in series with the
// induced voltage Up.
namespace EquivalentCircuit {

enum MotorType : int32_t { Induction = 0, Synchronous = 1 };
enum Element { Ls, Rs, I0, Rr };

QSize PictureSize();
// The picture of the motor type, with its element names in font.
QImage Picture(MotorType type, const QFont &font);
// The picture while the motor type is not read: only Rs and Ls, which both
// types have, and in place of the rest notRead in grey.
QImage NotReadPicture(const QFont &font, const QString &notRead, const QColor &grey);
// The top left corner of the value box of an element, in the picture's
// pixels, for a box boxWidth wide: over Rs and Ls, right of I0 and Rr. Its
// unit follows it. A box is at least ValueWidth wide.
inline constexpr int ValueWidth = 64;
QPoint ValuePlace(Element element, int boxWidth);

} // namespace EquivalentCircuit
