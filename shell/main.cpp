#include "platform/TermSignal.h"
#include "services/globals.h"
#include "services/PromptService.h"
#include "services/windows/ProgramPicture.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/QtPromptService.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The name without a display name: the window system would add a display
    // name to every title, and the main window's title names the program
    // already. Message boxes take the name as their title.
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setWindowIcon(ProgramIcon());
    PromptService::install(std::make_unique<QtPromptService>());
    // A session that ends (SIGTERM), Ctrl+C (SIGINT) and a closed terminal
    // (SIGHUP) keep the settings as an exit does.
    TermSignal termSignal;
    QObject::connect(&termSignal, &TermSignal::Received, &app, &modMain::SessionEnd);

    modMain::Main();
    // Without a main window nothing could end the program; a session that
    // ended at the language question ended it before there was one.
    if (frmMain::instance() == nullptr && !gTerminating)
        return 1;
    // A session that ended during the start-up has no loop left to run.
    const int code = gTerminating ? 0 : app.exec();
    modMain::EndProgram();
    return code;
}
