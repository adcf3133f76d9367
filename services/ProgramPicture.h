#pragma once

#include <QPixmap>
#include <QString>

// The picture behind the splash and about windows.
QPixmap ProgramPicture();

// The one-line notice of the splash and about windows, with the current year.
QString RightsNotice();
