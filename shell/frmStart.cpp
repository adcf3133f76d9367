/*
 * Builds a frameless splash window exactly the size of the program picture, with the version and
 * rights lines in light text laid over its bottom edge, centred on the screen; it turns on the
 * wait cursor, which someone else must turn off again.
 */
#include "shell/frmStart.h"

#include "services/modDUtil.h"
#include "services/PromptService.h"
#include "services/windows/ProgramPicture.h"
#include "services/windows/WindowHelpers.h"
#include "shell/modMain.h"

#include <QLabel>

frmStart::frmStart(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStart"));
    setModal(false);
    PromptService::instance().SetWaitCursor(true);

    imgBack = new QLabel(this);
    imgBack->setPixmap(ProgramPicture());
    imgBack->adjustSize();
    setFixedSize(imgBack->size());

    const QString textStyle = QStringLiteral("color: rgb(220, 232, 245); background: transparent;");
    lblRights = new QLabel(RightsNotice(), this);
    lblRights->setStyleSheet(textStyle);
    lblVersion = new QLabel(QStringLiteral("Version ") + modMain::VersionBuildText(), this);
    lblVersion->setStyleSheet(textStyle);
    // The fixed size must be set first, since both labels are placed from it: 26 pixels in from
    // each side, 18 high, the version 44 and the rights 24 pixels above the bottom.
    lblVersion->setGeometry(26, height() - 44, width() - 52, 18);
    lblRights->setGeometry(26, height() - 24, width() - 52, 18);

    modDUtil::CenterOnScreen(this);
}
