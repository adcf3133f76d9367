#pragma once

#include "comm/Caller.h"
#include "params/ParDescription.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// The parameter set of the connected drive: the description loaded from its
// description file, the current raw value of every parameter and the texts
// of the selected description language.
class clsParamSet {
public:
    clsParamSet() = default;

    const QString &sFamily() const { return m_sFamily; }
    void setSFamily(const QString &v) { m_sFamily = v; }
    int16_t iParSetNo() const { return m_iParSetNo; }
    void setIParSetNo(int16_t v) { m_iParSetNo = v; }
    int16_t iVersion() const { return m_iVersion; }
    void setIVersion(int16_t v) { m_iVersion = v; }
    // Every parameter in file order, keyed by ParamKey (decimal object index).
    const ParamCollection &colParams() const { return m_colParams; }
    ParamCollection &colParams() { return m_colParams; }
    void setColParams(const ParamCollection &v) { m_colParams = v; }
    const KeyedCollection<clsValKeyTag> &colLanguages() const { return m_colLanguages; }
    KeyedCollection<clsValKeyTag> &colLanguages() { return m_colLanguages; }
    void setColLanguages(const KeyedCollection<clsValKeyTag> &v) { m_colLanguages = v; }
    // The function sets of the selected language.
    const FunctionSets &colFunctionSets() const { return m_colFunctionSets; }
    FunctionSets &colFunctionSets() { return m_colFunctionSets; }
    void setColFunctionSets(const FunctionSets &v) { m_colFunctionSets = v; }
    const KeyedCollection<InscriptionSet> &colInscriptSets() const { return m_colInscriptSets; }
    KeyedCollection<InscriptionSet> &colInscriptSets() { return m_colInscriptSets; }
    void setColInscriptSets(const KeyedCollection<InscriptionSet> &v) { m_colInscriptSets = v; }
    // Recorder source names of the selected language (Key = number, Value = name).
    const KeyedCollection<clsValKeyTag> &colRecSelStrings() const { return m_colRecSelStrings; }
    KeyedCollection<clsValKeyTag> &colRecSelStrings() { return m_colRecSelStrings; }
    void setColRecSelStrings(const KeyedCollection<clsValKeyTag> &v) { m_colRecSelStrings = v; }
    // Parameter groups of the selected language, keyed by the decimal iStart.
    const KeyedCollection<clsPrintTitleTag> &colPrintTitles() const { return m_colPrintTitles; }
    KeyedCollection<clsPrintTitleTag> &colPrintTitles() { return m_colPrintTitles; }
    void setColPrintTitles(const KeyedCollection<clsPrintTitleTag> &v) { m_colPrintTitles = v; }
    // Drive sizes, keyed by the decimal iCode.
    const KeyedCollection<clsDeviceTypeTag> &colDeviceTypes() const { return m_colDeviceTypes; }
    KeyedCollection<clsDeviceTypeTag> &colDeviceTypes() { return m_colDeviceTypes; }
    void setColDeviceTypes(const KeyedCollection<clsDeviceTypeTag> &v) { m_colDeviceTypes = v; }

    // Loads the description file of set iParSetNo from the program folder,
    // for the drive that reports it. True when the set is loaded (also when
    // it is the set loaded last, with none of its values read); False when
    // the file is missing, refused or cannot be read, and then the set
    // loaded before stays whole, none of its values read: they are the
    // drive before's.
    bool ReadParIniFile(int32_t iParSetNo);
    // The display text of value iFunctionEntry in the function set of the
    // parameter with object index iObjIdx; the value's decimal text when
    // there is none.
    QString FunctionTerm(int32_t iObjIdx, int32_t iFunctionEntry) const;
    int16_t Language() const { return m_iLanguage; }
    // Publishes the texts of description language iNewValue (0 German, 1 other).
    void setLanguage(int16_t iNewValue);
    // The 4-digit device code whose defaults are in force.
    const QString &DeviceType() const { return m_sDeviceCode; }
    // Takes the device-dependent defaults of device code vNewValue into iInitValue.
    void setDeviceType(int32_t vNewValue);
    // iValue = iInitValue for every parameter.
    void InitializeValues();
    // Reads every parameter value from the drive, one at a time in file
    // order, with progress; the user decides whether to go on after a failed
    // read. Window updates and polling stay off meanwhile and the drive's
    // internal values open; on every way out both are restored, polling
    // switched on and every window updated (also after an upload that ended
    // early, unless the program is ending). False at once when the link is
    // not running.
    bool UpLoad();
    // The link refuses every read asked while another call waits for the
    // drive (a download, an Apply, an upload under way): an upload asked
    // then would tell each refusal as a read that failed. True while such a
    // call waits, once the user has been told that communication is pending.
    static bool TellCommPending();
    // What a read-back found of a value written in length bytes.
    enum class ReadBackFound {
        // The drive holds the value written: it took the write.
        Written,
        // It holds another: it did not take it.
        Other,
        // No value: the read got no answer, or one without data bytes. It
        // tells nothing of what the drive holds.
        Nothing,
    };
    // After a write that went out and got no valid answer: the drive may hold
    // the value all the same. One quiet read brings the set and the windows
    // to what the drive holds; when it brings no value, the parameter's value
    // is no longer taken for the drive's. WriteOrReadBack decides when. by:
    // the write's caller, whose end (cancelled passes) ends the read too.
    ReadBackFound ReadBack(int16_t iObjIdx, int16_t iSubIdx, int32_t written, int16_t length, const Caller &by = {});
    // A write of the value went out and nothing tells what the drive holds
    // now: the parameter's value is no longer taken for the drive's.
    void ValueInDoubt(int16_t iObjIdx, int16_t iSubIdx);
    // The record of object index Number; a missing one is a run-time error.
    const std::shared_ptr<clsParamTag> &Param(int32_t Number) const;
    // The display text of the current value of the parameter with object
    // index iObjIdx: the real value with its decimals and unit, or its
    // function-set text; "not read" for a value the drive did not give,
    // "###" for a parameter not in the set.
    QString FormatedParamValue(int32_t iObjIdx) const;

private:
    QString IniFile(int32_t iParSetNo) const;
    bool CheckSumOk(const QList<QByteArray> &lines, const QString &path) const;
    void TakeOver(ParDescription &&desc);
    // param's value is no longer taken for the drive's, and the windows that
    // show it say so.
    void LoseValue(clsParamTag &param);
    // LoseValue for every value read.
    void LoseAllValues();

    QString m_sFamily;
    int16_t m_iParSetNo = 0;
    int16_t m_iVersion = 0;
    ParamCollection m_colParams;
    KeyedCollection<clsValKeyTag> m_colLanguages;
    FunctionSets m_colFunctionSets;
    KeyedCollection<InscriptionSet> m_colInscriptSets;
    KeyedCollection<clsValKeyTag> m_colRecSelStrings;
    KeyedCollection<clsPrintTitleTag> m_colPrintTitles;
    KeyedCollection<clsDeviceTypeTag> m_colDeviceTypes;

    KeyedCollection<KeyedCollection<QString>> m_colDescrByLang;
    KeyedCollection<FunctionSets> m_colFuncSetsByLang;
    KeyedCollection<KeyedCollection<InscriptionSet>> m_colInscrSetsByLang;
    KeyedCollection<KeyedCollection<clsValKeyTag>> m_colRecSelByLang;
    KeyedCollection<KeyedCollection<clsPrintTitleTag>> m_colPrintTitlesByLang;

    int16_t m_iLanguage = 0;
    QString m_sDeviceCode;
    int32_t m_iLastSetNo = 0;
};

// The one parameter set, made by the start procedure and kept until exit.
extern std::unique_ptr<clsParamSet> gParamSet;

// gParamSet for a routine that cannot do without it; throws error 424
// ("Object required") when there is none.
clsParamSet &ParamSet();

// Writes one value to the drive (clsRS232::WriteValue; false without a
// communication object). Only a failed write whose request went out without
// a valid answer may have been taken by the drive: it is read back into
// gParamSet. A write the drive refused, or one that never left the program
// (link stopped, refused before sending), says nothing about the drive, so
// the value held and its read mark stay as they were.
// readBackDue: for writes repeated in passes, where a read after every
// failure would only be written over again; the read-back is then left to
// the caller once the passes end, and *readBackDue is set (never cleared: an
// answer lost in one pass is not undone by a refusal in the next); the value
// shows not read until then. by
// says who asks (Caller), e.g. the passes.
// A write whose read-back finds the value written has been taken: true. A
// failure is told unless vQuiet (after the read-back, so it says what is
// known): a write the drive did not take as the communication object tells
// it, one that may have been taken but brought no value back with "The drive
// did not answer.".
bool WriteOrReadBack(int16_t iObjIdx, int16_t iSubIdx, int32_t value, int16_t length, bool vQuiet,
                     bool *readBackDue = nullptr, const Caller &by = {});
// WriteOrReadBack without the question whether to write to a running drive,
// for a caller that asked it itself (clsRS232::MayWriteNow) and looked again
// at what it writes once the user answered: the program reads while the
// question waits.
bool WriteOrReadBackAsked(int16_t iObjIdx, int16_t iSubIdx, int32_t value, int16_t length, bool vQuiet,
                          bool *readBackDue = nullptr, const Caller &by = {});

// The message of writes that failed: "Failed to set " and the entries the
// drive did not take, and on a line of its own "Failed to set " and the
// entries that may have been taken (their read-back brought no value),
// followed by "The drive did not answer.". Empty when both lists are.
QString FailedToSetText(const QStringList &failed, const QStringList &unconfirmed);
