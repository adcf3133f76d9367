#include "display/windows/frmDispMsgs.h"

#include "services/modVBLM_RTR.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The window's inner size when it opens, in pixels.
constexpr int InnerWidth = 660;
constexpr int InnerHeight = 320;
constexpr int CodeWidth = 80;

} // namespace

frmDispMsgs::frmDispMsgs(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmDispMsgs"));
    lvwOffMsgs = new QTableWidget(0, 2, this);
    lvwOffMsgs->setObjectName(QStringLiteral("lvwOffMsgs"));
    lvwOffMsgs->verticalHeader()->hide();
    lvwOffMsgs->setShowGrid(false);
    lvwOffMsgs->setAlternatingRowColors(true);
    lvwOffMsgs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwOffMsgs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwOffMsgs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A narrow code column; the meaning takes the rest of the width and a
    // long one wraps within its row rather than being cut off.
    lvwOffMsgs->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvwOffMsgs->horizontalHeader()->setStretchLastSection(true);
    lvwOffMsgs->setColumnWidth(0, CodeWidth);
    lvwOffMsgs->setWordWrap(true);
    connect(lvwOffMsgs->horizontalHeader(), &QHeaderView::sectionResized, lvwOffMsgs,
            [this] { lvwOffMsgs->resizeRowsToContents(); });

    // The list fills the window whatever size the user gives it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvwOffMsgs);
}

void frmDispMsgs::Form_Load()
{
    SetCaptions();
    QWidget *frame = Frame();
    frame->resize(QSize(InnerWidth, InnerHeight) + frame->size() - frame->contentsRect().size());
    // The list shows whatever was read, also the entries before an error.
    ReadDispMsgsFile();
    FillMsgList();
}

void frmDispMsgs::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(TextId::DisplayMessages));
    lvwOffMsgs->setHorizontalHeaderLabels({modVBLM_RTR::GetText(TextId::Code), modVBLM_RTR::GetText(TextId::Meaning)});
}

bool frmDispMsgs::ReadDispMsgsFile()
{
    return DispMsgsFile::ReadDispMsgsFile(DispMsgsFile::ProgramFolderFile(), m_colMsgs);
}

void frmDispMsgs::FillMsgList()
{
    lvwOffMsgs->setRowCount(0);
    lvwOffMsgs->setRowCount(m_colMsgs.count());
    for (int row = 0; row < m_colMsgs.count(); ++row) {
        const clsDispMsgTag &msg = m_colMsgs.at(row);
        lvwOffMsgs->setItem(row, 0, new QTableWidgetItem(msg.sKey()));
        lvwOffMsgs->setItem(row, 1, new QTableWidgetItem(msg.sDescr()));
    }
    lvwOffMsgs->resizeRowsToContents();
}
