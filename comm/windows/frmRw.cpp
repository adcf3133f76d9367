#include "comm/windows/frmRw.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/TypedNumber.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ParamControls.h"
#include "platform/RuntimeError.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/frmWatchWarn.h"
#include "services/windows/MainFrame.h"
#include "services/windows/WindowHelpers.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

[[noreturn]] void Raise(int number)
{
    throw RuntimeError(number, platformErrorText(number));
}

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// Numbers below 0x1000 are parameter numbers (object 0x2000 + n); the
// drive's objects lie from 0x1000 to 0x7FFF, so a number that does not fit
// there addresses nothing.
int16_t ObjectOf(int32_t number)
{
    if (number < 0 || number > 0x7FFF)
        Raise(ErrNo::Overflow);
    return static_cast<int16_t>(number < 0x1000 ? number + 0x2000 : number);
}

} // namespace

frmRw::frmRw(QWidget *parent)
    : OnlineWindow(QStringLiteral("frmRw"), 0, {}, {2310, 2310}, parent)
{
    fraValues = new QGroupBox(this);
    txtParObj = new QLineEdit(QStringLiteral("0"), fraValues);
    txtIndex = new QLineEdit(QStringLiteral("0"), fraValues);
    txtData = new QLineEdit(QStringLiteral("0"), fraValues);
    txtLength = new QLineEdit(QStringLiteral("2"), fraValues);
    auto *values = new QGridLayout(fraValues);
    QLineEdit *const boxes[] = {txtParObj, txtIndex, txtData, txtLength};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(fraValues);
        lblLabel.append(label);
        values->addWidget(label, 0, i);
        values->addWidget(boxes[i], 1, i);
    }
    values->setColumnStretch(0, 2);
    values->setColumnStretch(1, 1);
    values->setColumnStretch(2, 3);
    values->setColumnStretch(3, 1);

    fraWatch = new QGroupBox(this);
    cmdStopWatch = new QPushButton(fraWatch);
    cmdDoWatch = new QPushButton(fraWatch);
    txtWatchInterval = new QLineEdit(QStringLiteral("300"), fraWatch);
    txtWatchInterval->setMaximumWidth(70);
    lblDelay = new QLabel(fraWatch);
    auto *watch = new QHBoxLayout(fraWatch);
    watch->addWidget(cmdDoWatch);
    watch->addWidget(cmdStopWatch);
    watch->addSpacing(12);
    watch->addWidget(lblDelay);
    watch->addWidget(txtWatchInterval);

    fraDispFormat = new QGroupBox(this);
    auto *formats = new QVBoxLayout(fraDispFormat);
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(fraDispFormat);
        optFormat.append(option);
        formats->addWidget(option);
    }

    cmdWrite = new QPushButton(this);
    cmdRead = new QPushButton(this);
    auto *commands = new QVBoxLayout;
    commands->addWidget(cmdRead);
    commands->addWidget(cmdWrite);
    commands->addStretch();

    auto *layout = new QGridLayout(this);
    layout->addWidget(fraValues, 0, 0, 1, 2);
    layout->addLayout(commands, 0, 2, 2, 1);
    layout->addWidget(fraWatch, 1, 0);
    layout->addWidget(fraDispFormat, 1, 1);

    for (QLineEdit *box : boxes)
        box->installEventFilter(this);
    connect(cmdRead, &QPushButton::clicked, this, &frmRw::cmdRead_Click);
    connect(cmdWrite, &QPushButton::clicked, this, &frmRw::cmdWrite_Click);
    connect(cmdDoWatch, &QPushButton::clicked, this, &frmRw::cmdDoWatch_Click);
    connect(cmdStopWatch, &QPushButton::clicked, this, &frmRw::cmdStopWatch_Click);
    for (QLineEdit *box : {txtParObj, txtIndex, txtLength})
        connect(box, &QLineEdit::returnPressed, this, &frmRw::cmdRead_Click);
    connect(txtData, &QLineEdit::returnPressed, this, &frmRw::cmdWrite_Click);
    connect(txtLength, &QLineEdit::textChanged, this, &frmRw::txtLength_Change);
    // What the user types is his request: the Data box no longer follows.
    for (QLineEdit *box : boxes)
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_filled.reset();
            m_sent.reset();
        });
    connect(txtWatchInterval, &QLineEdit::editingFinished, this, &frmRw::txtWatchInterval_LostFocus);
    for (int i = 0; i < 3; ++i)
        connect(optFormat[i], &QRadioButton::clicked, this, [this, i] { optFormat_Click(i); });
}

void frmRw::ShowContents()
{
    // The saved place (or the default one) may leave the window's right part,
    // with its Read and Write buttons, outside a smaller main window.
    OnlineWindow::ShowContents();
    KeepInChildArea();
}

void frmRw::Form_Load()
{
    OnlineWindow::Form_Load();
    optFormat[Signed]->setChecked(true);
    optFormat_Click(Signed);
    txtWatchInterval_LostFocus();
    FitToContents();
}

void frmRw::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::ReadWriteOrWatchParameterOr));
    lblLabel[0]->setText(modVBLM_RTR::GetText(TextId::ParObj));
    lblLabel[1]->setText(modVBLM_RTR::GetText(TextId::Index));
    lblLabel[2]->setText(modVBLM_RTR::GetText(TextId::Data));
    lblLabel[3]->setText(modVBLM_RTR::GetText(TextId::Length));
    cmdStopWatch->setText(modVBLM_RTR::GetText(TextId::Stop));
    cmdDoWatch->setText(modVBLM_RTR::GetText(TextId::Watch));
    lblDelay->setText(modVBLM_RTR::GetText(TextId::DelayMs));
    fraDispFormat->setTitle(modVBLM_RTR::GetText(TextId::DisplayData));
    optFormat[Hexadecimal]->setText(modVBLM_RTR::GetText(TextId::Hexadecimal));
    optFormat[Unsigned]->setText(modVBLM_RTR::GetText(TextId::Unsigned));
    optFormat[Signed]->setText(modVBLM_RTR::GetText(TextId::Signed));
    cmdWrite->setText(modVBLM_RTR::GetText(TextId::WriteKey));
    cmdRead->setText(modVBLM_RTR::GetText(TextId::ReadKey));
    // "not read" in the language now chosen.
    if (m_filled && !m_filled->value)
        ShowFollowed(std::nullopt);
}

void frmRw::HideForm()
{
    fDoWatch = false;
    OnlineWindow::HideForm();
}

void frmRw::Unload()
{
    m_unloading = true;
    fDoWatch = false;
    OnlineWindow::Unload();
}

void frmRw::closeEvent(QCloseEvent *event)
{
    // The watch runs inside a button handler of this window: the close box
    // only ends it, and the window goes once the loop has let go of it.
    if (m_watchRunning && !m_unloading && !gTerminating) {
        fDoWatch = false;
        m_closeRequested = true;
        event->ignore();
        return;
    }
    fDoWatch = false;
    OnlineWindow::closeEvent(event);
}

bool frmRw::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Selecting at once would be undone by the click that gave the focus.
        QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(watched);
        QTimer::singleShot(0, this, [box] {
            if (box)
                modDUtil::SelectAllTextSafe(box);
        });
    }
    return OnlineWindow::eventFilter(watched, event);
}

int32_t frmRw::ParseNumber(const QString &text, int32_t byteCount)
{
    QString number = text.trimmed();
    if (number.isEmpty())
        number = QStringLiteral("0");

    QString digits;
    bool hex = true;
    if (number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        || number.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
        digits = number.mid(2);
    else if (number.endsWith(QLatin1Char('h'), Qt::CaseInsensitive))
        digits = number.chopped(1);
    else
        hex = false;

    if (!hex) {
        const std::optional<double> whole = TypedNumber::Whole(number);
        if (!whole)
            Raise(ErrNo::TypeMismatch);
        if (*whole < -2147483648.0 || *whole > 4294967295.0)
            Raise(ErrNo::Overflow);
        return *whole < 0 ? static_cast<int32_t>(*whole)
                          : static_cast<int32_t>(static_cast<uint32_t>(*whole));
    }

    if (!std::all_of(digits.cbegin(), digits.cend(), IsHexDigit))
        Raise(ErrNo::TypeMismatch);
    const int width = std::min(2 * std::max(byteCount, 0), 8);
    if (digits.size() > 2 * std::max(byteCount, 0) || digits.size() > 8)
        Raise(ErrNo::Overflow);
    digits = digits.rightJustified(width, QLatin1Char('0'));
    // The first digit carries the sign of a value of byteCount bytes.
    const bool negative = !digits.isEmpty() && QString(digits.at(0)).toInt(nullptr, 16) >= 8;
    digits = digits.rightJustified(8, negative ? QLatin1Char('F') : QLatin1Char('0'));
    return static_cast<int32_t>(digits.toUInt(nullptr, 16));
}

QString frmRw::FormatValue(int32_t value, int32_t length, DisplayFormat format)
{
    const int bytes = std::clamp(length, 1, 4);
    const int bits = 8 * bytes;
    const uint32_t low = bytes == 4 ? uint32_t(value) : uint32_t(value) & ((uint32_t(1) << bits) - 1);
    switch (format) {
    case Hexadecimal:
        return QStringLiteral("0x") + modDUtil::HexStr(value, bytes);
    case Unsigned:
        return QString::number(low);
    case Signed:
        break;
    }
    const QString plus = QStringLiteral("+");
    if (bytes >= 4 || value < 1)
        return value < 1 ? QString::number(value) : plus + QString::number(value);
    if (value <= (int64_t(1) << (bits - 1)) - 1)
        return plus + QString::number(value);
    return QString::number(int64_t(value) - (int64_t(1) << bits));
}

bool frmRw::GetValues(Request &request, bool withValue)
{
    try {
        request.object = ObjectOf(ParseNumber(txtParObj->text(), 2));
        const int32_t subIndex = ParseNumber(txtIndex->text(), 2);
        // The telegram carries the sub-index in one byte.
        if (subIndex < 0 || subIndex > 255)
            Raise(ErrNo::Overflow);
        request.subIndex = static_cast<int16_t>(subIndex);
        const int32_t length = ParseNumber(txtLength->text(), 2);
        // A drive value has 1 to 4 bytes on the line.
        if (length < 1 || length > 4)
            Raise(ErrNo::InvalidCall);
        request.length = static_cast<int16_t>(length);
        if (withValue)
            request.value = ParseNumber(txtData->text(), length);
        return true;
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("GetValues"));
        return false;
    }
}

void frmRw::ShowValue(const Request &request, int32_t value, int16_t length)
{
    m_sent.reset();
    // An answer without data bytes gives no value: a 0 shown would be taken
    // for the drive's, and written back. The length box keeps what a read
    // or write needs.
    if (length <= 0) {
        m_filled = Filled{request.object, request.subIndex, request.length, std::nullopt};
        ShowFollowed(std::nullopt);
        return;
    }
    m_filled = Filled{request.object, request.subIndex, length, value};
    ShowFollowed(value);
    txtLength->setText(QString::number(length));
}

std::function<void(int32_t, int16_t)> frmRw::Shows(const Request &request)
{
    // Shown the moment the drive answers: a user's command given while the
    // read waited writes after that answer, and the box then follows it.
    return [self = QPointer<frmRw>(this), request](int32_t value, int16_t length) {
        if (self)
            self->ShowValue(request, value, length);
    };
}

void frmRw::ShowFollowed(std::optional<int32_t> value)
{
    m_filled->value = value;
    const QString shown = value ? FormatValue(*value, m_filled->length, m_format) : modVBLM_RTR::GetText(TextId::NotRead);
    // A poll brings the same value again and again; setting it anew would
    // undo the selection under which the user is about to type.
    if (txtData->text() != shown)
        txtData->setText(shown);
}

void frmRw::LoseSent(int16_t object, int16_t subIndex)
{
    if (!m_filled && m_sent && m_sent->object == object && m_sent->subIndex == subIndex) {
        // A copy: showing the value forgets what was sent.
        const Request sent = *m_sent;
        ShowValue(sent, 0, 0);
    }
}

void frmRw::FollowParamValue(int16_t object)
{
    const std::optional<int16_t> held = modParamSet::ReadValueOf(object);
    if (m_filled && m_filled->object == object && m_filled->subIndex == 0)
        ShowFollowed(held);
    else if (!held)
        LoseSent(object, 0);
}

void frmRw::FollowObjectValue(int16_t object, int16_t subIndex, std::optional<int32_t> value)
{
    // A parameter of the set follows what the set holds.
    if (subIndex == 0 && modParamSet::FindParam(object) != nullptr)
        return;
    if (m_filled && m_filled->object == object && m_filled->subIndex == subIndex)
        ShowFollowed(value);
    else if (!value)
        LoseSent(object, subIndex);
}

void frmRw::ProfileRestarted()
{
    if (m_filled && DriveObject::IsProfileObject(m_filled->object))
        FollowObjectValue(m_filled->object, m_filled->subIndex, std::nullopt);
}

void frmRw::cmdRead_Click()
{
    try {
        Request request;
        if (!GetValues(request, false))
            return;
        int32_t value = 0;
        int16_t length = 0;
        CommObject().ReadValue(request.object, request.subIndex, value, length, false, {}, nullptr, Shows(request));
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdRead_Click"));
    }
}

void frmRw::cmdWrite_Click()
{
    try {
        if (gCommState == 0)
            return;
        if (m_filled && !m_filled->value && txtData->text() == modVBLM_RTR::GetText(TextId::NotRead)) {
            // The window's own "not read" is no number the user typed wrongly.
            modParamSet::TellNotReadNotWritten({lblLabel[2]->text()}, windowTitle());
            txtData->setFocus();
            return;
        }
        Request request;
        if (!GetValues(request, true))
            return;
        QPointer<frmRw> self(this);
        const QString typed = txtData->text();
        // From here a loss of the value is this write's, left in doubt.
        m_sent = request;
        // A parameter's value written here is one the set holds: an
        // unanswered write is read back as the program's other writers do,
        // so that no window shows, saves or writes a value the drive may not
        // hold. An object that is no parameter has no value held: taken, it
        // is the drive's and follows what the program reads, from the moment
        // the drive took it (what the user typed meanwhile stays his).
        const bool parameter = request.subIndex == 0 && modParamSet::FindParam(request.object) != nullptr;
        const auto taken = [self, request, typed](int32_t, int16_t) {
            if (self && self->txtData->text() == typed)
                self->ShowValue(request, request.value, request.length);
        };
        const bool written = parameter
            ? WriteOrReadBack(request.object, request.subIndex, request.value, request.length, false)
            : CommObject().WriteValue(request.object, request.subIndex, request.value, request.length, false, nullptr,
                                      {}, nullptr, taken);
        if (!self)
            return;
        // Not taken: refused, never sent, or read back holding another
        // value. A write the drive may have taken and no read settled has
        // shown "not read" already; what the box still shows is the user's
        // number, which a later loss of the drive's value leaves alone.
        if (!written)
            m_sent.reset();
        if (!written || !parameter || txtData->text() != typed)
            return;
        // A parameter's is what the set holds: a write of the drive's node or
        // baud rate whose answer was lost counts as made once the program
        // talks to the drive where it now listens, yet it has a value only
        // where the drive gave one there. A description loaded during the
        // wait may hold it no more.
        const std::optional<int16_t> held =
            modParamSet::FindParam(request.object) != nullptr ? modParamSet::ReadValueOf(request.object) : std::nullopt;
        ShowValue(request, held.value_or(0), held ? request.length : 0);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdWrite_Click"));
    }
}

void frmRw::cmdDoWatch_Click()
{
    try {
        if (!gNoWatchWarn) {
            QPointer<frmRw> self(this);
            frmWatchWarn warning(MainFrame::instance() ? MainFrame::instance()->Window() : nullptr);
            PromptService::instance().ExecDialog(warning);
            if (!self || !warning.fReturn)
                return;
        }
        WatchLoop();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdDoWatch_Click"));
    }
}

void frmRw::WatchLoop()
{
    if (!gOnline) {
        Prompt::Beep();
        return;
    }
    if (m_watchRunning)
        return;
    m_watchRunning = true;
    QPointer<frmRw> self(this);
    try {
        Request request;
        if (GetValues(request, false)) {
            fDoWatch = true;
            SetWatchControls(false);
            cmdStopWatch->setFocus();
            const std::function<void(int32_t, int16_t)> shows = Shows(request);
            while (fDoWatch && !gTerminating) {
                int32_t value = 0;
                int16_t length = 0;
                const bool read = CommObject().ReadValue(request.object, request.subIndex, value, length, false, {},
                                                         nullptr, shows);
                if (!self)
                    return;
                // The failure was told; watching on would tell it again
                // after every OK, and only a Stop within the delay would end it.
                if (!read)
                    break;
                modDUtil::Wait(m_watchDelay);
                if (!self)
                    return;
            }
        } else {
            Prompt::Beep();
        }
    } catch (...) {
        if (!self)
            return;
        modDUtil::ShowError(QStringLiteral("WatchLoop"));
    }
    if (!self)
        return;
    fDoWatch = false;
    SetWatchControls(true);
    m_watchRunning = false;
    if (m_closeRequested) {
        m_closeRequested = false;
        Unload();
    }
}

void frmRw::SetWatchControls(bool enabled)
{
    fraValues->setEnabled(enabled);
    cmdDoWatch->setEnabled(enabled);
    cmdRead->setEnabled(enabled);
    cmdWrite->setEnabled(enabled);
}

void frmRw::cmdStopWatch_Click()
{
    fDoWatch = false;
}

void frmRw::optFormat_Click(int index)
{
    m_format = static_cast<DisplayFormat>(index);
    if (m_filled) {
        ShowFollowed(m_filled->value);
        return;
    }
    try {
        const int32_t length = ParseNumber(txtLength->text(), 2);
        txtData->setText(FormatValue(ParseNumber(txtData->text(), length), length, m_format));
    } catch (...) {
        // A value that does not parse stays as it is, without a message.
    }
}

void frmRw::txtLength_Change()
{
    if (TypedNumber::Leading(txtLength->text()) > 4) {
        Prompt::Beep();
        txtLength->setText(QStringLiteral("4"));
    }
}

void frmRw::txtWatchInterval_LostFocus()
{
    const std::optional<double> delay = TypedNumber::Whole(txtWatchInterval->text());
    if (delay && *delay >= -2147483648.0 && *delay <= 2147483647.0)
        m_watchDelay = static_cast<int32_t>(*delay);
}
