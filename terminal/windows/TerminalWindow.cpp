/*
 * Gives the terminal windows their shared behaviour. The Add helpers create lamps, function labels
 * and clickable areas at twip positions and record them in lists or hashes, which Form_Load,
 * resizeEvent and eventFilter later walk. eventFilter catches clicks and double clicks on
 * registered widgets and turns each into a configuration target for OpenConfiguration.
 * RecolourLamps, ShowFunction and ShowMarks render read values, with a distinct look when a value
 * was not read. Reapply redraws a stored value with fForceUpdate held true only while its setter
 * runs.
 */
#include "terminal/windows/TerminalWindow.h"

#include "params/windows/ConfigWindow.h"
#include "params/windows/modMain.h"
#include "platform/Twips.h"
#include "platform/windows/Led.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/WindowHelpers.h"
#include "terminal/windows/TerminalPicture.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {
constexpr int RightMarginTwips = 30;
// The smallest type a function text takes to show whole: the strip's
// places were drawn for a narrower type than a desktop's, and at the
// window's default width many texts (most in German) would be cut at its
// edge.
constexpr int MinFunctionPixelSize = 7;
} // namespace

TerminalWindow::TerminalWindow(const QString &name, uint32_t mask, const QVector<PollObject> &polled,
                               const WindowPlacementKeys &placement, QWidget *parent)
    : OnlineWindow(name, mask, polled, placement, parent)
{
}

QString TerminalWindow::Indexed(const char *name, int index)
{
    // For example, Indexed("ledDigIn", 3) gives "ledDigIn(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

Led *TerminalWindow::AddLamp(const QString &name, const QRect &twips)
{
    auto *lamp = new Led(this);
    lamp->setObjectName(name);
    lamp->setGeometry(Twips::ToPixels(twips));
    m_lamps.append(lamp);
    return lamp;
}

QLabel *TerminalWindow::AddFunctionText(const QString &name, const QRect &twips)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(Twips::ToPixels(twips));
    m_functionTexts.append(label);
    return label;
}

QLabel *TerminalWindow::AddFunctionText(const QString &name, const QRect &twips,
                                        const TerminalModel::ConfigTarget &target)
{
    QLabel *label = AddFunctionText(name, twips);
    label->setCursor(Qt::PointingHandCursor);
    // The window filters this label's events; eventFilter finds the target in m_doubleClicks by
    // the label's pointer.
    label->installEventFilter(this);
    m_doubleClicks.insert(label, target);
    return label;
}

void TerminalWindow::AddClickArea(QWidget *area, std::function<TerminalModel::ConfigTarget()> target)
{
    area->setCursor(Qt::PointingHandCursor);
    area->installEventFilter(this);
    // The target is stored as a function and called only at click time, so it reflects the state
    // of that moment rather than of registration.
    m_clickAreas.insert(area, std::move(target));
}

void TerminalWindow::OpenConfiguration(const TerminalModel::ConfigTarget &target)
{
    // A target without a window name goes to modMain::Configure with its object instead of to a
    // configuration window.
    if (target.window == nullptr) {
        modMain::Configure(target.object);
        return;
    }
    int32_t object = target.object;
    gConfigWindows.Item(QLatin1String(target.window))->DoConfig(object);
}

void TerminalWindow::RecolourLamps(const QVector<Led *> &lamps, std::optional<int16_t> previous,
                                   std::optional<int16_t> word, int firstBit, const QColor &onColor)
{
    if (!word) {
        // An unlit lamp would say the terminal is off.
        for (Led *lamp : lamps) {
            lamp->SetLampColor(palette().color(QPalette::Button));
            lamp->setToolTip(modVBLM_RTR::GetText(TextId::NotRead));
        }
        return;
    }
    // ChangedLamps checks count bits from firstBit; with no previous word or a forced update it
    // reports every lamp, not only changed ones.
    const auto count = static_cast<int>(lamps.size());
    // Lamp numbers in a change start at 1, so change.lamp - 1 indexes lamps.
    for (const TerminalModel::LampChange &change :
         TerminalModel::ChangedLamps(previous.value_or(0), *word, firstBit, count, fForceUpdate || !previous))
        lamps[change.lamp - 1]->SetLampColor(change.on ? onColor : TerminalModel::LampOffColor());
    // Clears the "not read" tip set while no word was given.
    for (Led *lamp : lamps)
        lamp->setToolTip(QString());
}

void TerminalWindow::ShowFunction(QLabel *label, const TerminalModel::FunctionText &function)
{
    label->setText(function.text);
    // The grey of a box that shows a value as not read; otherwise the
    // window's own colours.
    QPalette palette;
    // A default-constructed palette holds the application colours, so a label once shown grey
    // returns to normal instead of keeping the grey.
    if (function.notRead)
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    // Fitted after the text is set, since the type size depends on the new text's width.
    modDUtil::FitLabelType(label, MinFunctionPixelSize);
}

void TerminalWindow::ShowMarks(const QVector<TerminalPicture *> &marks, int first, std::optional<int16_t> inversion,
                               int count)
{
    // InversionMarks yields count entries; marks must hold at least first + count pictures.
    const QVector<TerminalModel::Mark> shown = TerminalModel::InversionMarks(inversion, count);
    for (int i = 0; i < count; ++i) {
        marks[first + i]->SetNotRead(shown[i] == TerminalModel::Mark::NotRead);
        // A not-read mark stays visible as the grey dotted outline; only None hides it.
        marks[first + i]->setVisible(shown[i] != TerminalModel::Mark::None);
    }
}

void TerminalWindow::Reapply(const std::function<void()> &setter)
{
    // A hidden window skips the redraw unless a forced update is already running.
    if (!fForceUpdate && !Visible())
        return;
    // Inside UpdateForm the mark is set already and stays set.
    const QScopedValueRollback<bool> forced(fForceUpdate, true);
    setter();
}

void TerminalWindow::Form_Load()
{
    // SetMinAndMaxSize makes the frame's layout set both the frame's minimum and maximum size from
    // its contents.
    if (QLayout *frame = Frame()->layout())
        frame->setSizeConstraint(QLayout::SetMinAndMaxSize);
    OnlineWindow::Form_Load();
    const QColor buttonFace = palette().color(QPalette::Button);
    for (Led *lamp : std::as_const(m_lamps)) {
        // Each lamp fills its background with the button colour and shows that same colour as its
        // lamp, so it blends into the window until RecolourLamps gives it a value.
        QPalette background = lamp->palette();
        background.setColor(QPalette::Window, buttonFace);
        lamp->setPalette(background);
        lamp->setAutoFillBackground(true);
        lamp->SetLampColor(buttonFace);
    }
}

int TerminalWindow::TextRight() const
{
    // The margin is taken in twips so it goes through the same conversion as the design positions.
    return Twips::ToPixels(Twips::FromPixels(width()) - RightMarginTwips);
}

void TerminalWindow::resizeEvent(QResizeEvent *event)
{
    OnlineWindow::resizeEvent(event);
    const int right = TextRight();
    for (QLabel *label : std::as_const(m_functionTexts)) {
        // qMax keeps the width at zero when a label starts right of the text edge in a narrow
        // window.
        label->resize(qMax(0, right - label->x()), label->height());
        modDUtil::FitLabelType(label, MinFunctionPixelSize);
    }
}

bool TerminalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_clickAreas.contains(watched)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *area = static_cast<QWidget *>(watched);
        // The click counts only if the release lies inside the area, so pressing and dragging off
        // it cancels the click.
        if (mouse->button() == Qt::LeftButton && area->rect().contains(mouse->position().toPoint())) {
            // A terminal clicked in passing: a failure only beeps.
            try {
                OpenConfiguration(m_clickAreas.value(watched)());
            } catch (...) {
                Prompt::Beep();
            }
        }
        // Every mouse release on a click area is consumed, whatever the button or position.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && m_doubleClicks.contains(watched)) {
        try {
            OpenConfiguration(m_doubleClicks.value(watched));
        } catch (...) {
            // A failed double click gets the full error report, unlike a click area, which only
            // beeps.
            modDUtil::ShowError(QStringLiteral("DoConfig"));
        }
        return true;
    }
    return OnlineWindow::eventFilter(watched, event);
}
