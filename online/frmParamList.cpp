#include "online/frmParamList.h"

#include "comm/clsRS232.h"
#include "comm/WritePasses.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/ParamListModel.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "services/globals.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/MainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QVector<PollObject> polled{};

enum Column { ColNumber = 0, ColDescription = 1, ColValue = 2 };
constexpr int RowKeyRole = Qt::UserRole;

QPushButton *commandButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// A button keeps its design width, or more where its text needs more.
void fitButton(QPushButton *button, int designTwips)
{
    button->setMinimumWidth(qMax(Twips::ToPixels(designTwips), button->sizeHint().width()));
}
}

frmParamList::frmParamList(QWidget *parent)
    : OnlineWindow(QStringLiteral("frmParamList"), 0x800, polled, {7995, 0, 5025, 4920}, parent)
{
    cboGroups = new QComboBox(this);
    cboGroups->setObjectName(QStringLiteral("cboGroups"));
    cboGroups->setMinimumWidth(Twips::ToPixels(3015));
    cboGroups->installEventFilter(this);
    cmdAll = commandButton(this, "cmdAll");

    lvwParams = new QTreeWidget(this);
    lvwParams->setObjectName(QStringLiteral("lvwParams"));
    lvwParams->setColumnCount(3);
    lvwParams->setRootIsDecorated(false);
    lvwParams->setUniformRowHeights(true);
    lvwParams->setAllColumnsShowFocus(true);
    lvwParams->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwParams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwParams->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every column is as wide as its texts, so a description is read whole
    // with its value right beside it; room the texts leave lies after the
    // values, not between description and value.
    lvwParams->header()->setStretchLastSection(false);
    lvwParams->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lvwParams->installEventFilter(this);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    cmdUpdate = commandButton(picButtons, "cmdUpdate");
    cmdDefault = commandButton(picButtons, "cmdDefault");
    cmdConfig = commandButton(picButtons, "cmdConfig");
    cmdEdit = commandButton(picButtons, "cmdEdit");

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 4, 0, 0);
    top->addWidget(cboGroups);
    top->addWidget(cmdAll);
    top->addStretch();
    auto *strip = new QHBoxLayout(picButtons);
    strip->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *button : {cmdUpdate, cmdDefault, cmdConfig, cmdEdit})
        strip->addWidget(button);
    strip->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(lvwParams, 1);
    layout->addWidget(picButtons);

    connect(cboGroups, &QComboBox::currentIndexChanged, this, [this] { cboGroups_Click(); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { cboGroups->setCurrentIndex(0); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { SetToDefault(); });
    connect(cmdConfig, &QPushButton::clicked, this, [this] { ConfigListParam(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { EditListParam(); });
    connect(lvwParams, &QTreeWidget::itemDoubleClicked, this, [this] { ConfigListParam(); });
    connect(lvwParams, &QWidget::customContextMenuRequested, this,
            [this] { modWinUtil::ShowContextMenu(*this, 2); });
    // The main window's pop-up menu of the list acts on its selected row.
    if (MainFrame *main = MainFrame::instance()) {
        const auto onItem = [this, main](const char *name, void (frmParamList::*command)()) {
            if (QAction *item = main->MenuItem(QString::fromLatin1(name)))
                connect(item, &QAction::triggered, this, [this, command] { (this->*command)(); });
        };
        onItem("mnuPPUpdate", &frmParamList::UpdateListParam);
        onItem("mnuPPEdit", &frmParamList::EditListParam);
        onItem("mnuPPConfigure", &frmParamList::ConfigListParam);
    }
}

void frmParamList::Form_Load()
{
    OnlineWindow::Form_Load();
    GrowToContents();
}

void frmParamList::ShowContents()
{
    // The rows are what the set holds now, also while an upload holds the
    // windows' refresh until its end: the rows of the list's last opening
    // may show values lost or read anew since, and an upload that ends
    // before it read a value refreshes no window.
    {
        const QScopedValueRollback<bool> forced(fForceUpdate, true);
        FillCombo();
    }
    // The list measures its room once it is laid out; nothing is painted
    // before it is widened and moved.
    Show();
    WidenToColumns();
    KeepInChildArea();
}

void frmParamList::WidenToColumns()
{
    const QHeaderView *header = lvwParams->header();
    const QAbstractItemView *view = lvwParams;
    int columns = 0;
    for (int column = ColNumber; column <= ColValue; ++column)
        columns += qMax(header->sectionSizeHint(column), view->sizeHintForColumn(column));
    const int scrollBar = lvwParams->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lvwParams);
    const int missing = columns + scrollBar + 2 * lvwParams->frameWidth() - lvwParams->width();
    if (missing <= 0)
        return;
    QWidget *frame = Frame();
    int width = frame->width() + missing;
    if (const QSize room = ChildAreaRoom(); room.isValid())
        width = qMin(width, room.width());
    frame->resize(qMax(width, frame->width()), frame->height());
}

void frmParamList::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::ParameterList));
    cmdUpdate->setText(modVBLM_RTR::GetText(TextId::UpdateAll));
    cmdDefault->setText(modVBLM_RTR::GetText(TextId::AllToDefault));
    cmdConfig->setText(modVBLM_RTR::GetText(TextId::Config));
    cmdEdit->setText(modVBLM_RTR::GetText(TextId::EditKey));
    lvwParams->setHeaderLabels(
        {modVBLM_RTR::GetText(TextId::No), modVBLM_RTR::GetText(TextId::Description), modVBLM_RTR::GetText(TextId::Value)});
    cmdAll->setText(modVBLM_RTR::GetText(TextId::ShowAllParameters));
    fitButton(cmdAll, 1755);
    fitButton(cmdUpdate, 1215);
    fitButton(cmdDefault, 1215);
    fitButton(cmdConfig, 1095);
    fitButton(cmdEdit, 1095);
    GrowToContents();
}

void frmParamList::ReapplyValues()
{
    FillCombo();
}

void frmParamList::FillCombo()
{
    if (!Visible() && !fForceUpdate)
        return;
    const int remembered = cboGroups->currentIndex();
    int index = 0;
    {
        // The list is rebuilt once, for the group finally selected.
        const QSignalBlocker blocker(cboGroups);
        cboGroups->clear();
        try {
            const QVector<ParamListModel::Group> groups =
                gParamSet ? ParamListModel::Groups(*gParamSet)
                          : QVector<ParamListModel::Group>{{modVBLM_RTR::GetText(TextId::AllParameters), ParamListModel::AllGroups}};
            for (const ParamListModel::Group &group : groups)
                cboGroups->addItem(group.text, group.data);
            if (remembered >= 0 && remembered < cboGroups->count())
                index = remembered;
        } catch (...) {
            // Groups that cannot be told leave "All Parameters" selected.
        }
        cboGroups->setCurrentIndex(index);
    }
    cboGroups_Click();
}

void frmParamList::cboGroups_Click()
{
    try {
        const QVariant data = cboGroups->currentData();
        if (!data.isValid())
            return;
        if (!gParamSet)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        const ParamListModel::Range range = ParamListModel::RangeOf(*gParamSet, data.toInt());
        m_first = range.first;
        m_last = range.last;
        FillParamList();
    } catch (...) {
        // A group that cannot be shown leaves the list as it was.
    }
}

void frmParamList::FillParamList()
{
    lvwParams->clear();
    m_rows.clear();
    if (!gParamSet)
        return;
    for (const ParamListModel::Row &row : ParamListModel::Rows(*gParamSet, {m_first, m_last})) {
        auto *item = new QTreeWidgetItem(lvwParams, {row.number, row.description, row.value});
        item->setData(ColNumber, RowKeyRole, row.key);
        m_rows.insert(row.key, item);
    }
    if (lvwParams->topLevelItemCount() > 0)
        lvwParams->setCurrentItem(lvwParams->topLevelItem(0));
}

void frmParamList::UpdateListItem(int16_t iObject)
{
    if (!Visible() && !fForceUpdate)
        return;
    if (m_rows.isEmpty() || !gParamSet)
        return;
    try {
        if (QTreeWidgetItem *item = m_rows.value(ParamListModel::RowKey(iObject)))
            item->setText(ColValue, gParamSet->FormatedParamValue(iObject));
    } catch (...) {
        // A value the list cannot show leaves the cell as it was.
    }
}

int16_t frmParamList::SelectedObject() const
{
    const QTreeWidgetItem *item = lvwParams->currentItem();
    if (item == nullptr || !item->isSelected())
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    return ParamListModel::ObjectOfRowKey(item->data(ColNumber, RowKeyRole).toString());
}

void frmParamList::EditListParam()
{
    try {
        int32_t object = SelectedObject();
        gConfigWindows.Item(QStringLiteral("frmEditParameter"))->DoConfig(object);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("EditListParam"));
    }
}

void frmParamList::ConfigListParam()
{
    try {
        modMain::Configure(SelectedObject());
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("ConfigListParam"));
    }
}

void frmParamList::UpdateListParam()
{
    try {
        const int16_t object = SelectedObject();
        if (!gRS232)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        int32_t value = 0;
        int16_t length = 0;
        gRS232->ReadValue(object, 0, value, length);
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("UpdateListParam"));
    }
}

void frmParamList::cmdUpdate_Click()
{
    try {
        modWinUtil::UpLoadAll();
    } catch (...) {
        modDUtil::ShowError(QStringLiteral("cmdUpdate_Click"));
    }
}

void frmParamList::SetToDefault()
{
    if (Prompt::MsgBox(modVBLM_RTR::GetText(TextId::SetAllParametersToTheirDefault), Mb::YesNo | Mb::Question | Mb::DefaultButton2,
                       modVBLM_RTR::GetText(TextId::ParameterList)) != Mb::Yes)
        return;
    PromptService &prompts = PromptService::instance();
    prompts.SetWaitCursor(true);
    // The rows as they are now: a change of maintenance mode while a write
    // waits may rebuild the list, and the walk goes on with the rows asked for.
    QStringList keys;
    for (int i = 0; i < lvwParams->topLevelItemCount(); ++i)
        keys.append(lvwParams->topLevelItem(i)->data(ColNumber, RowKeyRole).toString());
    const QPointer<frmParamList> self(this);
    // The defaults are written as an Apply writes: Actions > Cancel ends them
    // at once, the write on the wire included, and so does the user's
    // command (Stop, Shut Down, ...): no default asked for before it is
    // written after it.
    const WritePasses passes;
    const Caller &by = passes.By();
    const auto ended = [&passes] { return passes.Cancelled() || passes.CommandGiven(); };
    // A value nobody read may differ from the default in the drive.
    const auto due = [](const clsParamTag &param) {
        return param.IsEditParam() && !(param.fValueRead() && param.iValue() == param.iInitValue());
    };
    // A default the user's command left unwritten: its write failed, or a
    // row still due was not reached.
    bool leftByCommand = false;
    for (qsizetype row = 0; row < keys.size(); ++row) {
        bool written = true;
        try {
            const int16_t object = ParamListModel::ObjectOfRowKey(keys.at(row));
            if (!gParamSet || !gRS232)
                throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
            const std::shared_ptr<clsParamTag> param = gParamSet->colParams().item(QString::number(object));
            if (due(*param))
                written = WriteOrReadBack(object, 0, param->iInitValue(), 2, false, nullptr, by);
            if (!written && !ended()
                && Prompt::MsgBox(modVBLM_RTR::GetText(TextId::TryToContinueSettingDefaultValues),
                                  Mb::YesNoCancel | Mb::DefaultButton2)
                       != Mb::Yes) {
                prompts.SetWaitCursor(false);
                return;
            }
        } catch (...) {
            if (modDUtil::ShowError(QStringLiteral("SetToDefault")) == Mb::Cancel)
                break;
        }
        if (!self || gTerminating)
            break;
        if (ended()) {
            leftByCommand = !passes.Cancelled()
                && (!written || std::any_of(keys.begin() + row + 1, keys.end(), [&due](const QString &key) {
                        const auto *param = gParamSet ? gParamSet->colParams().find(
                                                            QString::number(ParamListModel::ObjectOfRowKey(key)))
                                                      : nullptr;
                        return param != nullptr && due(**param);
                    }));
            break;
        }
    }
    prompts.SetWaitCursor(false);
    if (leftByCommand)
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::WritingEndedAtYourCommand), Mb::OKOnly);
}

bool frmParamList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return OnlineWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == cboGroups) {
        // Typing would pick a group by its first letters; the group changes
        // only by choice from the list.
        if (key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        Prompt::Beep();
        return true;
    }
    if (watched == lvwParams) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                EditListParam();
            else
                ConfigListParam();
            return true;
        }
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            UpdateListParam();
            return true;
        }
    }
    return OnlineWindow::eventFilter(watched, event);
}
