// Loads description files of large shapes (an item given again and again,
// many distinct items, many sections, one long line) at 1, 2, 4 and 8 times
// a base size, the largest as large as the fuzzer makes its inputs, through
// the parameter set as the program loads a file. For each shape it prints
// the processor time of each size (the best of a few loads, so that other
// work on the machine counts as little as it can), the number of
// messages the largest load showed (each line error is one), and the ratio
// of the largest size's time to the smallest's: about 8 where the load grows
// with the file, about 64 where it grows with its square.
//
//   corvane-bench-descfile [base size in KiB, default 16] [part of a shape's name]
#include "fuzz/SilentPrompt.h"
#include "params/clsParamSet.h"
#include "services/modVBLM_RTR.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int SetNo = 899;
constexpr int Repeats = 5;

class CountingPrompt : public SilentPrompt {
public:
    int messages = 0;
    int MsgBox(const QString &text, int buttons, const QString &title) override
    {
        ++messages;
        return SilentPrompt::MsgBox(text, buttons, title);
    }
};

// A shape's lines for about the given number of bytes.
using Maker = std::function<QByteArray(qsizetype)>;

struct Shape {
    const char *name;
    Maker make;
};

// head, then unit(0), unit(1) ... as long as they fit.
Maker repeated(const char *head, std::function<QByteArray(int)> unit)
{
    return [head, unit](qsizetype size) {
        QByteArray text(head);
        for (int i = 0;; ++i) {
            const QByteArray next = unit(i);
            if (text.size() + next.size() > size)
                return text;
            text += next;
        }
    };
}

Maker repeated(const char *head, const char *line)
{
    return repeated(head, [line](int) { return QByteArray(line); });
}

// One line whose middle is a run of fill.
Maker longLine(const char *before, char fill, const char *after)
{
    return [before, fill, after](qsizetype size) {
        const QByteArray ends = QByteArray(before) + after;
        return QByteArray(before) + QByteArray(size - ends.size(), fill) + after;
    };
}

QByteArray withChecksum(const QByteArray &text)
{
    uint8_t sum = 0;
    for (const char byte : text) {
        if (byte != '\r' && byte != '\n')
            sum ^= static_cast<uint8_t>(byte);
    }
    return text + "[CHECKSUM]\r\nCHECKSUM=" + QByteArray::number(sum) + "\r\n";
}

double processMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

QByteArray number(int i)
{
    return QByteArray::number(i);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qsizetype base = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 16) * 1024;
    auto prompt = std::make_unique<CountingPrompt>();
    CountingPrompt &counter = *prompt;
    PromptService::install(std::move(prompt));
    modVBLM_RTR::SetCommandLine(QStringLiteral("/L=English"));
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/QLPar%1.ini").arg(SetNo);

    const Shape shapes[] = {
        {"description given again", repeated("[DESCRIPTIONS1]\r\n", "Parameter1=x\r\n")},
        {"parameter number given again", repeated("[PARAMETERS]\r\n", "Number=1\r\n")},
        {"function set given again", repeated("[PARAMETERFUNCTIONSETS1]\r\n", "SetNumber=1\r\n")},
        {"function given again", repeated("[PARAMETERFUNCTIONSETS1]\r\nSetNumber=1\r\n", "Set1Function=1 = x\r\n")},
        {"inscription label given again", repeated("[INSCRIPTIONSETS1]\r\nSetNumber=1\r\n", "Label1=x\r\n")},
        {"device type given again", repeated("[DEVICETYPES]\r\n", "Code=1\r\n")},
        {"device default given again", repeated("[PARAMETERS]\r\nNumber=1\r\n[DEVDEPINIVALUES]\r\n", "P1_0001=1\r\n")},
        {"language given again", repeated("[LANGUAGES]\r\n", "Language1=x\r\n")},
        {"print-title start given again", repeated("[PRINTTITLESTARTS]\r\n", "Title1=1\r\n")},
        {"function of a set not open", repeated("[PARAMETERFUNCTIONSETS1]\r\n", "Set1Function=1\r\n")},
        {"header without ']'", repeated("", "[X\r\n")},
        // No more than the drive's 2048 parameters at the largest size.
        {"distinct parameters", repeated("[PARAMETERS]\r\n", [](int i) {
             return "Number=" + number(i) + "\r\nName=Parameter name\r\nMinimum=0\r\nMaximum=100\r\nFunctionSet=1\r\n";
         })},
        {"distinct descriptions",
         repeated("[DESCRIPTIONS1]\r\n", [](int i) { return "Parameter" + number(i) + "=x\r\n"; })},
        {"distinct functions", repeated("[PARAMETERFUNCTIONSETS1]\r\nSetNumber=1\r\n",
                                        [](int i) { return "Set1Function=" + number(i) + " = x\r\n"; })},
        {"distinct inscription labels", repeated("[INSCRIPTIONSETS1]\r\nSetNumber=1\r\n",
                                                 [](int i) { return "Label" + number(i) + "=x\r\nOnText=on\r\n"; })},
        {"print titles in many languages",
         repeated("[PRINTTITLESTARTS]\r\nTitle1=1\r\nTitle2=100\r\n",
                  [](int i) { return "[PRINTTITLES" + number(i) + "]\r\nTitle1=a\r\nTitle2=b\r\n"; })},
        {"description sections", repeated("", [](int i) { return "[DESCRIPTIONS" + number(i % 2) + "]\r\n"; })},
        {"unknown sections", repeated("", [](int i) { return "[X" + number(i % 2) + "]\r\n"; })},
        {"long value", longLine("[DESCRIPTIONS1]\r\nParameter1=", 'x', "\r\n")},
        {"long number with leading zeros", longLine("[DESCRIPTIONS1]\r\nParameter", '0', "1=x\r\n")},
        {"long blank line", longLine("[DESCRIPTIONS1]\r\n", ' ', "\r\n")},
    };

    std::printf("%-32s %9s %9s %9s %9s %7s %8s\n", "shape", "1x ms", "2x ms", "4x ms", "8x ms", "8x/1x", "messages");
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Shape &shape : shapes) {
        if (!QString::fromLatin1(shape.name).contains(only))
            continue;
        double first = 0;
        double last = 0;
        std::printf("%-32s", shape.name);
        for (const int factor : {1, 2, 4, 8}) {
            // Room for the checksum lines.
            const QByteArray bytes = withChecksum(shape.make(base * factor - 32));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            file.close();
            double best = std::numeric_limits<double>::max();
            for (int r = 0; r < Repeats; ++r) {
                clsParamSet set;
                counter.messages = 0;
                const double start = processMs();
                set.ReadParIniFile(SetNo);
                best = qMin(best, processMs() - start);
            }
            if (factor == 1)
                first = best;
            last = best;
            std::printf(" %9.2f", best);
        }
        std::printf(" %7.1f %8d\n", last / first, counter.messages);
        std::fflush(stdout);
    }
    QFile::remove(path);
    return 0;
}
