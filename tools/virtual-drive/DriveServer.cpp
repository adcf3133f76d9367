/*
 * A simulated drive sits behind a pseudo-terminal. Bytes the client writes to the slave side are
 * read from the master side, paced at the drive's baud rate when line-time is on, and cut into
 * frames by reader_. Each frame goes through takeUp to the Drive, and fault rules shape the answer
 * into chunks queued in output_ with due times that onOutputDue writes back. Only one answer is on
 * the line at a time: requests arriving while output_ is non-empty wait in waiting_ until it
 * drains. A 20 ms timer advances the drive, and stdin takes console commands answered on stdout,
 * with every event written to a timestamped log.
 */
#include "tools/virtual-drive/DriveServer.h"

#include <QCoreApplication>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace vdrive {
namespace {

// Indexed by the drive's baud code, so code 2 is 9600 baud; baudToCode and byteNs both rely on
// this order.
constexpr int BaudRates[] = {2400, 4800, 9600, 19200, 38400};
// At 9600 baud one byte takes 11/9600 s, about 1.146 ms on the line.
constexpr int BitsPerByte = 11; // start, 8 data, parity, stop
constexpr int TickMs = 20;

std::string errnoText(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Object names on the console: "P999", "0x6041", "0x2407.5", decimal indexes.
bool parseObject(const std::string &text, uint16_t &index, uint8_t &sub)
{
    std::string head = text;
    sub = 0;
    // The part after the dot is parsed with base 0, so "0x2407.5" gives sub 5 and ".0x10" gives
    // sub 16; anything left over, or a value outside 0..255, rejects the name.
    const auto dot = text.find('.');
    if (dot != std::string::npos) {
        head = text.substr(0, dot);
        char *end = nullptr;
        const long s = std::strtol(text.c_str() + dot + 1, &end, 0);
        if (*end != '\0' || s < 0 || s > 255)
            return false;
        sub = static_cast<uint8_t>(s);
    }
    char *end = nullptr;
    // A P-number is decimal and maps into the 0x2000 block: P999 gives 0x23E7, and P0..P1279 cover
    // 0x2000..0x24FF; a bare "P" fails the size check.
    if (!head.empty() && (head[0] == 'P' || head[0] == 'p')) {
        const long n = std::strtol(head.c_str() + 1, &end, 10);
        if (head.size() < 2 || *end != '\0' || n < 0 || n >= 1280)
            return false;
        index = static_cast<uint16_t>(0x2000 + n);
        return true;
    }
    // Base 0 takes "0x6041" as hex, "24641" as decimal and a leading 0 as octal.
    const long n = std::strtol(head.c_str(), &end, 0);
    if (head.empty() || *end != '\0' || n < 0 || n > 0xFFFF)
        return false;
    index = static_cast<uint16_t>(n);
    return true;
}

bool parseNumber(const std::string &text, long long &value)
{
    char *end = nullptr;
    // errno is cleared first so that an out-of-range number (ERANGE) is rejected as well as empty
    // text or trailing characters.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0' && errno == 0;
}

std::string hex32(uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", code);
    return text;
}

}

// Maps a rate to its position in BaudRates, e.g. 19200 to 3; a rate not in the table gives -1.
int baudToCode(int baud)
{
    for (int code = 0; code < 5; ++code)
        if (BaudRates[code] == baud)
            return code;
    return -1;
}

// The drive is built at time 0 with its node, baud code and timings taken from the server options.
DriveServer::DriveServer(const ServerOptions &options, const DescriptionFile &description)
    : options_(options),
      drive_(description,
             DriveSettings{options.node, baudToCode(options.baud), options.resetMs, options.recordMs, options.modes,
                           options.estimateMs},
             0)
{
    clock_.start();
    if (!options.logPath.empty()) {
        log_ = std::fopen(options.logPath.c_str(), "w");
        if (!log_)
            throw std::runtime_error(errnoText(options.logPath.c_str()));
    }
    std::setvbuf(log_, nullptr, _IOLBF, 0);
    for (const std::string &rule : options.faults)
        faults_.add(rule);

    // Non-blocking, so the read loop in onMasterReadable ends once the master side is drained.
    masterFd_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (masterFd_ < 0 || grantpt(masterFd_) != 0 || unlockpt(masterFd_) != 0)
        throw std::runtime_error(errnoText("posix_openpt"));
    slavePath_ = ptsname(masterFd_);
    // Held open for the whole run, so the program may close and reopen its
    // port without the pseudo-terminal going away.
    slaveFd_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    if (slaveFd_ < 0)
        throw std::runtime_error(errnoText(slavePath_.c_str()));
    termios tio{};
    tcgetattr(slaveFd_, &tio);
    // Raw both ways: 0x11 and 0x13 are ordinary bytes of telegrams, and no
    // line end may be changed.
    cfmakeraw(&tio);
    tio.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | IXANY));
    tio.c_cflag |= CLOCAL | CREAD;
    // Only the starting speed; clientBaud later reads whatever output speed the client program
    // sets on its side.
    cfsetspeed(&tio, B9600);
    if (tcsetattr(slaveFd_, TCSANOW, &tio) != 0)
        throw std::runtime_error(errnoText("tcsetattr"));
    if (!options.linkPath.empty()) {
        ::unlink(options.linkPath.c_str());
        if (::symlink(slavePath_.c_str(), options.linkPath.c_str()) != 0)
            throw std::runtime_error(errnoText(options.linkPath.c_str()));
    }

    masterNotifier_ = new QSocketNotifier(masterFd_, QSocketNotifier::Read, this);
    connect(masterNotifier_, &QSocketNotifier::activated, this, &DriveServer::onMasterReadable);
    // Non-blocking stdin lets onStdinReadable read until nothing is left, telling end of input (0)
    // apart from no data (-1).
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    stdinNotifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(stdinNotifier_, &QSocketNotifier::activated, this, &DriveServer::onStdinReadable);

    tickTimer_.setInterval(TickMs);
    connect(&tickTimer_, &QTimer::timeout, this, &DriveServer::tick);
    tickTimer_.start();
    // Single-shot: it fires once, after the last byte of an incomplete frame, and receive restarts
    // it on every new byte.
    gapTimer_.setSingleShot(true);
    connect(&inputTimer_, &DeadlineTimer::timeout, this, &DriveServer::onInputDue);
    connect(&outputTimer_, &DeadlineTimer::timeout, this, &DriveServer::onOutputDue);
    connect(&gapTimer_, &QTimer::timeout, this, &DriveServer::onGap);

    std::ostringstream start;
    start << "start " << slavePath_ << " node " << options.node << " baud " << options.baud
          << (options.lineTime ? " line-time" : "") << " set " << description.parSetNo << " with "
          << description.params.size() << " parameters";
    log(start.str());
}

DriveServer::~DriveServer()
{
    if (!options_.linkPath.empty())
        ::unlink(options_.linkPath.c_str());
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
    if (log_ != stderr)
        std::fclose(log_);
}

void DriveServer::log(const std::string &text)
{
    const int64_t ns = nowNs();
    // Seconds and microseconds of the server clock, e.g. 1.5 s prints as "     1.500000".
    std::fprintf(log_, "%6lld.%06lld %s\n", static_cast<long long>(ns / 1000000000),
                 static_cast<long long>((ns / 1000) % 1000000), text.c_str());
}

void DriveServer::reply(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int64_t DriveServer::byteNs() const
{
    // Follows the drive's current baud code, so it changes once switchLink applies a new rate.
    // Example: 1e9 * 11 / 9600 truncates to 1145833 ns.
    return int64_t{1000000000} * BitsPerByte / BaudRates[drive_.baudCode()];
}

int DriveServer::clientBaud() const
{
    termios tio{};
    // 0 stands for a failed query or a rate outside the table, and both callers treat 0 as
    // matching the drive.
    if (tcgetattr(slaveFd_, &tio) != 0)
        return 0;
    switch (cfgetospeed(&tio)) {
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    default: return 0;
    }
}

void DriveServer::onMasterReadable()
{
    uint8_t buffer[512];
    for (;;) {
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        // Stops on end of file or, with the non-blocking descriptor, when no bytes are left.
        if (n <= 0)
            break;
        const Bytes bytes(buffer, buffer + n);
        if (options_.lineTime) {
            const int client = clientBaud();
            if (client != 0 && client != BaudRates[drive_.baudCode()]) {
                // What a UART at another rate makes of the bytes is noise.
                stats_.noiseBytes += n;
                log("rx noise " + hex(bytes) + " | client at " + std::to_string(client) + " baud, drive at "
                    + std::to_string(BaudRates[drive_.baudCode()]));
                continue;
            }
            const int64_t now = nowNs();
            // Each byte becomes due when its last bit would reach the drive. Three bytes arriving
            // together at t at 9600 baud are due at t+1.146, t+2.292 and t+3.437 ms; taking the
            // max with now keeps a pause on the line from backdating them.
            for (uint8_t b : bytes) {
                inputLineFreeNs_ = std::max(inputLineFreeNs_, now) + byteNs();
                input_.push_back({inputLineFreeNs_, Bytes{b}});
            }
            // A running timer already aims at the front byte, which is due no later than these;
            // otherwise this call handles what is due and starts it.
            if (!inputTimer_.isActive())
                onInputDue();
        } else {
            arrivalNs_ = nowNs();
            receive(bytes);
        }
    }
}

void DriveServer::onInputDue()
{
    const int64_t now = nowNs();
    // One byte at a time, each at its own arrival: after a late wake-up a
    // frame still ends when its last byte did, so the answer keeps the pace.
    while (!input_.empty() && input_.front().dueNs <= now) {
        const Pending byte = input_.front();
        input_.pop_front();
        arrivalNs_ = byte.dueNs;
        receive(byte.bytes);
    }
    if (!input_.empty())
        inputTimer_.start(input_.front().dueNs - now);
}

void DriveServer::receive(const Bytes &bytes)
{
    reader_.feed(bytes.data(), bytes.size());
    processFrames();
    // A frame left half-read arms the gap timer, so a pause longer than the gap drops it in onGap.
    if (reader_.hasPartial()) {
        // With line-time at 9600 baud this is 10 * 1145833 / 1000000 = 11 ms, ten byte times,
        // unless gapMs is larger.
        const int64_t gap = std::max<int64_t>(options_.gapMs, options_.lineTime ? 10 * byteNs() / 1000000 : 0);
        gapTimer_.start(static_cast<int>(gap));
    } else {
        gapTimer_.stop();
    }
}

void DriveServer::onGap()
{
    const Bytes partial = reader_.takePartial();
    if (!partial.empty()) {
        stats_.noiseBytes += static_cast<long>(partial.size());
        log("rx " + hex(partial) + " | incomplete frame dropped after a pause");
    }
}

void DriveServer::processFrames()
{
    // The reader yields noise, frames with a bad block check and whole frames in stream order;
    // only whole frames that decode reach the drive, and nothing else is answered.
    while (auto item = reader_.next()) {
        switch (item->kind) {
        case FrameReader::Kind::Noise:
            stats_.noiseBytes += static_cast<long>(item->bytes.size());
            log("rx " + hex(item->bytes) + " | noise before a start byte");
            break;
        case FrameReader::Kind::BadCheck:
            ++stats_.badCheck;
            log("rx " + hex(item->bytes) + " | wrong block check, no answer");
            break;
        case FrameReader::Kind::Frame: {
            ++stats_.frames;
            const auto request = decode(item->bytes);
            if (!request) {
                log("rx " + hex(item->bytes) + " | too short for its control byte, no answer");
                break;
            }
            log("rx " + hex(item->bytes) + " | " + describe(*request));
            handleRequest(*request);
            break;
        }
        }
    }
}

void DriveServer::handleRequest(const Telegram &request)
{
    // A request arriving while an answer is still queued waits in waiting_; onOutputDue takes it
    // up once the line is free, so it meets the drive state after the answer before has left.
    if (!output_.empty()) {
        log("   busy until its answer before has left");
        waiting_.push_back(request);
        return;
    }
    takeUp(request);
    scheduleOutput();
}

void DriveServer::takeUp(const Telegram &request)
{
    const int64_t now = nowMs();
    // The drive's time-driven state, such as the end of a reset, must be current before the
    // silence check and before it handles the request.
    drive_.tick(now);
    if (drive_.silent(now) || now < silentUntilMs_) {
        ++stats_.ignored;
        log("   silent: no answer");
        return;
    }
    // Bit 7 of the address marks a request to a drive; others are ignored.
    if (!(request.adr & 0x80)) {
        ++stats_.otherNode;
        log("   address without bit 7: not a request for a drive");
        return;
    }
    // Only the request that asked for a new node or rate waits for its
    // acknowledgement; one asked for earlier keeps waiting for its own.
    const bool linkWasPending = drive_.hasPendingLink();
    if (request.node() == 0) {
        ++stats_.broadcast;
        drive_.handle(request, now);
        log("   broadcast: executed, no answer");
        // No acknowledgement to wait for.
        if (drive_.hasPendingLink() && !linkWasPending)
            switchLink();
        return;
    }
    if (request.node() != drive_.node()) {
        ++stats_.otherNode;
        log("   for node " + std::to_string(request.node()) + ", not for us");
        return;
    }
    const std::vector<const FaultRule *> rules = faults_.match(request);
    const auto ruleOf = [&](FaultKind kind) {
        return std::find_if(rules.begin(), rules.end(), [kind](const FaultRule *r) { return r->kind == kind; });
    };
    // An Unheard rule stops the request before the drive, so nothing is carried out and nothing is
    // queued.
    if (const auto unheard = ruleOf(FaultKind::Unheard); unheard != rules.end()) {
        ++stats_.ignored;
        log("   lost on the line before the drive: not carried out, no answer [fault " + std::to_string((*unheard)->id)
            + ": " + (*unheard)->text + "]");
        return;
    }
    Telegram answer;
    const auto abortRule = ruleOf(FaultKind::Abort);
    // With an Abort rule the drive is not called: the answer is built here with the error bit and
    // the code in little-endian order, e.g. 0x06020000 goes out as 00 00 02 06.
    if (abortRule != rules.end()) {
        answer.adr = static_cast<uint8_t>(0x80 | drive_.node());
        answer.blk = BlkTestBit | BlkError;
        answer.index = request.index;
        answer.sub = request.sub;
        const uint32_t code = (*abortRule)->code;
        answer.data = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code >> 16),
                       static_cast<uint8_t>(code >> 24)};
    } else {
        // The drive carries out what it received whatever becomes of its
        // answer on the line.
        answer = drive_.handle(request, now);
    }
    int64_t silence = 0;
    // shapeAnswer may split the answer into chunks with offsets, drop it, or ask for a time of
    // silence after it.
    const std::vector<Chunk> chunks = shapeAnswer(answer, rules, noise_, silence);
    std::string applied;
    for (const FaultRule *rule : rules)
        applied += " [fault " + std::to_string(rule->id) + ": " + rule->text + "]";
    if (silence > 0)
        silentUntilMs_ = now + silence;
    std::vector<Pending> output;
    // No chunks: a lost answer is still queued, flagged lost, so it keeps the line busy for its
    // length without being written; a withheld one queues nothing.
    if (chunks.empty()) {
        const bool silenced = ruleOf(FaultKind::Silence) != rules.end();
        log((silenced ? "   answer withheld: " : "   answer lost on the line: ") + describe(answer) + applied);
        if (!silenced)
            output.push_back(Pending{arrivalNs_, encode(answer), true});
    } else {
        ++stats_.answers;
        for (const Chunk &chunk : chunks) {
            log("tx " + hex(chunk.bytes) + " | " + describe(answer) + (chunk.offsetMs ? " +" + std::to_string(chunk.offsetMs) + " ms" : "") + applied);
            // Chunk offsets in milliseconds become nanoseconds after the end of the request, e.g.
            // +5 ms is 5000000 ns after arrivalNs_.
            output.push_back(Pending{arrivalNs_ + chunk.offsetMs * 1000000, chunk.bytes});
        }
    }
    // The switch rides on the last queued output so the acknowledgement leaves at the old node and
    // rate; with nothing queued it takes effect at once.
    if (drive_.hasPendingLink() && !linkWasPending) {
        if (output.empty())
            switchLink();
        else
            output.back().switchesLink = true;
    }
    for (Pending &pending : output)
        queueOutput(std::move(pending));
}

void DriveServer::queueOutput(Pending pending)
{
    // The drive answers one request at a time, in order: an answer held back
    // holds back every answer behind it.
    if (!output_.empty())
        pending.dueNs = std::max(pending.dueNs, output_.back().dueNs);
    output_.push_back(std::move(pending));
}

void DriveServer::switchLink()
{
    drive_.applyPendingLink();
    log("   now node " + std::to_string(drive_.node()) + " at " + std::to_string(BaudRates[drive_.baudCode()]) + " baud");
}

void DriveServer::scheduleOutput()
{
    // Also when the timer runs: the new answer may be due before the one it waits for.
    onOutputDue();
}

void DriveServer::onOutputDue()
{
    const int64_t now = nowNs();
    while (!output_.empty()) {
        Pending &front = output_.front();
        // Without line-time a chunk is written whole once it is due.
        if (!options_.lineTime) {
            if (front.dueNs > now)
                break;
            if (!front.lost)
                writeMaster(front.bytes);
            front.bytes.clear();
        } else if (!front.bytes.empty()) {
            // Each byte reaches the other side when its last bit has crossed
            // the line; the next starts where it ended, so late wake-ups never
            // add up.
            const int64_t end = std::max(front.dueNs, outputLineFreeNs_) + byteNs();
            if (end > now)
                break;
            // A client at another rate makes noise of what the drive sends:
            // nothing of it arrives as sent.
            const int client = clientBaud();
            const bool heard = client == 0 || client == BaudRates[drive_.baudCode()];
            if (!front.lost && heard)
                writeMaster(Bytes{front.bytes.front()});
            else if (!front.lost)
                ++stats_.noiseBytes;
            outputLineFreeNs_ = end;
            front.bytes.erase(front.bytes.begin());
        }
        // The queued answer has fully left: a link switch it carries is applied before any waiting
        // request is taken up, so that request meets the new node and rate.
        if (front.bytes.empty()) {
            const bool switches = front.switchesLink;
            output_.pop_front();
            if (switches)
                switchLink();
            // The line is free: the requests that came meanwhile, in turn,
            // from the moment it freed (a late wake-up must not add up over
            // a burst of them).
            while (output_.empty() && !waiting_.empty()) {
                const Telegram request = waiting_.front();
                waiting_.pop_front();
                // Example: if the line freed at 100 ms but the wake-up came at 103 ms, the next
                // request counts as arriving at 100 ms.
                arrivalNs_ = options_.lineTime ? std::min(outputLineFreeNs_, now) : now;
                log("   taken up now: " + describe(request));
                // takeUp may queue output, which the outer loop then sends; if it queues none, the
                // next waiting request is taken up straight away.
                takeUp(request);
            }
        }
    }
    if (output_.empty()) {
        outputTimer_.stop();
        return;
    }
    const Pending &front = output_.front();
    // The next wake-up is the front's due time, or with line-time the moment its next byte has
    // fully crossed the line.
    const int64_t due = options_.lineTime ? std::max(front.dueNs, outputLineFreeNs_) + byteNs() : front.dueNs;
    outputTimer_.start(due - now);
}

void DriveServer::writeMaster(const Bytes &bytes)
{
    // A short or failed write is logged only; the bytes are not sent again.
    const ssize_t n = ::write(masterFd_, bytes.data(), bytes.size());
    if (n != static_cast<ssize_t>(bytes.size()))
        log("   write to the line failed: " + (n < 0 ? errnoText("write") : std::string("short write")));
}

void DriveServer::tick()
{
    // Comparing silence one tick ago with now logs the end of a reset once, on the tick where it
    // ends.
    const bool wasSilent = drive_.silent(nowMs() - TickMs);
    drive_.tick(nowMs());
    if (wasSilent && !drive_.silent(nowMs()))
        log("   up again after the reset");
}

void DriveServer::onStdinReadable()
{
    char buffer[512];
    for (;;) {
        // Reads until no data is left (n < 0); zero means stdin reached end of file.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) {
            // The controlling process is gone.
            stdinNotifier_->setEnabled(false);
            log("console closed: quit");
            QCoreApplication::quit();
            return;
        }
        if (n < 0)
            break;
        stdinBuffer_.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t eol;
    // Only complete lines are run; a trailing fragment stays in stdinBuffer_ for the next read.
    while ((eol = stdinBuffer_.find('\n')) != std::string::npos) {
        std::string line = stdinBuffer_.substr(0, eol);
        stdinBuffer_.erase(0, eol + 1);
        // A CR before the LF is dropped, so CRLF input works; lines of spaces only are skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        log("console: " + line);
        const std::string answer = command(line);
        log("console> " + answer);
        reply(answer);
    }
}

std::string DriveServer::command(const std::string &line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::vector<std::string> args;
    for (std::string word; in >> word;)
        args.push_back(word);
    const int64_t now = nowMs();
    uint16_t index = 0;
    uint8_t sub = 0;
    long long value = 0;
    if (verb == "set" || verb == "get") {
        if (args.size() != (verb == "set" ? 2u : 1u) || !parseObject(args[0], index, sub))
            return "error usage: " + verb + " OBJ[.SUB]" + (verb == "set" ? " VALUE" : "");
        if (verb == "get") {
            // get ticks the drive first and reads with the access rules bypassed, so write-only
            // objects can be read too; set goes through Drive::set.
            drive_.tick(now);
            const Drive::ReadResult r = drive_.read(index, sub, now, true);
            return r.abort ? "error abort " + hex32(r.abort) : "ok " + std::to_string(r.value);
        }
        if (!parseNumber(args[1], value))
            return "error bad value '" + args[1] + "'";
        const std::string failure = drive_.set(index, sub, value);
        return failure.empty() ? "ok" : "error " + failure;
    }
    if (verb == "keypad") {
        // Any index from 0x2000 up is accepted and reduced to a parameter number, e.g. P12 gives
        // 12; the sub-index is ignored. Values up to 65535 pass and wrap in the int16_t cast, so
        // 65535 becomes -1.
        if (args.size() != 2 || !parseObject(args[0], index, sub) || index < 0x2000 || !parseNumber(args[1], value)
            || value < -32768 || value > 65535)
            return "error usage: keypad PNUM VALUE";
        const uint32_t code = drive_.keypad(index - 0x2000, static_cast<int16_t>(value));
        return code ? "error abort " + hex32(code) : "ok";
    }
    if (verb == "fault") {
        if (args.empty())
            return "error usage: fault add RULE | fault clear ID|all | fault list";
        if (args[0] == "add") {
            // The rule is taken from the raw line after "add " so its own spacing is kept; a bare
            // "fault add" passes an empty rule.
            const auto rest = line.find("add");
            try {
                return "ok " + std::to_string(faults_.add(line.substr(rest + 4 <= line.size() ? rest + 4 : line.size())));
            } catch (const std::invalid_argument &e) {
                return std::string("error ") + e.what();
            }
        }
        if (args[0] == "clear" && args.size() == 2) {
            if (args[1] == "all") {
                faults_.clearAll();
                return "ok";
            }
            return parseNumber(args[1], value) && faults_.clear(static_cast<int>(value)) ? "ok" : "error no such fault";
        }
        if (args[0] == "list") {
            std::string text = "ok";
            for (const std::string &rule : faults_.list())
                text += (text == "ok" ? " " : "; ") + rule;
            return text;
        }
        return "error usage: fault add RULE | fault clear ID|all | fault list";
    }
    if (verb == "trip") {
        // Without an argument the trip uses error code 0x1000.
        value = 0x1000;
        if (args.size() > 1 || (args.size() == 1 && (!parseNumber(args[0], value) || value < 0 || value > 0xFFFF)))
            return "error usage: trip [CODE]";
        drive_.trip(static_cast<uint16_t>(value));
        return "ok";
    }
    if (verb == "state") {
        drive_.tick(now);
        char status[8];
        std::snprintf(status, sizeof status, "0x%04X", drive_.statusWord());
        return std::string("ok ") + status + " " + stateName(drive_.state()) + " node " + std::to_string(drive_.node())
            + " baud " + std::to_string(BaudRates[drive_.baudCode()]);
    }
    if (verb == "stats") {
        std::ostringstream text;
        text << "ok frames=" << stats_.frames << " answers=" << stats_.answers << " badcheck=" << stats_.badCheck
             << " othernode=" << stats_.otherNode << " broadcast=" << stats_.broadcast << " noise=" << stats_.noiseBytes
             << " silent=" << stats_.ignored << " faults=" << faults_.appliedTotal();
        return text.str();
    }
    if (verb == "quit") {
        // Quitting is deferred to the event loop so the "ok" reply is printed first.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return "ok";
    }
    return "error unknown command '" + verb + "'";
}

}
