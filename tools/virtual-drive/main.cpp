/*
 * Parses the command line into server options, reads the description file, builds a drive server
 * and runs it in a Qt event loop after printing the server's slave path on stdout. Every option
 * but --line-time and --help takes the next argument as its value, and numeric values are
 * range-checked. A bad option or value prints the usage text and exits with 2. An exception from
 * reading the description or building the server exits with 1.
 */
#include "tools/virtual-drive/DescriptionFile.h"
#include "tools/virtual-drive/DriveServer.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// A static char buffer, so the signal handler reads a plain zero-terminated string; an empty first
// byte means there is no link to remove.
char linkToRemove[4096];

// A drive stopped by a signal still takes its symlink with it.
void onSignal(int)
{
    if (linkToRemove[0])
        ::unlink(linkToRemove);
    // _exit ends the process at once, without atexit handlers or stdio flushing.
    _exit(0);
}

int usage(const char *problem)
{
    std::fprintf(stderr,
                 "corvane-vdrive: %s\n"
                 "usage: corvane-vdrive --desc FILE [--node N] [--baud RATE] [--line-time] [--fault RULE]...\n"
                 "       [--link PATH] [--log FILE] [--reset-ms MS] [--record-ms MS] [--estimate-ms MS] [--gap-ms MS]\n"
                 "       [--modes LIST]\n"
                 "see tools/virtual-drive/README.md\n",
                 problem);
    return 2;
}

// Fails on empty text or trailing characters: for "12x", end points at 'x'. An out-of-range number
// that strtol clamps also fails the bounds check.
bool toInt(const char *text, long low, long high, long &value)
{
    char *end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text && *end == '\0' && value >= low && value <= high;
}

bool parseModes(const char *text, std::vector<int> &modes)
{
    modes.clear();
    std::string list = text;
    std::size_t start = 0;
    // Using <= parses the element after the last comma; "1,-3" yields 1 and -3, and start then
    // passes the size. An empty element, as in "1,,3" or "1,", fails toInt.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        long mode = 0;
        if (!toInt(list.substr(start, comma - start).c_str(), -128, 127, mode))
            return false;
        modes.push_back(static_cast<int>(mode));
        start = comma + 1;
    }
    return !modes.empty();
}

}

int main(int argc, char **argv)
{
    vdrive::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--line-time") {
            options.lineTime = true;
            continue;
        }
        if (arg == "--help")
            return usage("a drive on a pseudo-terminal");
        if (i + 1 >= argc)
            return usage(("missing value after " + arg).c_str());
        const char *value = argv[++i];
        long n = 0;
        if (arg == "--desc")
            options.descPath = value;
        else if (arg == "--node" && toInt(value, 1, 127, n))
            options.node = static_cast<int>(n);
        else if (arg == "--baud" && toInt(value, 0, 1000000, n) && vdrive::baudToCode(static_cast<int>(n)) >= 0)
            options.baud = static_cast<int>(n);
        else if (arg == "--fault")
            options.faults.push_back(value);
        else if (arg == "--link")
            options.linkPath = value;
        else if (arg == "--log")
            options.logPath = value;
        else if (arg == "--reset-ms" && toInt(value, 0, 3600000, n))
            options.resetMs = n;
        else if (arg == "--record-ms" && toInt(value, 0, 3600000, n))
            options.recordMs = n;
        else if (arg == "--estimate-ms" && toInt(value, 0, 3600000, n))
            options.estimateMs = n;
        else if (arg == "--gap-ms" && toInt(value, 1, 60000, n))
            options.gapMs = n;
        else if (arg != "--modes")
            return usage(("bad option or value: " + arg + " " + value).c_str());
        else if (!parseModes(value, options.modes))
            return usage(("bad list of modes: " + std::string(value)).c_str());
    }
    if (options.descPath.empty())
        return usage("--desc FILE is required");

    QCoreApplication app(argc, argv);
    try {
        const vdrive::DescriptionFile description = vdrive::DescriptionFile::read(options.descPath);
        vdrive::DriveServer server(options, description);
        // Copying at most size minus one bytes leaves the buffer's last zero byte, so a longer
        // path is cut short but stays terminated.
        std::strncpy(linkToRemove, options.linkPath.c_str(), sizeof linkToRemove - 1);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        std::signal(SIGPIPE, SIG_IGN);
        std::printf("%s\n", server.slavePath().c_str());
        // The flush makes the path reach a reader on a pipe before the event loop starts.
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "corvane-vdrive: %s\n", e.what());
        return 1;
    }
}
