/*
 * Implements the modParamSet helpers that tie value boxes, lists, labels, option groups and graph
 * text to the parameter named in each control's Tag. Values flow from the parameter set into
 * controls through GetParamToRealInput, GetParamToList, ShowNotRead and FollowParamValue, and each
 * filling records on the control, as dynamic properties, what it was filled with. Those properties
 * then tell whether the user changed the control since (Chosen), whether the window's write has
 * taken it (Sent, NotTaken, Taken), and so whether a later read may overwrite it
 * (KeepsUsersValue). Real values are held in the set as integers scaled by 10 to the power of the
 * parameter's digits.
 */
#include "params/windows/ParamControls.h"

#include "comm/TypedNumber.h"
#include "params/clsParamSet.h"
#include "params/modParamSet.h"
#include "params/windows/GraphPicture.h"
#include "params/windows/modWinUtil.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"
#include "services/modVBLM_RTR.h"
#include "services/windows/WindowHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVariant>
#include <cmath>

namespace {

// Looks up the parameter whose key in the set's parameter collection is the control's Tag.
const clsParamTag &paramOf(const QObject *control)
{
    return *ParamSet().colParams().item(modParamSet::ControlTag(control));
}

// "P" and the parameter number the control's Tag names, for the error report.
QString paramTextOfTag(const QObject *control)
{
    // The Tag is trimmed and read as a number, and a Tag that is no number counts as 0. The text
    // shows that number less 8192.
    bool ok = false;
    const int objIdx = modParamSet::ControlTag(control).trimmed().toInt(&ok);
    return QStringLiteral("P") + QString::number((ok ? objIdx : 0) - 8192);
}

double pow10(int digits)
{
    return std::pow(10.0, static_cast<double>(digits));
}

QString notReadText()
{
    return modVBLM_RTR::GetText(TextId::NotRead);
}

// What the window last filled a box or list with, beside its control: the
// text of a box, the entry index of a list.
const char *const FilledProperty = "filledWith";
// Set once the user typed into the box or picked an entry of the list since
// the window last filled it, and the control watched for that.
const char *const EditedProperty = "editedByUser";
// The edit signals are connected only once per control, however often markFilled runs.
const char *const WatchedProperty = "editsWatched";
// What the box or list showed when the window's write took it: a box its
// text, a list its entry index; unset once the user typed or picked again.
const char *const SentProperty = "sentAs";

// A value shown where "not read" stood: a box emptied later is just empty.
// A box that has the focus selects the value whole, as it did when it got
// the focus: what the user types next replaces it and does not add to it.
void showValueText(QWidget *control, const QString &text)
{
    // Clearing the placeholder keeps "not read" from showing again if the box is emptied later.
    auto *box = qobject_cast<QLineEdit *>(control);
    if (box != nullptr)
        box->setPlaceholderText(QString());
    modWinUtil::SetControlText(control, text);
    if (box != nullptr && box->hasFocus())
        box->selectAll();
}

// The user's typing and picking, as against the window's own writes.
void watchEdits(QWidget *control)
{
    if (control->property(WatchedProperty).toBool())
        return;
    const auto edited = [control] {
        control->setProperty(EditedProperty, true);
        // A new edit also forgets what was sent, so the value typed after a write counts as the
        // user's own again.
        control->setProperty(SentProperty, QVariant());
    };
    // textEdited and activated fire only on user input, not on setText or setCurrentIndex, so the
    // window's own fills never count as edits.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        QObject::connect(box, &QLineEdit::textEdited, box, edited);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        QObject::connect(list, &QComboBox::activated, list, edited);
    else
        return;
    control->setProperty(WatchedProperty, true);
}

void markFilled(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->setProperty(FilledProperty, box->text());
        // The box's modified flag is cleared along with recording the filled text.
        box->setModified(false);
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        list->setProperty(FilledProperty, list->currentIndex());
    }
    control->setProperty(EditedProperty, false);
    control->setProperty(SentProperty, QVariant());
    watchEdits(control);
}

} // namespace

namespace modParamSet {

bool GetParamToRealInput(QWidget *control)
{
    try {
        const clsParamTag &param = paramOf(control);
        // For example, with 2 digits a raw value of 1234 shows as 12.34.
        const float real = static_cast<float>(pow10(-param.iDigits()) * param.iValue());
        showValueText(control, FormatNumber(real, DigitsFormat(param.iDigits())));
        markFilled(control);
        // The tooltip names the parameter's number.
        control->setToolTip(QStringLiteral("P") + QString::number(param.iParNum()));
        return true;
    } catch (const std::exception &) {
        // Any lookup or formatting failure is reported with the parameter taken from the Tag, and
        // the call returns false.
        modDUtil::ShowError(QStringLiteral("GetParamToRealInput"), paramTextOfTag(control));
        return false;
    }
}

void SetRealInputText(QWidget *control, float value)
{
    QString text;
    try {
        text = FormatNumber(value, DigitsFormat(paramOf(control).iDigits()));
    } catch (const std::exception &) {
        // When the parameter cannot be found, the text falls back to the locale's format with 7
        // significant digits.
        text = QLocale().toString(value, 'g', 7);
    }
    showValueText(control, text);
}

void ClipRealValue(float &value, QWidget *control)
{
    try {
        const clsParamTag &param = paramOf(control);
        // For example, with 1 digit a value of 73 becomes 730 raw units. A maximum of 500 cuts
        // that to 500, so value becomes 50 and the box shows it.
        const double raw = RoundToRaw(pow10(param.iDigits()) * value);
        double limited = raw;
        modDUtil::Limit(limited, param.iMinimum(), param.iMaximum());
        // The box is rewritten only when the value was cut, so typing that is within range stays
        // untouched.
        if (limited != raw) {
            value = static_cast<float>(pow10(-param.iDigits()) * limited);
            showValueText(control, FormatNumber(value, DigitsFormat(param.iDigits())));
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("ClipRealValue"));
    }
}

bool ClipTypedValue(QLineEdit *box)
{
    // A value the window filled is the drive's, even beyond the
    // description's range: cut, it would count as the user's, follow no
    // read and be written.
    if (!Chosen(box))
        return false;
    float value = 0;
    try {
        value = TypedNumber::Single(box->text());
    } catch (...) {
        // Text that is no number changes nothing and returns false. A parsed value returns true,
        // whether or not it was cut.
        return false;
    }
    ClipRealValue(value, box);
    return true;
}

bool GetParamToList(QWidget *list)
{
    auto *combo = qobject_cast<QComboBox *>(list);
    auto *listWidget = qobject_cast<QListWidget *>(list);
    try {
        // Only combo boxes and list widgets are accepted. Any other type throws, and the catch
        // below reports it like a failed lookup.
        if (combo)
            combo->clear();
        else if (listWidget)
            listWidget->clear();
        else
            throw RuntimeError(ErrNo::InvalidCall, QStringLiteral("Object doesn't support this property or method"));
        const clsParamTag &param = paramOf(list);
        const FunctionSet &set = gParamSet->colFunctionSets().item(QString::number(param.iFuncSet()));
        int selected = -1;
        // Every integer from the minimum to the maximum is tried, and only values that have a text
        // in the function set become entries, each carrying its value as item data. For example,
        // with a range of 0 to 3 and texts for 0 and 2, a raw value of 2 selects the second entry.
        for (int v = param.iMinimum(); v <= param.iMaximum(); ++v) {
            const QString *text = set.find(QString::number(v));
            if (!text)
                continue;
            if (combo) {
                combo->addItem(*text, v);
                // The first entry matching the raw value is selected. If none matches, selected
                // stays -1 and no entry is current.
                if (selected < 0 && v == param.iValue())
                    selected = combo->count() - 1;
            } else {
                auto *item = new QListWidgetItem(*text, listWidget);
                item->setData(Qt::UserRole, v);
                if (selected < 0 && v == param.iValue())
                    selected = listWidget->count() - 1;
            }
        }
        if (combo) {
            // A value shown where "not read" stood.
            combo->setPlaceholderText(QString());
            combo->setCurrentIndex(selected);
            markFilled(combo);
        } else {
            // Only combo boxes record a filled state; a list widget is just selected.
            listWidget->setCurrentRow(selected);
        }
        return true;
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("GetParamToList"), paramTextOfTag(list));
        return false;
    }
}

void ShowNotRead(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->clear();
        box->setPlaceholderText(notReadText());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(notReadText());
    }
    // The not-read control is marked filled, so its empty state counts as the window's, not the
    // user's.
    markFilled(control);
}

bool ShowsNotRead(const QWidget *control)
{
    // Both conditions must hold: a box the user emptied while its placeholder was cleared does not
    // show "not read".
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text().isEmpty() && box->placeholderText() == notReadText();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentIndex() < 0 && combo->placeholderText() == notReadText();
    return false;
}

void ShowFilled(QWidget *control, const QString &text)
{
    showValueText(control, text);
    markFilled(control);
}

void ShowFilled(QComboBox *list, int index)
{
    list->setPlaceholderText(QString());
    list->setCurrentIndex(index);
    markFilled(list);
}

bool Chosen(const QWidget *control)
{
    // An edit flag decides first. Otherwise the control is compared with what it was filled with.
    // For example, a box filled with "1.0" and then set to "2.0" by SetRealInputText counts as
    // chosen.
    if (control->property(EditedProperty).toBool())
        return true;
    const QVariant filled = control->property(FilledProperty);
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text() != filled.toString();
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->currentIndex() != (filled.isValid() ? filled.toInt() : -1);
    return false;
}

bool LeftWithoutValue(const QWidget *control)
{
    if (ShowsNotRead(control))
        return true;
    const auto *box = qobject_cast<const QLineEdit *>(control);
    if (box == nullptr || Chosen(box))
        return false;
    // An unedited box whose actual text is the not-read text or the error mark also has no value.
    return box->text() == notReadText() || box->text() == modVBLM_RTR::GetText(TextId::ErrorMark);
}

void TellNotReadNotWritten(const QStringList &fields, const QString &title)
{
    modDUtil::ShowWarning(modVBLM_RTR::GetText(TextId::NotReadNothingWritten) + fields.join(QStringLiteral(", ")),
                          title);
}

QVariant ShownValue(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->currentIndex();
    if (const auto *option = qobject_cast<const QAbstractButton *>(control))
        return option->isChecked();
    // Other control types give an invalid QVariant, which Sent ignores.
    return {};
}

void Sent(QWidget *control)
{
    const QVariant shown = ShownValue(control);
    if (shown.isValid())
        control->setProperty(SentProperty, shown);
}

void NotTaken(QWidget *control)
{
    control->setProperty(SentProperty, QVariant());
}

bool KeepsUsersValue(const QWidget *control, bool read)
{
    if (!Chosen(control))
        return false;
    // A step or a default after the write is the user's again, not sent.
    const QVariant sent = control->property(SentProperty);
    // Once the parameter is read, a chosen value is always kept. While it is unread, the value is
    // kept unless the control still shows exactly what was sent, in which case FollowParamValue
    // shows "not read" for the write left in doubt.
    return read || !sent.isValid() || sent != ShownValue(control);
}

void Taken(QWidget *control)
{
    markFilled(control);
}

void FollowParamValue(QWidget *control)
{
    // Without a parameter set, or with no parameter for the Tag, the control stays as it is.
    if (!gParamSet)
        return;
    const std::shared_ptr<clsParamTag> *param = gParamSet->colParams().find(ControlTag(control));
    if (param == nullptr)
        return;
    const bool read = (*param)->fValueRead();
    if (KeepsUsersValue(control, read))
        return;
    if (!read) {
        ShowNotRead(control);
        return;
    }
    // Combo boxes are refilled as lists, and every other control as a real-number box.
    if (qobject_cast<QComboBox *>(control))
        GetParamToList(control);
    else
        GetParamToRealInput(control);
}

int ValueBoxWidth(const QWidget *box, const QString &widestNumber)
{
    // The frame and the text margins of a box.
    constexpr int Margins = 16;
    const QFontMetrics metrics = box->fontMetrics();
    // The box fits both the widest number and the not-read text, so switching between them does
    // not resize it.
    return qMax(metrics.horizontalAdvance(widestNumber), metrics.horizontalAdvance(notReadText())) + Margins;
}

void ShowValueText(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(notReadText()));
    // The not-read text takes the placeholder colour and a value the normal text colour.
    label->setForegroundRole(text ? QPalette::WindowText : QPalette::PlaceholderText);
}

void ShowValueTextInPlace(QLabel *label, const std::optional<QString> &text)
{
    constexpr int MinNotReadPixelSize = 7;
    ShowValueText(label, text);
    modDUtil::FitLabelType(label, MinNotReadPixelSize, !text);
}

void ShowNotReadMark(QLabel *mark, bool notRead)
{
    ShowValueText(mark, std::nullopt);
    // The mark always holds the not-read text; only its visibility changes.
    mark->setVisible(notRead);
}

bool ShowOptionValue(const QVector<QRadioButton *> &options, QLabel *mark, std::optional<int32_t> value)
{
    ShowNotReadMark(mark, !value);
    if (value) {
        modDUtil::ShowOptionSelected(options, *value);
        return true;
    }
    for (QRadioButton *option : options) {
        // The signal blocker keeps the unchecking from emitting toggled. Afterwards no option is
        // checked and the call returns false.
        const QSignalBlocker blocker(option);
        // An exclusive group keeps one option checked.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    return false;
}

void PrintNotRead(GraphPicture &pic, float x, float y)
{
    pic.setForeColor(pic.palette().color(QPalette::PlaceholderText));
    modWinUtil::PrintAt(pic, notReadText(), x, y, modWinUtil::AlignCenter | modWinUtil::AlignMiddle);
    // The fore colour is left black afterwards, whatever it was before.
    pic.setForeColor(Qt::black);
}

} // namespace modParamSet
