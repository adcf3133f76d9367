#pragma once

#include <QIcon>
#include <QString>

// The picture of the main window's toolbar button with key (16 x 16,
// drawn, sharp on high-density screens); an empty icon for an unknown key.
QIcon ToolbarIcon(const QString &key);
