#pragma once

#include "params/clsValKeyTag.h"
#include "platform/KeyedCollection.h"

#include <QString>
#include <cstdint>

// One drive parameter as its description file defines it, with its current
// raw value. Records are shared (std::shared_ptr) between the parameter set
// and whoever holds one; the parameter set's tables own them.
class clsParamTag {
public:
    int16_t iParNum() const { return m_iParNum; }
    void setIParNum(int16_t v) { m_iParNum = v; }
    int16_t iObjIdx() const { return m_iObjIdx; }
    void setIObjIdx(int16_t v) { m_iObjIdx = v; }
    int16_t iSubIdx() const { return m_iSubIdx; }
    void setISubIdx(int16_t v) { m_iSubIdx = v; }
    const QString &sName() const { return m_sName; }
    void setSName(const QString &v) { m_sName = v; }
    uint8_t iEEPromAdr() const { return m_iEEPromAdr; }
    void setIEEPromAdr(uint8_t v) { m_iEEPromAdr = v; }
    const QString &sDescription() const { return m_sDescription; }
    void setSDescription(const QString &v) { m_sDescription = v; }
    int16_t iType() const { return m_iType; }
    void setIType(int16_t v) { m_iType = v; }
    int16_t iValue() const { return m_iValue; }
    void setIValue(int16_t v) { m_iValue = v; }
    // iValue is the drive's: read, polled or taken by the drive in a write.
    // A parameter whose read failed, or that no read has reached since its
    // description was loaded, holds a value nobody read, which is never
    // shown, saved or written as if it were the drive's.
    bool fValueRead() const { return m_fValueRead; }
    void setFValueRead(bool v) { m_fValueRead = v; }
    int16_t iInitValue() const { return m_iInitValue; }
    void setIInitValue(int16_t v) { m_iInitValue = v; }
    int16_t iMinimum() const { return m_iMinimum; }
    void setIMinimum(int16_t v) { m_iMinimum = v; }
    int16_t iMaximum() const { return m_iMaximum; }
    void setIMaximum(int16_t v) { m_iMaximum = v; }
    const QString &sUnit() const { return m_sUnit; }
    void setSUnit(const QString &v) { m_sUnit = v; }
    int16_t iDigits() const { return m_iDigits; }
    void setIDigits(int16_t v) { m_iDigits = v; }
    int16_t iFuncSet() const { return m_iFuncSet; }
    void setIFuncSet(int16_t v) { m_iFuncSet = v; }
    int16_t iInscrSet() const { return m_iInscrSet; }
    void setIInscrSet(int16_t v) { m_iInscrSet = v; }
    const QString &sConfigWin() const { return m_sConfigWin; }
    void setSConfigWin(const QString &v) { m_sConfigWin = v; }
    // Device-dependent defaults: Key = 4-character device code, Value = raw default.
    const KeyedCollection<clsValKeyTag> &colDevDepInitVals() const { return m_colDevDepInitVals; }
    KeyedCollection<clsValKeyTag> &colDevDepInitVals() { return m_colDevDepInitVals; }
    void setColDevDepInitVals(const KeyedCollection<clsValKeyTag> &v) { m_colDevDepInitVals = v; }

    // May the user edit the parameter (list, edit dialog, loading a file)?
    // Maintenance parameters need maintenance mode, and excludeMaintParams
    // shuts them out even then.
    bool IsEditAbleParam(bool excludeMaintParams = false) const;
    // One of the ordinary editable parameters, maintenance mode aside.
    bool IsEditParam() const;
    bool IsSaveParam() const;
    // The drive takes a write of this parameter only while it is stopped.
    bool IsOffParam() const;
    // iValue x 10^-iDigits; a result outside single precision beeps and gives 0.
    float ValueReal() const;

private:
    int16_t m_iParNum = 0;
    int16_t m_iObjIdx = 0;
    int16_t m_iSubIdx = 0;
    QString m_sName;
    uint8_t m_iEEPromAdr = 0;
    QString m_sDescription;
    int16_t m_iType = 0;
    int16_t m_iValue = 0;
    bool m_fValueRead = false;
    int16_t m_iInitValue = 0;
    int16_t m_iMinimum = 0;
    int16_t m_iMaximum = 0;
    QString m_sUnit;
    int16_t m_iDigits = 0;
    int16_t m_iFuncSet = 0;
    int16_t m_iInscrSet = 0;
    QString m_sConfigWin;
    KeyedCollection<clsValKeyTag> m_colDevDepInitVals;
};
