#pragma once

#include "ctrlcfg/GraphEditor.h"
#include "params/windows/clsApplyObj.h"
#include "params/windows/ConfigWindow.h"
#include "params/windows/GraphPicture.h"

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>

class clsParamTag;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SpinButton;

// The window side that the six graph windows share: it hands the graph's
// focus, keys and mouse to the window's GraphEditor, gives the pointer its
// shape, and runs each text box's rule when the box loses the focus. A text
// the user typed is also taken before any spin button steps and before an
// apply, so a step or a write never starts from a value the box no longer
// shows (the spin buttons leave the focus where it is).
//
// A value the program does not know shows as "not read" in its box, and so
// does a quantity made of it (GraphEditor); nothing of it is drawn or
// written until it is read or the user types one.
class GraphWindow : public ConfigWindow {
    Q_OBJECT
public:
    // A parameter was lost or read: the lists and the boxes of the window
    // that show its value as it is follow it (modParamSet::FollowParamValue),
    // and so do the quantities made of it: "not read" once one of their
    // parameters is lost, the value made of the set once all are read,
    // unless the user typed or moved the quantity (GraphEditor) or is
    // typing it.
    void FollowParamValue(int16_t iObjIdx) override;
    // The boxes and lists as every window's, and each quantity all of whose
    // parameters' writes the drive took: what the user typed or moved is
    // the drive's value now, and the quantity follows what the program
    // reads. A quantity a write of which the drive did not take stays the
    // user's, unsent: a later loss leaves it (GraphEditor::NotTaken).
    void TakeApplied(const ApplyList &writes) override;
    // The boxes and lists as every window's, and each quantity made of a
    // parameter written: a loss from then on shows it unknown.
    void Sending(const ApplyList &writes) override;

protected:
    explicit GraphWindow(QWidget *parent = nullptr);

    // Loading: the texts, the size they need, centred in the main window.
    void Form_Load() override;

    // The graph picture: at least minimum in size, growing with the window,
    // the selected handle's marker a filled dot and the others rings.
    GraphPicture *NewGraph(const QSize &minimum);
    // The graph on the left, growing with the window; beside it the side
    // column, its controls at the top and the buttons at the bottom.
    void LayOutWindow(GraphPicture *pic, QVBoxLayout *side, QPushButton *ok, QPushButton *cancel,
                      QPushButton *apply);
    // A box that only shows (a scale or range the spin button beside it
    // moves): no typing, no focus.
    static void ShowOnly(QLineEdit *box);
    // A row of a value: its caption, its box, its spin button, its unit.
    static void AddValueRow(QGridLayout *rows, int row, QLabel *label, QLineEdit *text, SpinButton *spin,
                            QLabel *unit);
    // Apply writes and keeps the window, OK writes and unloads it when
    // everything was written, Cancel (and Esc) unloads it without writing.
    void AttachButtons(QPushButton *ok, QPushButton *cancel, QPushButton *apply);

    // The graph: it takes the focus by click and by Tab; while it has the
    // focus the editor's key preview is on and the graph keys go to the
    // editor; its mouse goes to the editor in its user coordinates; a new
    // size draws background and curve anew through redraw.
    void AttachGraph(GraphPicture *pic, GraphEditor *editor, std::function<void()> redraw);
    // A text box whose whole text is selected when it gets the focus and
    // whose rule commit runs when it loses the focus.
    void AttachBox(QLineEdit *box, std::function<void()> commit);
    // A quantity's text box: its rule is the editor's for quantity q, run for
    // what the user typed.
    void AttachQuantityBox(QLineEdit *box, int q);
    // Each quantity made of the parameter its box is bound to, and known or
    // not by what the set holds of it.
    void BindQuantitiesToBoxes();
    // Quantity q's box shows text, or the value in the format of its
    // parameter; "not read" while q is unknown.
    void ShowQuantityText(int q, const QString &text);
    void ShowQuantityValue(int q, float value);
    // The value of quantity q from what the set holds: here the value of its
    // box's parameter.
    virtual float ValueFromSet(int q) const;
    // A spin button: after the typed texts are taken, down or up.
    void AttachSpin(SpinButton *spin, std::function<void()> down, std::function<void()> up);
    // The spin button of a handle's quantity: selects the handle, then acts
    // as downKey or upKey.
    void AttachHandleSpin(SpinButton *spin, int handle, int downKey, int upKey);
    // The spin button of the scale ladder: PageDown and PageUp.
    void AttachScaleSpin(SpinButton *spin);
    // Runs the rule of every box whose text the user changed since the
    // window last wrote it.
    void CommitEdits();

    // The pointer over the graph (GraphEditor::Pointer).
    void ShowPointer(int shape);
    // Writes text into a box, so the next commit finds it untouched, and
    // paints it at once; a "not read" the box held is gone. A box that has
    // the focus selects it whole.
    static void ShowText(QLineEdit *box, const QString &text);
    // Writes value into a box in the format of the box's parameter (the
    // plain number for a box bound to none) and paints it at once.
    static void ShowValue(QLineEdit *box, float value);
    // The box's text as a real in the user's format; nullopt for a text
    // that is no number.
    static std::optional<float> ReadReal(const QLineEdit *box);
    // A number as the graph's labels write it: as short as it goes, in the
    // user's format, without group separators.
    static QString GeneralNumber(double value);
    // A right-aligned value box wide enough for sample and for "not read".
    static QLineEdit *NewValueBox(QWidget *parent, const QString &name, const QString &sample);

    // The parameter with object index obj and its description; a parameter
    // the set lacks is a run-time error.
    static const clsParamTag &ParamOf(int32_t obj);
    static QString DescriptionOf(int32_t obj);
    // Fills a value box, or a list, from its parameter ("not read" for a
    // value the drive has not given); when that fails, the program's own
    // error with failureText.
    static void FillBox(QLineEdit *box, const QString &failureText);
    static void FillList(QWidget *list, const QString &failureText);
    // The picture takes the editor's coordinates.
    void SetCoordinates(const GraphEditor::Coordinates &c);

    // The window's write of its values (Apply and OK).
    virtual bool Apply() = 0;
    // Apply's frame: the apply guard, held on every way out; the typed
    // texts taken; the list gathered (False from gather writes nothing);
    // the list written. Errors get the report "Apply" and give False.
    bool ApplyWith(const std::function<bool(ApplyList &)> &gather);
    // The boxes' values onto the list in this order; a box that shows "not
    // read" adds nothing. False when one was not taken.
    static bool AddBoxes(ApplyList &list, std::initializer_list<QLineEdit *> boxes);

    // The name a graph window's DoConfig reports its errors under.
    static inline const QString DoConfigProc = QStringLiteral("DoConfig");

    // Lines on the curve's layer in colour and style, each only while every
    // quantity it is drawn from is known.
    void DrawStrokes(const QVector<GraphEditor::Stroke> &strokes, const QColor &colour,
                     GraphPicture::DrawStyles style = GraphPicture::DrawSolid);
    // The markers of the handles in this order (the selected one last where
    // it is to lie on top), each only while its handle is shown; size as
    // modWinUtil::DrawMarker takes it.
    struct HandleMarker {
        int handle;
        QPointF at;
        QColor colour;
    };
    void DrawMarkers(const QVector<HandleMarker> &markers, float size);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Box {
        QLineEdit *box;
        std::function<void()> commit;
        // The editor's quantity the box shows; -1 for a box of its own rule.
        int quantity;
    };
    QLineEdit *QuantityBox(int q) const;
    // "not read" in the box, painted at once.
    static void ShowNotRead(QLineEdit *box);

    GraphPicture *m_pic = nullptr;
    GraphEditor *m_editor = nullptr;
    QVector<Box> m_boxes;
};
