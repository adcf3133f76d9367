/*
 * Connects a window's graph picture and value boxes to its GraphEditor and carries out what the
 * editor asks of the window. The picture's mouse signals reach the editor in its button values and
 * user coordinates, and its focus and key events pass through eventFilter. Each box gets a commit
 * action, run when the box loses the focus or before a spin button acts. AttachGraph must run
 * before any picture or box event arrives, since the handlers use m_editor without a check.
 */
#include "ctrlcfg/GraphWindow.h"

#include "ctrlcfg/GraphEditor.h"
#include "params/GraphPicture.h"
#include "params/modWinUtil.h"
#include "params/ParamControls.h"
#include "platform/SpinButton.h"
#include "services/modDUtil.h"
#include "services/PromptService.h"
#include "services/WindowHelpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

GraphWindow::GraphWindow(QWidget *parent) : ConfigWindow(parent) {}

void GraphWindow::AttachGraph(GraphPicture *pic, GraphEditor *editor, std::function<void()> redraw)
{
    m_pic = pic;
    m_editor = editor;
    pic->setFocusPolicy(Qt::StrongFocus);
    // The pointer shows a handle under it also while no button is held.
    pic->setMouseTracking(true);
    // Lets eventFilter see the picture's focus changes and key presses.
    pic->installEventFilter(this);
    connect(pic, &GraphPicture::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, float x, float y) {
                m_editor->MouseDown(GraphEditor::ButtonOf(button), x, y);
            });
    connect(pic, &GraphPicture::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, float x, float y) {
        // InScale tells the editor whether the pointer is inside the scale area; outside it, the
        // editor leaves a drag waiting.
        m_editor->MouseMove(x, y, modWinUtil::InScale(x, y, *m_pic));
    });
    connect(pic, &GraphPicture::MouseUp, this, [this] { m_editor->MouseUp(); });
    connect(pic, &GraphPicture::Resized, this, std::move(redraw));
}

void GraphWindow::AttachBox(QLineEdit *box, std::function<void()> commit)
{
    box->installEventFilter(this);
    // CommitEdits runs the commits in the order the boxes were attached.
    m_boxes.append({box, std::move(commit)});
}

void GraphWindow::AttachQuantityBox(QLineEdit *box, int q)
{
    // A text that is no number reaches the editor as nullopt, and the editor shows the quantity
    // again.
    AttachBox(box, [this, box, q] { m_editor->TextEntered(q, ReadReal(box)); });
}

void GraphWindow::AttachSpin(SpinButton *spin, std::function<void()> down, std::function<void()> up)
{
    connect(spin, &SpinButton::DownClick, this, [this, down = std::move(down)] {
        // Commits a value typed in a box before the step, so the step starts from that value
        // rather than the old one.
        CommitEdits();
        down();
    });
    connect(spin, &SpinButton::UpClick, this, [this, up = std::move(up)] {
        CommitEdits();
        up();
    });
}

void GraphWindow::CommitEdits()
{
    for (const Box &entry : m_boxes) {
        // QLineEdit::setText clears the modified flag, so only text the user changed since it was
        // last shown is committed; disabled boxes are skipped.
        if (entry.box->isModified() && entry.box->isEnabled())
            entry.commit();
    }
}

void GraphWindow::ShowPointer(int shape)
{
    // Before AttachGraph there is no picture to set a cursor on.
    if (m_pic == nullptr)
        return;
    switch (shape) {
    case GraphEditor::PointerUpDown: m_pic->setCursor(Qt::SizeVerCursor); break;
    case GraphEditor::PointerLeftRight: m_pic->setCursor(Qt::SizeHorCursor); break;
    case GraphEditor::PointerArrow: m_pic->setCursor(Qt::ArrowCursor); break;
    // PointerDefault, and any shape not listed, unsets the cursor, so the picture shows its
    // parent's cursor.
    default: m_pic->unsetCursor(); break;
    }
}

void GraphWindow::ShowText(QLineEdit *box, const QString &text)
{
    box->setText(text);
    // repaint draws at once instead of queuing an update, and only a visible box needs it.
    if (box->isVisible())
        box->repaint();
}

void GraphWindow::ShowValue(QLineEdit *box, float value)
{
    modParamSet::SetRealInputText(box, value);
    if (box->isVisible())
        box->repaint();
}

std::optional<float> GraphWindow::ReadReal(const QLineEdit *box)
{
    try {
        // Any exception from the conversion counts as a text that is no number.
        return modWinUtil::TextToSingle(box->text());
    } catch (...) {
        return std::nullopt;
    }
}

QString GraphWindow::GeneralNumber(double value)
{
    QLocale locale;
    // Up to seven significant digits in the locale's decimal sign without grouping, so 1234.5
    // shows as "1234.5" and 12345678 as "1.234568e+07".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7);
}

QLineEdit *GraphWindow::NewValueBox(QWidget *parent, const QString &name, const QString &sample)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Wide enough for the sample text plus 12 pixels of margin.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(sample) + 12);
    return edit;
}

bool GraphWindow::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (m_pic != nullptr && watched == m_pic) {
            switch (event->type()) {
            case QEvent::FocusIn:
                m_editor->SetKeyPreview(true);
                break;
            case QEvent::FocusOut:
                m_editor->SetKeyPreview(false);
                break;
            case QEvent::KeyPress:
                // A key the editor uses is consumed; keys mapped to 0 go on to the picture.
                if (const int code = GraphEditor::KeyCodeOf(static_cast<QKeyEvent *>(event)->key())) {
                    m_editor->KeyAction(code);
                    return true;
                }
                break;
            default:
                break;
            }
            // Picture events end here and are never matched against the boxes.
            return ConfigWindow::eventFilter(watched, event);
        }
        for (const Box &entry : m_boxes) {
            if (watched != entry.box)
                continue;
            // Only the first entry for the box acts.
            if (event->type() == QEvent::FocusIn) {
                // After the click that gave the focus, or the click would
                // undo the selection.
                QTimer::singleShot(0, entry.box, [box = entry.box] { modDUtil::SelectAllTextSafe(box); });
            } else if (event->type() == QEvent::FocusOut
                       && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
                // A pop-up menu of the box leaves the user still editing.
                entry.commit();
            }
            break;
        }
    } catch (...) {
        // The error is shown, and the event still goes on to the base filter.
        modDUtil::ShowError(QStringLiteral("eventFilter"));
    }
    return ConfigWindow::eventFilter(watched, event);
}
