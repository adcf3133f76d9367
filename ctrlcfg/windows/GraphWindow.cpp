/*
 * Ties a graph window's picture, value boxes and spin buttons to its GraphEditor, and keeps the
 * editor's quantities in step with the parameter set and with the window's writes. Each box goes
 * into m_boxes with its commit rule. eventFilter runs that rule when the box loses the focus, and
 * CommitEdits runs it for every changed box before a spin step or an apply gathers its list.
 * FollowParamValue, Sending and TakeApplied pass each parameter's read, send and answer on to the
 * quantities made of it. AttachGraph must run before BindQuantitiesToBoxes and before any quantity
 * box commits, since those use m_editor without a check.
 */
#include "ctrlcfg/windows/GraphWindow.h"

#include "comm/TypedNumber.h"
#include "ctrlcfg/GraphEditor.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/ConfigActions.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modMain.h"
#include "params/windows/modWinUtil.h"
#include "params/windows/ParamControls.h"
#include "platform/windows/SpinButton.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/OkCancelButtons.h"
#include "services/windows/WindowHelpers.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

GraphWindow::GraphWindow(QWidget *parent) : ConfigWindow(parent) {}

void GraphWindow::FollowParamValue(int16_t iObjIdx)
{
    // The base class follows first; then every combo box whose tag is this object index as text
    // (index 12 matches a list tagged "12") follows it too.
    ConfigWindow::FollowParamValue(iObjIdx);
    const QString key = QString::number(iObjIdx);
    for (QComboBox *list : findChildren<QComboBox *>()) {
        if (modParamSet::ControlTag(list) == key)
            modParamSet::FollowParamValue(list);
    }
    if (m_editor == nullptr)
        return;
    // A quantity made of this parameter turns unknown on a loss, and takes the value ValueFromSet
    // builds once the editor finds all its parameters read.
    for (int q : m_editor->QuantitiesMadeOf(iObjIdx)) {
        // A number being typed, not taken yet, is the user's too.
        if (QuantityBox(q)->isModified())
            continue;
        if (!m_editor->ParamsRead(q))
            m_editor->Lose(q);
        else
            m_editor->Take(q, ValueFromSet(q));
    }
}

void GraphWindow::Sending(const ApplyList &writes)
{
    // Each entry marks every quantity made of its parameter, so a quantity made of two written
    // parameters is marked Sent twice, once per entry.
    if (m_editor != nullptr) {
        for (const clsApplyObj &entry : writes) {
            for (int q : m_editor->QuantitiesMadeOf(entry.iObjIdx))
                m_editor->Sent(q);
        }
    }
    ConfigWindow::Sending(writes);
}

void GraphWindow::TakeApplied(const ApplyList &writes)
{
    if (m_editor != nullptr) {
        for (const clsApplyObj &entry : writes) {
            // Each quantity of each entry: a refused entry whose parameters are still read turns
            // it back to unsent; otherwise it counts as taken only when ConfigActions::Taken
            // finds, in this same list, the writes of all the parameters it is made of.
            for (int q : m_editor->QuantitiesMadeOf(entry.iObjIdx)) {
                // Not taken, and the program holds the drive's value still:
                // refused or never sent, not left in doubt (a loss the user's
                // typing kept from the quantity shows when the box is left).
                if (!entry.fApplied && m_editor->ParamsRead(q))
                    m_editor->NotTaken(q);
                else if (ConfigActions::Taken(writes, m_editor->MadeOf(q)))
                    m_editor->Taken(q);
            }
        }
    }
    ConfigWindow::TakeApplied(writes);
}

void GraphWindow::Form_Load()
{
    // The captions come first, because the fitted size is measured from their text, and the
    // centring uses that size.
    SetCaptions();
    FitToContents();
    modWinUtil::CenterForm(this);
}

GraphPicture *GraphWindow::NewGraph(const QSize &minimum)
{
    auto *pic = new GraphPicture(this);
    pic->setObjectName(QStringLiteral("pic1"));
    pic->setMinimumSize(minimum);
    pic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pic->setFillStyle(GraphPicture::FillSolid);
    return pic;
}

void GraphWindow::LayOutWindow(GraphPicture *pic, QVBoxLayout *side, QPushButton *ok, QPushButton *cancel,
                               QPushButton *apply)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    // The stretch pushes the buttons to the foot of the column, below whatever the window already
    // put into side.
    side->addStretch();
    side->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    // Stretch 1 for the picture and none for the side column: any extra width all goes to the
    // graph.
    layout->addWidget(pic, 1);
    layout->addLayout(side);
}

void GraphWindow::ShowOnly(QLineEdit *box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
}

void GraphWindow::AddValueRow(QGridLayout *rows, int row, QLabel *label, QLineEdit *text, SpinButton *spin,
                              QLabel *unit)
{
    rows->addWidget(label, row, 0);
    rows->addWidget(text, row, 1);
    rows->addWidget(spin, row, 2);
    rows->addWidget(unit, row, 3);
}

void GraphWindow::AttachButtons(QPushButton *ok, QPushButton *cancel, QPushButton *apply)
{
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    // OK hands Apply itself to ApplyThenUnload, which decides from its result whether the window
    // unloads.
    connect(ok, &QPushButton::clicked, this, [this] { ApplyThenUnload([this] { return Apply(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Unload(); });
    CancelByEsc(*this, cancel);
}

void GraphWindow::AttachGraph(GraphPicture *pic, GraphEditor *editor, std::function<void()> redraw)
{
    m_pic = pic;
    m_editor = editor;
    pic->setFocusPolicy(Qt::StrongFocus);
    // The pointer shows a handle under it also while no button is held.
    pic->setMouseTracking(true);
    // Through this filter the picture's focus changes and keys reach the editor (eventFilter).
    pic->installEventFilter(this);
    connect(pic, &GraphPicture::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, float x, float y) {
                m_editor->MouseDown(GraphEditor::ButtonOf(button), x, y);
            });
    connect(pic, &GraphPicture::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, float x, float y) {
        m_editor->MouseMove(x, y, modWinUtil::InScale(x, y, *m_pic));
    });
    connect(pic, &GraphPicture::MouseUp, this, [this] { m_editor->MouseUp(); });
    connect(pic, &GraphPicture::Resized, this, std::move(redraw));
}

void GraphWindow::AttachBox(QLineEdit *box, std::function<void()> commit)
{
    box->installEventFilter(this);
    // Quantity -1 marks a box with its own rule; AttachQuantityBox overwrites it on the entry
    // appended here.
    m_boxes.append({box, std::move(commit), -1});
}

void GraphWindow::AttachQuantityBox(QLineEdit *box, int q)
{
    AttachBox(box, [this, box, q] {
        // The focus passing through the box types nothing: the quantity
        // stays as the window or the user made it.
        if (!box->isModified())
            return;
        // ReadReal gives nullopt instead of throwing for a text such as "abc".
        const std::optional<float> typed = ReadReal(box);
        if (typed) {
            m_editor->TextEntered(q, typed);
            return;
        }
        // A text that is no number leaves the quantity as the program holds
        // it now: FollowParamValue left the box alone while the user typed,
        // so the editor may still hold an older value, a filled one or one
        // the window's write sent and a loss has since left in doubt. Lose
        // keeps what the user typed and the window has not sent.
        if (!m_editor->ParamsRead(q))
            m_editor->Lose(q);
        else if (!m_editor->Chosen(q))
            m_editor->Take(q, ValueFromSet(q));
        // nullopt tells the editor the text was no number, after the quantity was put back to what
        // the program holds.
        m_editor->TextEntered(q, std::nullopt);
    });
    // The entry AttachBox appended last is this box's, so its quantity is set on it.
    m_boxes.last().quantity = q;
}

QLineEdit *GraphWindow::QuantityBox(int q) const
{
    // The first box attached for q; nullptr when none was.
    for (const Box &entry : m_boxes) {
        if (entry.quantity == q)
            return entry.box;
    }
    return nullptr;
}

void GraphWindow::BindQuantitiesToBoxes()
{
    for (const Box &entry : m_boxes) {
        // The box's tag holds its parameter's object index as text, and that single index is all
        // the quantity is made of here.
        if (entry.quantity >= 0)
            m_editor->SetMadeOf(entry.quantity, {static_cast<int16_t>(modParamSet::ControlTag(entry.box).toInt())});
    }
    // Taken only after every quantity is bound, so each one's known state covers all of its
    // parameters.
    m_editor->TakeReadMarks();
}

void GraphWindow::ShowQuantityText(int q, const QString &text)
{
    QLineEdit *box = QuantityBox(q);
    if (m_editor->Known(q))
        ShowText(box, text);
    else
        ShowNotRead(box);
}

void GraphWindow::ShowQuantityValue(int q, float value)
{
    QLineEdit *box = QuantityBox(q);
    if (m_editor->Known(q))
        ShowValue(box, value);
    else
        ShowNotRead(box);
}

float GraphWindow::ValueFromSet(int q) const
{
    const clsParamTag &param = ParamOf(modParamSet::ControlTag(QuantityBox(q)).toInt());
    // The raw integer scaled by its digits: iValue 1250 with iDigits 2 gives 10^-2 * 1250 = 12.5.
    return static_cast<float>(std::pow(10.0, -param.iDigits()) * param.iValue());
}

void GraphWindow::ShowNotRead(QLineEdit *box)
{
    modParamSet::ShowNotRead(box);
    // repaint paints at once, not at the next event loop pass; a hidden box is skipped.
    if (box->isVisible())
        box->repaint();
}

void GraphWindow::AttachSpin(SpinButton *spin, std::function<void()> down, std::function<void()> up)
{
    connect(spin, &SpinButton::DownClick, this, [this, down = std::move(down)] {
        CommitEdits();
        down();
    });
    connect(spin, &SpinButton::UpClick, this, [this, up = std::move(up)] {
        CommitEdits();
        up();
    });
}

void GraphWindow::AttachHandleSpin(SpinButton *spin, int handle, int downKey, int upKey)
{
    AttachSpin(spin, [this, handle, downKey] { m_editor->SpinClick(handle, downKey); },
               [this, handle, upKey] { m_editor->SpinClick(handle, upKey); });
}

void GraphWindow::AttachScaleSpin(SpinButton *spin)
{
    AttachSpin(spin, [this] { m_editor->KeyAction(GraphEditor::KeyPageDown); },
               [this] { m_editor->KeyAction(GraphEditor::KeyPageUp); });
}

void GraphWindow::CommitEdits()
{
    for (const Box &entry : m_boxes) {
        // isModified turns true only through the user's editing, since QLineEdit::setText clears
        // it; so a box the window filled commits nothing, and a disabled box never commits.
        if (entry.box->isModified() && entry.box->isEnabled())
            entry.commit();
    }
}

void GraphWindow::ShowPointer(int shape)
{
    if (m_pic == nullptr)
        return;
    // Any shape this switch does not name gives the picture back its default cursor.
    switch (shape) {
    case GraphEditor::PointerUpDown: m_pic->setCursor(Qt::SizeVerCursor); break;
    case GraphEditor::PointerLeftRight: m_pic->setCursor(Qt::SizeHorCursor); break;
    case GraphEditor::PointerArrow: m_pic->setCursor(Qt::ArrowCursor); break;
    default: m_pic->unsetCursor(); break;
    }
}

void GraphWindow::ShowText(QLineEdit *box, const QString &text)
{
    box->setPlaceholderText(QString());
    box->setText(text);
    // As the box selected it when it got the focus: what the user types
    // next replaces the value shown.
    if (box->hasFocus())
        box->selectAll();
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
        // TypedNumber::Single throws on a text it cannot read, and any exception becomes nullopt.
        return TypedNumber::Single(box->text());
    } catch (...) {
        return std::nullopt;
    }
}

const clsParamTag &GraphWindow::ParamOf(int32_t obj)
{
    return *ParamSet().colParams().item(QString::number(obj));
}

QString GraphWindow::DescriptionOf(int32_t obj)
{
    return ParamOf(obj).sDescription();
}

void GraphWindow::FillBox(QLineEdit *box, const QString &failureText)
{
    // The fill runs first; "not read" then overwrites what it wrote when the parameter's value was
    // never read.
    if (!modParamSet::GetParamToRealInput(box))
        modDUtil::RaiseError(failureText);
    if (!ParamOf(modParamSet::ControlTag(box).toInt()).fValueRead())
        ShowNotRead(box);
}

void GraphWindow::FillList(QWidget *list, const QString &failureText)
{
    if (!modParamSet::GetParamToList(list))
        modDUtil::RaiseError(failureText);
    if (!ParamOf(modParamSet::ControlTag(list).toInt()).fValueRead())
        modParamSet::ShowNotRead(list);
}

void GraphWindow::SetCoordinates(const GraphEditor::Coordinates &c)
{
    m_pic->Scale(c.x1, c.y1, c.x2, c.y2);
}

bool GraphWindow::ApplyWith(const std::function<bool(ApplyList &)> &gather)
{
    return ConfigActions::Apply(this, [&](ApplyList &list) {
        CommitEdits();
        return gather(list);
    });
}

bool GraphWindow::AddBoxes(ApplyList &list, std::initializer_list<QLineEdit *> boxes)
{
    for (QLineEdit *box : boxes) {
        // Unknown, and nothing typed since: the drive keeps its own. The
        // parameter of the box may have been read while another the value
        // is made of was not.
        if (modParamSet::ShowsNotRead(box))
            continue;
        // Stops at the first box not added and returns false; entries already added stay on the
        // list.
        if (!modMain::AddApplObjFromRealInput(list, box))
            return false;
    }
    return true;
}

void GraphWindow::DrawStrokes(const QVector<GraphEditor::Stroke> &strokes, const QColor &colour,
                              GraphPicture::DrawStyles style)
{
    m_pic->setDrawStyle(style);
    for (const GraphEditor::Stroke &stroke : strokes) {
        // One unknown quantity in stroke.from leaves the line out: a line drawn from both ramp
        // times needs both.
        if (m_editor->KnownAll(stroke.from))
            m_pic->Line(stroke.line.x1(), stroke.line.y1(), stroke.line.x2(), stroke.line.y2(), colour);
    }
    // Back to solid, so later drawing does not inherit a dotted style.
    m_pic->setDrawStyle(GraphPicture::DrawSolid);
}

void GraphWindow::DrawMarkers(const QVector<HandleMarker> &markers, float size)
{
    for (const HandleMarker &marker : markers) {
        if (m_editor->HandleShown(marker.handle))
            modWinUtil::DrawMarker(*m_pic, marker.at.x(), marker.at.y(), size, m_editor->MarkerFilled(marker.handle),
                                   marker.colour);
    }
}

QString GraphWindow::GeneralNumber(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven significant digits in 'g' form: 12.5 prints as "12.5", 1234567.8 as "1234568".
    return locale.toString(value, 'g', 7);
}

QLineEdit *GraphWindow::NewValueBox(QWidget *parent, const QString &name, const QString &sample)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Room for "not read" as well: a language change loads the window anew.
    const int widest = qMax(edit->fontMetrics().horizontalAdvance(sample),
                            edit->fontMetrics().horizontalAdvance(modVBLM_RTR::GetText(TextId::NotRead)));
    // The width is fixed at the wider text plus 16 pixels, so the box keeps its size whatever it
    // shows.
    edit->setFixedWidth(widest + 16);
    return edit;
}

bool GraphWindow::eventFilter(QObject *watched, QEvent *event)
{
    try {
        // The picture's events: focus turns the editor's key preview on and off, and a key the
        // editor knows is consumed.
        if (m_pic != nullptr && watched == m_pic) {
            switch (event->type()) {
            case QEvent::FocusIn:
                m_editor->SetKeyPreview(true);
                break;
            case QEvent::FocusOut:
                m_editor->SetKeyPreview(false);
                break;
            case QEvent::KeyPress:
                // KeyCodeOf gives 0 for a key the editor does not handle; such a key goes on to
                // the base filter.
                if (const int code = GraphEditor::KeyCodeOf(static_cast<QKeyEvent *>(event)->key())) {
                    m_editor->KeyAction(code);
                    return true;
                }
                break;
            default:
                break;
            }
            return ConfigWindow::eventFilter(watched, event);
        }
        // Only the first entry for the watched box acts; box events are never consumed and still
        // reach ConfigWindow's filter.
        for (const Box &entry : m_boxes) {
            if (watched != entry.box)
                continue;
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
        // An exception from a commit rule or the editor is reported, and the event still goes to
        // the base filter.
        modDUtil::ShowError(QStringLiteral("eventFilter"));
    }
    return ConfigWindow::eventFilter(watched, event);
}
