#include "shell/ConfigWindowTable.h"

#include "ctrlcfg/windows/frmAccDec.h"
#include "ctrlcfg/windows/frmAnalogInpGrf.h"
#include "ctrlcfg/windows/frmCfgPosSet.h"
#include "ctrlcfg/windows/frmCtrlInpSel.h"
#include "ctrlcfg/windows/frmDCBrake.h"
#include "ctrlcfg/windows/frmListAndVal.h"
#include "ctrlcfg/windows/frmPI_Ctrl.h"
#include "ctrlcfg/windows/frmTestGenerator.h"
#include "ctrlcfg/windows/frmUfPerCurve.h"
#include "motorcfg/windows/frmBHCurve.h"
#include "motorcfg/windows/frmCatalogMotorValues.h"
#include "motorcfg/windows/frmFeedback.h"
#include "motorcfg/windows/frmMaximums.h"
#include "motorcfg/windows/frmMotorProtection.h"
#include "motorcfg/windows/frmMotorType.h"
#include "motorcfg/windows/frmPwrInputType.h"
#include "params/windows/frmEditParameter.h"

namespace ConfigWindowTable {

namespace {

using namespace CtrlSchemeModel;

// The key is the class's name, so a row cannot load another window than the
// one it names.
template <class W>
ConfigWindowRow row(QVector<ParRange> parameters, QVector<HotSpotTarget> hotSpots = {})
{
    return {QString::fromLatin1(W::staticMetaObject.className()), [] { return ChildWindow::Load<W>(); },
            std::move(parameters), std::move(hotSpots)};
}

} // namespace

const QVector<ConfigWindowRow> &Rows()
{
    // The generic dialog serves every parameter no row holds. The limits
    // take P74 from the controllers' row, the feedback P106 to P109 from the
    // motor type's. The motor catalog window serves no parameter.
    static const QVector<ConfigWindowRow> rows{
        row<frmEditParameter>({}, {{ReferenceSourceHotSpot, 22}, {InverterHotSpot, 25}}),
        row<frmAccDec>({{1, 1}, {2, 2}, {6, 6}, {7, 7}, {90, 90}, {603, 603}, {604, 604}}, {{RampsHotSpot, 1}}),
        row<frmAnalogInpGrf>({{30, 30}, {31, 31}, {34, 34}, {35, 35}, {37, 37}, {38, 38}, {32, 32}}),
        row<frmBHCurve>({{114, 116}}, {{MagnetisingCurveHotSpot}}),
        row<frmCfgPosSet>({{700, 797}}),
        row<frmDCBrake>({{80, 81}}, {{DCBrakeHotSpot}}),
        row<frmFeedback>({{69, 71}, {106, 109}, {126, 127}}, {{EncoderHotSpot}}),
        row<frmCtrlInpSel>({{40, 44}, {45, 49}, {50, 54}, {610, 614}, {500, 504}, {520, 524}, {530, 534}, {540, 544}}),
        row<frmListAndVal>({{55, 55}, {56, 56}, {57, 57}, {58, 58}, {550, 552}, {570, 572}}),
        row<frmMaximums>({{4, 4}, {5, 5}, {8, 8}, {3, 3}, {74, 74}, {221, 221}}, {{LimitsHotSpot}}),
        row<frmMotorProtection>({{120, 121}}),
        row<frmMotorType>({{100, 113}}),
        row<frmCatalogMotorValues>({}),
        row<frmPI_Ctrl>({{72, 78}},
                        {{SpeedControllerHotSpot, 72}, {FluxControllerHotSpot, 77}, {CurrentControllersHotSpot, 75}}),
        row<frmPwrInputType>({{240, 253}}),
        row<frmTestGenerator>({{230, 233}}),
        row<frmUfPerCurve>({{60, 63}}, {{VfCurveHotSpot}}),
    };
    return rows;
}

} // namespace ConfigWindowTable
