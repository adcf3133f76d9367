#include "online/frmDispMsgs.h"

#include "shell/services/modVBLM_RTR.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

frmDispMsgs::frmDispMsgs(QWidget *parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("frmDispMsgs"));
    lvwOffMsgs = new QTreeWidget(this);
    lvwOffMsgs->setObjectName(QStringLiteral("lvwOffMsgs"));
    lvwOffMsgs->setColumnCount(2);
    lvwOffMsgs->setRootIsDecorated(false);
    lvwOffMsgs->setAlternatingRowColors(true);
    lvwOffMsgs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwOffMsgs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A long meaning wraps within its row rather than being cut off.
    lvwOffMsgs->setWordWrap(true);
    // A narrow code column; the meaning takes the rest of the width.
    lvwOffMsgs->header()->setStretchLastSection(true);
    lvwOffMsgs->setColumnWidth(0, 80);

    // The list fills the window whatever size the user gives it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lvwOffMsgs);
    resize(486, 212);
}

void frmDispMsgs::Form_Load()
{
    SetCaptions();
    // The list shows whatever was read, also the entries before an error.
    ReadDispMsgsFile();
    FillMsgList();
}

void frmDispMsgs::SetCaptions()
{
    setWindowTitle(modVBLM_RTR::GetText(358));
    lvwOffMsgs->setHeaderLabels({modVBLM_RTR::GetText(360), modVBLM_RTR::GetText(362)});
}

bool frmDispMsgs::ReadDispMsgsFile()
{
    return DispMsgsFile::ReadDispMsgsFile(DispMsgsFile::ProgramFolderFile(), m_colMsgs);
}

void frmDispMsgs::FillMsgList()
{
    lvwOffMsgs->clear();
    QList<QTreeWidgetItem *> rows;
    m_colMsgs.forEach([&rows](const clsDispMsgTag &msg) {
        rows.append(new QTreeWidgetItem(QStringList{msg.sKey(), msg.sDescr()}));
    });
    lvwOffMsgs->addTopLevelItems(rows);
}
