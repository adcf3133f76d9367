#pragma once

#include "display/DispMsgsFile.h"
#include "services/windows/ChildWindow.h"

class QTableWidget;

// The list of the drive's display codes and their meanings, read from
// "DispMsgs.txt" in the program folder each time the window loads. It talks
// to no drive; closing it unloads it, so the next opening reads the file
// again.
class frmDispMsgs : public ChildWindow {
    Q_OBJECT
public:
    explicit frmDispMsgs(QWidget *parent = nullptr);

    // Reads the program folder's file into the window's messages; true when
    // the whole file was read. The list shows them after FillMsgList.
    bool ReadDispMsgsFile();

    const DispMsgsFile::DispMsgs &Messages() const { return m_colMsgs; }

    QTableWidget *lvwOffMsgs;

protected:
    void Form_Load() override;
    void SetCaptions() override;

private:
    void FillMsgList();

    DispMsgsFile::DispMsgs m_colMsgs;
};
