#pragma once

#include "fuzz/SilentPrompt.h"
#include "services/modVBLM_RTR.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// What every fuzz target sets up once: a core application (the program
// folder, queued calls, events run inside waits), the silent prompt service
// and the English texts.
inline void fuzzSetUp(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    PromptService::install(std::make_unique<SilentPrompt>());
    modVBLM_RTR::SetCommandLine(QStringLiteral("/L=English"));
}

// A folder for the files a target reads back: in memory where the machine
// has one, since the files the program writes are flushed to the disk.
// It goes when the run ends.
inline QString fuzzScratchFolder()
{
    // Kept for the whole run, the exit handler included.
    static const QString *const folder = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        auto *path = new QString(base + QStringLiteral("/corvane-fuzz-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(*path);
        std::atexit([] { QDir(*folder).removeRecursively(); });
        return path;
    }();
    return *folder;
}

// The input as the whole content of the file at path, for a reader that
// takes a file; false when it could not be written.
inline bool fuzzInputAsFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}
