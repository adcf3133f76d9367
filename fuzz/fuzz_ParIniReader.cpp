/*
 * Runs the parameter description reader on the fuzz input as if it were a file's content: the
 * bytes are split into lines, every section is read into a fresh description, and the print titles
 * are assembled from it. A local prompt service is installed once and answers every message box
 * with OK without showing anything, so that after a report the reader goes on through the rest of
 * the input.
 */
#include "params/ParIniReader.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Answers every line-error report with OK, as a user clicking through them
// would, and shows nothing.
class SilentPrompt : public PromptService {
public:
    int MsgBox(const QString &, int, const QString &) override { return Mb::OK; }
    QString InputBox(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return QString(); }
    bool PrintDialog(QPrinter *, const QString &) override { return false; }
    void Beep() override {}
    void SetWaitCursor(bool) override {}
    int ExecDialog(QDialog &) override { return 0; }
};

}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PromptService::install(std::make_unique<SilentPrompt>());
    modVBLM_RTR::SetCommandLine(QStringLiteral("/L=English"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = ParIniReader::SplitLines(bytes);
    // A new description for each input, so nothing read from one input is carried into the next.
    ParDescription desc;
    ParIniReader reader(lines, desc);
    reader.ReadSections();
    reader.AssemblePrintTitles();
    return 0;
}
