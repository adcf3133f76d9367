// Tab expansion and compression of text lines, with an optional change of
// code page for texts that travel to or from DOS-era tools.

#include "numkit/numkit.h"

#include "numkit/NumkitCore.h"
#include "platform/CodePage.h"

using namespace numkit;

namespace {

constexpr std::size_t kTabStop = 8;

template <typename Convert>
char *releaseConverted(const TextBuffer &buffer, Convert convert)
{
    TextBuffer converted;
    for (const char c : buffer.view())
        converted.append(static_cast<char>(convert(static_cast<unsigned char>(c))));
    return converted.release();
}

} // namespace

extern "C" {

char *NQ_RemoveTabs(const char *text, int16_t oem)
{
    if (!text)
        text = "";
    TextBuffer out;
    for (std::size_t i = 0; text[i] && i < kMaxText && out.view().size() < kMaxText; ++i) {
        if (text[i] != '\t') {
            out.append(text[i]);
            continue;
        }
        do
            out.append(' ');
        while (out.view().size() % kTabStop != 0 && out.view().size() < kMaxText);
    }
    return oem ? releaseConverted(out, CodePage::oemToAnsi) : out.release();
}

char *NQ_SetTabs(const char *text, int16_t oem)
{
    if (!text)
        text = "";
    TextBuffer out;
    // The column as the line will look once its tabs are expanded again; a
    // TAB that was already there counts as one column, as it always has.
    std::size_t column = 0;
    std::size_t i = 0;
    while (text[i] && column < kMaxText && out.view().size() < kMaxText) {
        if (text[i] != ' ') {
            out.append(text[i]);
            ++column;
            ++i;
            continue;
        }
        std::size_t blanks = 1;
        std::size_t end = column + 1;
        while (text[i + blanks] == ' ' && end < kMaxText && end % kTabStop != 0) {
            ++blanks;
            ++end;
        }
        if (end % kTabStop == 0 && blanks >= 2) {
            out.append('\t');
            column = end;
            i += blanks;
        } else {
            out.append(' ');
            ++column;
            ++i;
        }
    }
    return oem ? releaseConverted(out, CodePage::ansiToOem) : out.release();
}

} // extern "C"
