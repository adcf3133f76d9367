// Kept apart from DriveLink.cpp: only tests that link the online windows
// pull this object in.
#include "support/DriveLink.h"

#include "online/OnlineWindow.h"

namespace DriveLink {

QStringList shownOnlineWindows()
{
    QStringList names;
    for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
        if (window->Visible())
            names.append(window->Name());
    }
    return names;
}

} // namespace DriveLink
