#include "online/modWinUtil.h"

#include "comm/clsRS232.h"
#include "comm/DriveObject.h"
#include "comm/modCANobjects.h"
#include "online/modMain.h"
#include "online/OnlineWindow.h"
#include "params/clsParamSet.h"
#include "params/clsParamTag.h"
#include "params/windows/ParamControls.h"
#include "params/windows/modWinUtil.h"
#include "platform/RuntimeError.h"
#include "remote/RemoteNumbers.h"
#include "services/modDUtil.h"
#include "services/modNumkit.h"
#include "services/modVBLM_RTR.h"
#include "services/PromptService.h"
#include "services/windows/MainFrame.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QVector>

#include <functional>
#include <utility>

namespace modWinUtil {

namespace {

// The read lets events run: the control may be gone when the answer is in.
void ReadIntoControl(int16_t object, int16_t subIndex, QWidget *control,
                     const std::function<QString(int32_t value, int16_t length)> &text)
{
    const QPointer<QWidget> target(control);
    int32_t value = 0;
    int16_t length = 0;
    const bool read = CommObject().ReadValue(object, subIndex, value, length);
    if (target.isNull())
        return;
    // An answer without data bytes gives no value: a 0 shown would be taken
    // for the drive's, and written back. What is shown is the window's own
    // filling: a parameter's follows what the program reads next, until the
    // user types.
    if (!read)
        modParamSet::ShowFilled(target, modVBLM_RTR::GetText(TextId::ErrorMark));
    else if (length == 0)
        modParamSet::ShowFilled(target, modVBLM_RTR::GetText(TextId::NotRead));
    else
        modParamSet::ShowFilled(target, text(value, length));
}

} // namespace

void ReadToControl(int16_t object, int16_t subIndex, QWidget *control)
{
    ReadIntoControl(object, subIndex, control,
                    [](int32_t value, int16_t) { return QString::number(value); });
}

void ReadToControlEx(int16_t object, int16_t subIndex, QWidget *control, bool hexadecimal)
{
    ReadIntoControl(object, subIndex, control, [hexadecimal](int32_t value, int16_t length) {
        return RemoteNumbers::ReadBackText(value, length, hexadecimal);
    });
}

void HideOnClose(OnlineWindow &window, bool &cancel, int unloadMode)
{
    if (unloadMode != FormControlMenu)
        return;
    cancel = true;
    window.HideForm();
}

void ToggleOnlineWindow(OnlineWindow &window)
{
    PromptService::instance().SetWaitCursor(true);
    try {
        if (window.Visible())
            window.HideForm();
        else if (gOnline)
            window.ShowForm();
    } catch (...) {
        PromptService::instance().SetWaitCursor(false);
        throw;
    }
    PromptService::instance().SetWaitCursor(false);
}

void ShowContextMenu(const OnlineWindow &window, int button)
{
    if (button != 2)
        return;
    MainFrame *main = MainFrame::instance();
    if (main == nullptr)
        return;
    QMenu *menu = nullptr;
    if (window.Name() == QLatin1String("frmDisplay"))
        menu = main->Menu(QStringLiteral("mnuPDisplay"));
    else if (window.Name() == QLatin1String("frmParamList"))
        menu = main->Menu(QStringLiteral("mnuPParList"));
    else if (window.Name() == QLatin1String("frmRecorder"))
        menu = main->Menu(QStringLiteral("mnuPRecorder"));
    if (menu != nullptr)
        menu->popup(QCursor::pos());
}

bool CheckNumberEntry(QLineEdit &box, int32_t &value, int16_t type, int16_t bits, const QString &name)
{
    const QString text = box.text();
    int32_t number = 0;
    if (modNumkit::NQ_StrToNum(text, number, type, bits) == NUM_ACCEPTED) {
        value = number;
        return true;
    }
    modDUtil::ShowWarning(modVBLM_RTR::GetText(TextId::Format) + text + modVBLM_RTR::GetText(TextId::Of) + name
                              + modVBLM_RTR::GetText(TextId::IsWrong),
                          modVBLM_RTR::GetText(TextId::ReadingNumber));
    box.setFocus();
    return false;
}

bool NoOnlineWindowVisible()
{
    for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
        if (window->Visible())
            return false;
    }
    return true;
}

void UpLoadAll()
{
    // A second click on Upload inside the upload's wait, or one during a
    // download or an Apply, would read nothing but refusals while the
    // transfer under way goes on.
    if (clsParamSet::TellCommPending())
        return;
    if (!gParamSet)
        throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
    if (!gParamSet->UpLoad())
        Prompt::MsgBox(modVBLM_RTR::GetText(TextId::UnableToReadAllParameters), Mb::OKOnly);
}

void UpdateAllWindows()
{
    if (gSuspendUpdates)
        return;
    // OK on an error report goes on with the next step, Cancel leaves.
    const auto step = [](const std::function<void()> &run) {
        try {
            run();
            return true;
        } catch (...) {
            return modDUtil::ShowError(QStringLiteral("UpdateAllWindows")) == Mb::OK;
        }
    };
    const bool goOn = step([] {
        if (!gParamSet)
            throw RuntimeError(ErrNo::ObjectRequired, platformErrorText(ErrNo::ObjectRequired));
        // A control mode nobody read tells nothing of an encoder.
        const std::shared_ptr<clsParamTag> &mode = gParamSet->colParams().item(QString::number(DriveObject::ControlMode));
        if (mode->fValueRead() && (mode->iValue() == 2 || mode->iValue() == 4 || mode->iValue() == 5))
            modMain::SetFeedbackConnected(true);
    });
    if (!goOn)
        return;
    for (OnlineWindow *window : gOnlineWindows.LoadedWindows()) {
        if (!step([window] {
                if (window->Visible())
                    window->UpdateForm();
            }))
            return;
    }

    // A window that waits for the drive may change the caches meanwhile:
    // every value is routed as it was when the walk began. A parameter value
    // nobody read is no value of the drive's and goes to no window.
    struct Cached {
        int16_t object;
        int16_t subIndex;
        int32_t value;
    };
    QVector<Cached> values;
    if (gParamSet) {
        gParamSet->colParams().forEach([&values](const std::shared_ptr<clsParamTag> &param) {
            if (param->fValueRead())
                values.append({param->iObjIdx(), param->iSubIdx(), param->iValue()});
        });
    }
    gCANObjects.forEach([&values](const clsObjTag &tag) {
        if (tag.fKnown)
            values.append({tag.iObjIdx, tag.iSubIdx, tag.iValue});
    });
    for (const Cached &cached : values)
        modMain::ShowHeldValue(cached.object, cached.subIndex, cached.value);
    // A configuration window shows what the transfer read, or "not read";
    // a value the transfer did not read is no longer shown by any window,
    // also where that value was never read.
    if (gParamSet) {
        QVector<std::pair<int16_t, bool>> params;
        gParamSet->colParams().forEach([&params](const std::shared_ptr<clsParamTag> &param) {
            params.append({param->iObjIdx(), param->fValueRead()});
        });
        for (const auto &[object, read] : params) {
            if (read)
                modMain::WindowsFollowParam(object);
            else
                modMain::ParamValueLost(object);
        }
    }
}

} // namespace modWinUtil
