#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The picture behind the splash and about windows.
QPixmap ProgramPicture();

// The program's icon on its windows' title bars, drawn like the picture.
QIcon ProgramIcon();

// The one-line notice of the splash and about windows, with the current year.
QString RightsNotice();
