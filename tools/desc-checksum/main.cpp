/*
 * A command-line check for the closing checksum of description files. Each named file is read
 * whole, examined, and reported as right or wrong; with --fix, a file that is not right is
 * rewritten through withChecksum instead. The exit status is 0 when every file is right or fixed,
 * 1 when a wrong checksum stays, and 2 after a usage, read or write failure, which wins over 1.
 */
#include "tools/desc-checksum/DescChecksum.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

bool readWhole(const char *path, std::string &content)
{
    // Binary mode keeps the CR bytes that both the line splitting and the checksum count.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Running into end of file is the normal end; only a stream error counts as failure.
    return !in.bad();
}

// Whole or not at all: a temporary file beside the old one, renamed over it.
bool writeWhole(const std::string &path, const std::string &content)
{
    // The temporary file sits in the same directory, so the rename replaces the old file in one
    // step. On any failure the temporary file is removed and the original stays.
    const std::string temp = path + ".tmp-checksum";
    {
        // The stream closes at the end of this scope, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // flush brings write errors into the stream state before it is tested.
        out.flush();
        if (!out) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}

int main(int argc, char **argv)
{
    bool fix = false;
    int first = 1;
    // --fix is taken only as the first argument.
    if (argc > 1 && std::strcmp(argv[1], "--fix") == 0) {
        fix = true;
        first = 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: corvane-desc-checksum [--fix] FILE...\n"
                             "Checks (or, with --fix, sets) the closing checksum of description files.\n");
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; ++i) {
        std::string content;
        if (!readWhole(argv[i], content)) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            status = 2;
            continue;
        }
        const DescChecksum::Check check = DescChecksum::examine(content);
        // A file counts as right only when it has a marker and a parsable stored number, and that
        // number equals the computed one.
        const bool right = check.hasMarker && check.stored && *check.stored == check.computed;
        if (fix && !right) {
            if (!writeWhole(argv[i], DescChecksum::withChecksum(content))) {
                std::fprintf(stderr, "%s: cannot write\n", argv[i]);
                status = 2;
                continue;
            }
            // The value printed is the one written, because withChecksum computes it from the same
            // content.
            std::printf("%s: checksum set to %d\n", argv[i], check.computed);
        } else if (right) {
            std::printf("%s: checksum %d ok\n", argv[i], check.computed);
        } else {
            std::printf("%s: checksum %d, file says %s\n", argv[i], check.computed,
                        !check.hasMarker ? "nothing ([CHECKSUM] missing)"
                        : check.stored   ? std::to_string(*check.stored).c_str()
                                         : "nothing (no CHECKSUM= line)");
            // A mismatch sets 1 without lowering an earlier 2, and a later read or write failure
            // still raises it to 2.
            status = status ? status : 1;
        }
    }
    return status;
}
