#include "shell/PromptService.h"
#include "shell/QtPromptService.h"
#include "shell/ToolbarIcons.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(ToolbarIcon(QStringLiteral("CtrlScheme")));
    PromptService::install(std::make_unique<QtPromptService>());

    auto *mainWindow = new frmMain;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow->show();
    return app.exec();
}
