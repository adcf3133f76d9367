#include "remote/windows/RemoteScreen.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "comm/modMain.h"
#include "comm/UserCommandWatch.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ParamControls.h"
#include "params/windows/modWinUtil.h"
#include "platform/RuntimeError.h"
#include "remote/RemoteNumbers.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>


namespace {

// The screen whose start sequence is under way; only compared, since the
// screen may go while its start waits.
const RemoteScreen *startScreen = nullptr;

constexpr int FieldWidth = 90;

// Enter and Return press a focused command button as Space does: a user who
// moved the focus to Stop expects either key to stop the drive. (Outside a
// dialog a push button takes only Space.)
class PressOnEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button == nullptr || (key != Qt::Key_Return && key != Qt::Key_Enter) || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLabel *Label(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

RemoteScreen::RemoteScreen(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                           const WindowPlacementKeys &placement, const Screen &screen,
                           const QVector<SettingField> &settings, QWidget *parent)
    : OnlineWindow(name, mask, polled, placement, parent), m_screen(screen), m_settings(settings)
{
    fraInfo = new QGroupBox(this);
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    Image1 = Label(fraInfo, QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop);
    lblInfo = Label(fraInfo, QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setMinimumWidth(300);
    auto *info = new QHBoxLayout(fraInfo);
    info->addWidget(Image1);
    info->addWidget(lblInfo, 1);

    cmdShutDown = Button(this, "cmdShutDown");
    cmdStop = Button(this, "cmdStop");
    cmdQuitTrip = Button(this, "cmdQuitTrip");
    cmdSetMode = Button(this, "cmdSetMode");
    auto *pressOnEnter = new PressOnEnter(this);
    for (QPushButton *command : {cmdShutDown, cmdStop, cmdQuitTrip, cmdSetMode})
        command->installEventFilter(pressOnEnter);

    fraSettings = new QGroupBox(this);
    fraSettings->setObjectName(QStringLiteral("fraSettings"));
    auto *grid = new QGridLayout;
    for (int i = 0; i < m_settings.size(); ++i) {
        const SettingField &field = m_settings.at(i);
        auto *box = new QLineEdit(fraSettings);
        box->setObjectName(QLatin1String(field.name));
        box->setFixedWidth(FieldWidth);
        box->setAlignment(Qt::AlignRight);
        // What Set Values does not write takes no typing that would be lost.
        box->setReadOnly(!field.written);
        QLabel *label = Label(fraSettings, QStringLiteral("lblSetting%1").arg(i));
        QLabel *unit = Label(fraSettings, QStringLiteral("lblSettingUnit%1").arg(i));
        if (field.unit != nullptr)
            unit->setText(QString::fromUtf8(field.unit));
        const int row = field.row < 0 ? i : field.row;
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
        txtSetting << box;
        lblSetting << label;
        lblSettingUnit << unit;
    }
    grid->setColumnStretch(0, 1);
    cmdReadValues = Button(fraSettings, "cmdReadValues");
    cmdWriteValues = Button(fraSettings, "cmdWriteValues");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReadValues);
    buttons->addWidget(cmdWriteValues);
    auto *settingsColumn = new QVBoxLayout(fraSettings);
    settingsColumn->addLayout(grid);
    settingsColumn->addStretch(1);
    settingsColumn->addLayout(buttons);

    connect(cmdShutDown, &QPushButton::clicked, this, &RemoteScreen::cmdShutDown_Click);
    connect(cmdStop, &QPushButton::clicked, this, &RemoteScreen::cmdStop_Click);
    connect(cmdQuitTrip, &QPushButton::clicked, this, &RemoteScreen::cmdQuitTrip_Click);
    connect(cmdSetMode, &QPushButton::clicked, this, &RemoteScreen::cmdSetMode_Click);
    connect(cmdReadValues, &QPushButton::clicked, this, &RemoteScreen::cmdReadValues_Click);
    connect(cmdWriteValues, &QPushButton::clicked, this, &RemoteScreen::cmdWriteValues_Click);
}

void RemoteScreen::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(m_screen.captionId));
    fraInfo->setTitle(modVBLM_RTR::GetText(TextId::RemoteControlScreen));
    lblInfo->setText(modVBLM_RTR::GetText(TextId::AttentionMostValuesInThisScreen));
    cmdShutDown->setText(modVBLM_RTR::GetText(TextId::ShutDown));
    cmdStop->setText(modVBLM_RTR::GetText(TextId::Stop));
    cmdQuitTrip->setText(modVBLM_RTR::GetText(TextId::QuitError));
    cmdSetMode->setText(modVBLM_RTR::GetText(m_screen.setModeId));
    cmdReadValues->setText(modVBLM_RTR::GetText(TextId::GetValues));
    cmdWriteValues->setText(modVBLM_RTR::GetText(TextId::SetValues));
    fraSettings->setTitle(modVBLM_RTR::GetText(m_screen.settingsId));
    for (int i = 0; i < m_settings.size(); ++i) {
        const SettingField &field = m_settings.at(i);
        lblSetting[i]->setText(modVBLM_RTR::GetText(field.labelId));
        if (field.unitId != 0)
            lblSettingUnit[i]->setText(modVBLM_RTR::GetText(field.unitId));
        if (field.toolTipId != 0)
            txtSetting[i]->setToolTip(modVBLM_RTR::GetText(field.toolTipId));
    }
    if (fraSDOs != nullptr)
        fraSDOs->setTitle(modVBLM_RTR::GetText(TextId::SDOs));
    if (optHexDec[0] != nullptr) {
        optHexDec[0]->setText(modVBLM_RTR::GetText(TextId::Hexadecimal));
        optHexDec[1]->setText(modVBLM_RTR::GetText(TextId::Decimal));
    }
}

void RemoteScreen::Form_Load()
{
    OnlineWindow::Form_Load();
    if (optHexDec[1] != nullptr)
        optHexDec[1]->setChecked(true);
    // The screen never gets smaller than its controls need.
    if (layout() != nullptr)
        layout()->setSizeConstraint(QLayout::SetMinimumSize);
    RelayoutFrames();
    FitToContents();
}

void RemoteScreen::ShowContents()
{
    // Texts of another language may need more room than the screen has.
    RelayoutFrames();
    Frame()->resize(Frame()->size().expandedTo(Frame()->sizeHint()));
    Show();
    ShowLiveValuesNotRead();
    ReadFromDrive();
}

void RemoteScreen::ShowLiveValuesNotRead()
{
    for (QLabel *label : std::as_const(m_live))
        ShowLive(label, std::nullopt, 0);
}

void RemoteScreen::RelayoutFrames()
{
    // The frames keep the sizes of the texts they had when they were last
    // laid out; a hidden screen does not notice new ones.
    for (QLayout *frameLayout : findChildren<QLayout *>())
        frameLayout->invalidate();
    if (layout() != nullptr)
        layout()->activate();
}

void RemoteScreen::ReadFromDrive()
{
    const QPointer<RemoteScreen> self(this);
    ReadSettings(true);
    if (self && m_target != nullptr)
        ReadTargetField(true);
}

// The boxes the user types into, as against the program's own writes (a
// value filled, a base switched), while the watch lasts.
class RemoteScreen::TypingWatch : public QObject {
public:
    explicit TypingWatch(const QVector<QLineEdit *> &boxes)
    {
        for (QLineEdit *box : boxes)
            connect(box, &QLineEdit::textEdited, this, [this, box] { m_typed.insert(box); });
    }
    bool TypedInto(const QLineEdit *box) const { return m_typed.contains(box); }

private:
    QSet<const QLineEdit *> m_typed;
};

void RemoteScreen::ReadIntoField(int16_t object, int16_t subIndex, QLineEdit *box, bool keepTyped,
                                 const TypingWatch &typing,
                                 const std::function<QString(int32_t value, int16_t length)> &text)
{
    const QPointer<QLineEdit> field(box);
    int32_t value = 0;
    int16_t length = 0;
    // The read routes its value also into a field left as the user typed it:
    // the program learns it, and a field whose value the drive did not give
    // shows "not read" as everywhere.
    const bool read = CommObject().ReadValue(object, subIndex, value, length);
    // Events ran while the read waited: the field may be gone, or the user
    // may have typed into it, which is newer than the value read.
    if (field.isNull() || (modParamSet::Chosen(field) && (keepTyped || typing.TypedInto(field))))
        return;
    // A 0 shown for an answer without data bytes would be taken for the
    // drive's value, and written back. The text is made now, in the base
    // chosen now.
    modParamSet::ShowFilled(field, !read         ? modVBLM_RTR::GetText(TextId::ErrorMark)
                                   : length == 0 ? modVBLM_RTR::GetText(TextId::NotRead)
                                                 : text(value, length));
}

QGroupBox *RemoteScreen::CommandFrame(const QList<QPushButton *> &startButtons)
{
    if (fraSDOs == nullptr) {
        fraSDOs = new QGroupBox(this);
        fraSDOs->setObjectName(QStringLiteral("fraSDOs"));
        auto *column = new QVBoxLayout(fraSDOs);
        QList<QPushButton *> buttons{cmdShutDown, cmdStop};
        buttons << startButtons << cmdQuitTrip << cmdSetMode;
        for (QPushButton *button : buttons) {
            button->setParent(fraSDOs);
            column->addWidget(button);
        }
        column->addStretch(1);
    }
    return fraSDOs;
}

QGroupBox *RemoteScreen::ValuesFrame(const QVector<ValueRow> &rows, QPushButton *read, QPushButton *write)
{
    fraRelAbs = new QGroupBox(this);
    fraRelAbs->setObjectName(QStringLiteral("fraRelAbs"));
    auto *grid = new QGridLayout;
    for (int i = 0; i < rows.size(); ++i) {
        rows.at(i).caption->setParent(fraRelAbs);
        rows.at(i).field->setParent(fraRelAbs);
        grid->addWidget(rows.at(i).caption, i, 0);
        grid->addWidget(rows.at(i).field, i, 1);
    }
    const int targetRow = int(rows.size()) - 1;
    read->setParent(fraRelAbs);
    write->setParent(fraRelAbs);
    grid->addWidget(read, targetRow, 2);
    grid->addWidget(write, targetRow, 3);
    connect(read, &QPushButton::clicked, this, &RemoteScreen::ReadTarget);
    connect(write, &QPushButton::clicked, this, &RemoteScreen::WriteTarget);
    grid->setColumnStretch(0, 1);
    auto *options = new QHBoxLayout;
    for (QRadioButton *option : optHexDec) {
        option->setParent(fraRelAbs);
        options->addWidget(option);
    }
    options->addStretch(1);
    auto *column = new QVBoxLayout(fraRelAbs);
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(options);
    return fraRelAbs;
}

void RemoteScreen::LayOutWithValues(const QList<QPushButton *> &startButtons)
{
    auto *columns = new QHBoxLayout;
    columns->addWidget(CommandFrame(startButtons));
    columns->addWidget(fraRelAbs, 1);
    columns->addWidget(SettingsFrame());
    auto *window = new QVBoxLayout(this);
    window->addWidget(InfoFrame());
    window->addLayout(columns, 1);
}

void RemoteScreen::UseHexDec(const QVector<ConvertedField> &fields)
{
    m_converted = fields;
    m_hexDec = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optHexDec[i] = new QRadioButton(this);
        optHexDec[i]->setObjectName(QStringLiteral("optHexDec%1").arg(i));
        m_hexDec->addButton(optHexDec[i], i);
    }
    connect(m_hexDec, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            optHexDec_Click(id);
    });
}

void RemoteScreen::SetTarget(QLineEdit *field, QLabel *label, int16_t object, int16_t length)
{
    m_target = field;
    m_targetLabel = label;
    m_targetObject = object;
    m_targetLength = length;
}

QLabel *RemoteScreen::LiveLabel(const QString &name)
{
    QLabel *label = Label(this, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(FieldWidth);
    m_live << label;
    return label;
}

QLineEdit *RemoteScreen::TargetBox(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(FieldWidth);
    return box;
}

QLabel *RemoteScreen::Caption(const char *name)
{
    return Label(this, QLatin1String(name));
}

QPushButton *RemoteScreen::CommandButton(const char *name)
{
    return Button(this, name);
}

void RemoteScreen::ShowLive(QLabel *label, std::optional<int32_t> value, int16_t length)
{
    if (!Visible())
        return;
    try {
        modParamSet::ShowValueText(label, value ? std::optional(RemoteNumbers::ReadBackText(*value, length, !fDecimal))
                                                : std::nullopt);
    } catch (...) {
        Prompt::Beep();
    }
}

void RemoteScreen::optHexDec_Click(int index)
{
    const bool decimal = index != 0;
    // Only a change of base converts: the texts are in the old one.
    if (decimal == fDecimal)
        return;
    fDecimal = decimal;
    if (gStarting)
        return;
    for (const ConvertedField &converted : m_converted) {
        const QString text = modWinUtil::ControlText(converted.field);
        const std::optional<QString> other = fDecimal ? RemoteNumbers::HexToDecimalText(text, converted.length)
                                                       : RemoteNumbers::DecimalToHexText(text, converted.length);
        if (!other)
            continue;
        // A value the screen filled stays the drive's in the other base.
        auto *box = qobject_cast<QLineEdit *>(converted.field);
        if (box != nullptr && !modParamSet::Chosen(box)) {
            modParamSet::ShowFilled(box, *other);
            continue;
        }
        // A value the screen's write sent is the same value in the other
        // base: lost afterwards, it is that write's still, and shows "not
        // read".
        const bool sent = box != nullptr && !modParamSet::KeepsUsersValue(box, false);
        modWinUtil::SetControlText(converted.field, *other);
        if (sent)
            modParamSet::Sent(box);
    }
}

void RemoteScreen::cmdShutDown_Click()
{
    modCANobjects::UserCommand(modCANobjects::Command::ShutDown,
                               [](const Caller &by) { modCANobjects::CmdShutdown(by); });
}

void RemoteScreen::cmdStop_Click()
{
    modCANobjects::UserCommand(modCANobjects::Command::Stop, [](const Caller &by) { modCANobjects::CmdSwitchOn(by); });
}

void RemoteScreen::cmdQuitTrip_Click()
{
    modCANobjects::UserCommand(modCANobjects::Command::QuitError, [](const Caller &by) { modMain::QuitError(by); });
}

void RemoteScreen::cmdSetMode_Click()
{
    const int16_t mode = m_screen.modeOfOp;
    modCANobjects::UserCommand(modCANobjects::Command::SetMode,
                               [mode](const Caller &by) { modCANobjects::SetModeOfOp(mode, false, nullptr, by); });
}

void RemoteScreen::cmdReadValues_Click()
{
    ReadSettings(false);
}

void RemoteScreen::ReadSettings(bool keepTyped)
{
    const QPointer<RemoteScreen> self(this);
    // Get Values replaces what the fields show when it is pressed, not what
    // the user types while it reads.
    const TypingWatch typing(txtSetting);
    try {
        for (int i = 0; self && i < m_settings.size(); ++i) {
            const SettingField &field = m_settings.at(i);
            ReadIntoField(field.object, field.subIndex, txtSetting.at(i), keepTyped, typing,
                          [](int32_t value, int16_t) { return QString::number(value); });
        }
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ReadValues"));
    }
}

void RemoteScreen::cmdWriteValues_Click()
{
    const QPointer<RemoteScreen> self(this);
    QPointer<QLineEdit> badField;
    QStringList notRead;
    // A user's command (Stop, Shut Down, ...) given while a field's write
    // waits ends Set Values there: no field asked for before it is written
    // after it.
    const UserCommandWatch commands;
    bool endedByCommand = false;
    try {
        for (int i = 0; self && i < m_settings.size(); ++i) {
            const SettingField &field = m_settings.at(i);
            if (!field.written)
                continue;
            if (commands.CommandGiven()) {
                endedByCommand = true;
                break;
            }
            // A field that shows no value of the drive's writes nothing, as
            // in every Apply; the rest are written, and the user told.
            if (modParamSet::LeftWithoutValue(txtSetting.at(i))) {
                notRead << FieldName(lblSetting.at(i));
                continue;
            }
            const std::optional<int32_t> value = RemoteNumbers::NumberText(txtSetting.at(i)->text());
            if (!value) {
                badField = txtSetting.at(i);
                throw RuntimeError(ErrNo::TypeMismatch, platformErrorText(ErrNo::TypeMismatch));
            }
            QLineEdit *box = txtSetting.at(i);
            const QString shown = box->text();
            // From here a loss of the value is this write's, left in doubt.
            modParamSet::Sent(box);
            // A parameter's write the drive may have taken without a word is
            // read back, as every writer of the set's values does.
            const bool parameter = IsParameterField(field);
            const bool taken = parameter ? WriteOrReadBack(field.object, 0, *value, field.length, false)
                                         : CommObject().WriteValue(field.object, field.subIndex, *value, field.length);
            if (!self)
                break;
            if (!taken) {
                // Refused or never sent, what the field shows is the user's
                // and unsent: a value lost afterwards by no write of the
                // screen's leaves it, and the next Set Values writes it. One
                // left in doubt shows "not read" already.
                modParamSet::NotTaken(box);
            } else if (box->text() == shown) {
                // Taken, it is the drive's value again: a setting in the
                // drive's reading; a parameter not as typed ("120.6",
                // "&H79") but as the program holds the value the drive took.
                if (parameter)
                    ShowParamValue(box, field.object);
                else
                    modParamSet::ShowFilled(box, RemoteNumbers::SettingText(*value, field.length));
            }
        }
    } catch (...) {
        // The fields passed by came before the one Set Values stopped at.
        if (self && !notRead.isEmpty())
            modParamSet::TellNotReadNotWritten(notRead, modVBLM_RTR::GetText(TextId::ReadingNumber));
        modDUtil::ShowError(QLatin1String(m_screen.writeValuesName), QStringLiteral("Check Values!"));
        if (badField)
            badField->setFocus();
        return;
    }
    if (self && !notRead.isEmpty())
        modParamSet::TellNotReadNotWritten(notRead, modVBLM_RTR::GetText(TextId::ReadingNumber));
    if (endedByCommand)
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WritingEndedAtYourCommand), Mb::OKOnly);
}

QString RemoteScreen::FieldName(const QLabel *label)
{
    return label != nullptr ? label->text().trimmed() : QString();
}

bool RemoteScreen::IsParameterField(const SettingField &field)
{
    return field.subIndex == 0 && modParamSet::FindParam(field.object) != nullptr;
}

void RemoteScreen::FollowParamValue(int16_t object)
{
    for (int i = 0; i < m_settings.size(); ++i) {
        if (m_settings.at(i).object != object || !IsParameterField(m_settings.at(i)))
            continue;
        QLineEdit *box = txtSetting.at(i);
        if (!modParamSet::KeepsUsersValue(box, modParamSet::ReadValueOf(object).has_value()))
            ShowParamValue(box, object);
    }
}

void RemoteScreen::ShowParamValue(QLineEdit *box, int16_t object)
{
    const std::optional<int16_t> held = modParamSet::ReadValueOf(object);
    modParamSet::ShowFilled(box, held ? QString::number(*held) : modVBLM_RTR::GetText(TextId::NotRead));
}

void RemoteScreen::FollowObjectValue(int16_t object, int16_t subIndex, std::optional<int32_t> value)
{
    const auto follow = [](QLineEdit *box, const std::optional<QString> &text) {
        if (!modParamSet::KeepsUsersValue(box, text.has_value()))
            modParamSet::ShowFilled(box, text.value_or(modVBLM_RTR::GetText(TextId::NotRead)));
    };
    for (int i = 0; i < m_settings.size(); ++i) {
        const SettingField &field = m_settings.at(i);
        if (field.object == object && field.subIndex == subIndex && !IsParameterField(field))
            follow(txtSetting.at(i), value ? std::optional(RemoteNumbers::SettingText(*value, field.length)) : std::nullopt);
    }
    if (m_target != nullptr && object == m_targetObject && subIndex == 0) {
        follow(m_target, value ? std::optional(RemoteNumbers::ReadBackText(*value, m_targetLength, !fDecimal))
                               : std::nullopt);
    }
}

void RemoteScreen::ProfileRestarted()
{
    for (const SettingField &field : m_settings) {
        if (DriveObject::IsProfileObject(field.object))
            FollowObjectValue(field.object, field.subIndex, std::nullopt);
    }
    if (m_target != nullptr && DriveObject::IsProfileObject(m_targetObject))
        FollowObjectValue(m_targetObject, 0, std::nullopt);
}

void RemoteScreen::ReadTarget()
{
    ReadTargetField(false);
}

void RemoteScreen::ReadTargetField(bool keepTyped)
{
    if (m_target == nullptr)
        return;
    const TypingWatch typing({m_target});
    try {
        ReadIntoField(m_targetObject, 0, m_target, keepTyped, typing, [this](int32_t value, int16_t length) {
            return RemoteNumbers::ReadBackText(value, length, !fDecimal);
        });
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ReadTarget"));
    }
}

void RemoteScreen::WriteTarget()
{
    if (m_target == nullptr)
        return;
    if (modParamSet::LeftWithoutValue(m_target)) {
        // The window's own "not read" is no number the user typed wrongly.
        modParamSet::TellNotReadNotWritten({FieldName(m_targetLabel)}, modVBLM_RTR::GetText(TextId::ReadingNumber));
        m_target->setFocus();
        return;
    }
    const QString typed = m_target->text();
    const std::optional<int32_t> value = RemoteNumbers::NumberText(fDecimal ? typed : QStringLiteral("&H") + typed);
    if (!value) {
        // Nothing is sent; the user learns why, as with every typed number.
        modDUtil::ShowWarning(modVBLM_RTR::GetText(TextId::Format) + typed + modVBLM_RTR::GetText(TextId::Of)
                                  + (m_targetLabel != nullptr ? m_targetLabel->text() : QString())
                                  + modVBLM_RTR::GetText(TextId::IsWrong),
                              modVBLM_RTR::GetText(TextId::ReadingNumber));
        m_target->setFocus();
        return;
    }
    const QPointer<RemoteScreen> self(this);
    // From here a loss of the value is this write's, left in doubt.
    modParamSet::Sent(m_target);
    try {
        // Taken, it is the drive's value again and follows what the program
        // reads, unless the user typed anew while the write waited; a base
        // switched meanwhile shows the value taken in the other base.
        const bool written = CommObject().WriteValue(m_targetObject, 0, *value, m_targetLength);
        if (!self)
            return;
        if (!written) {
            // Refused or never sent: what the target shows stays the user's
            // through a value lost afterwards; one left in doubt shows "not
            // read" already.
            modParamSet::NotTaken(m_target);
            return;
        }
        const QString taken = RemoteNumbers::ReadBackText(*value, m_targetLength, !fDecimal);
        if (m_target->text() == typed || m_target->text() == taken)
            modParamSet::ShowFilled(m_target, taken);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("WriteTarget"));
    }
}

void RemoteScreen::RunStart(const std::function<void(StartSequence &)> &sequence)
{
    if (startScreen != nullptr)
        return;
    startScreen = this;
    try {
        StartSequence start;
        const QPointer<RemoteScreen> self(this);
        if (modCANobjects::CheckOpMode(m_screen.modeOfOp, start) && self && !start.Cancelled())
            sequence(start);
    } catch (...) {
        startScreen = nullptr;
        throw;
    }
    startScreen = nullptr;
}

void RemoteScreen::CancelOwnStart(bool stopStartedDrive) const
{
    // Nobody could stop a start whose screen is gone.
    if (startScreen == this)
        modCANobjects::CancelStarts(stopStartedDrive);
}

void RemoteScreen::HideForm()
{
    CancelOwnStart(true);
    OnlineWindow::HideForm();
}

void RemoteScreen::Unload()
{
    CancelOwnStart(true);
    OnlineWindow::Unload();
}

RemoteScreen::~RemoteScreen()
{
    // Destroyed without being unloaded only at the program's end, when
    // nothing more goes to the drive.
    CancelOwnStart(false);
}

void RemoteScreen::StartButton(const char *procedure, const std::function<void(StartSequence &)> &sequence)
{
    try {
        RunStart(sequence);
    } catch (...) {
        modDUtil::ShowError(QLatin1String(procedure));
    }
}

bool RemoteScreen::StartUnderWay()
{
    return startScreen != nullptr;
}
