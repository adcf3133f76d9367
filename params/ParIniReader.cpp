/*
 * Parses the lines of a parameter description file into a ParDescription. GetLine sorts each line
 * into a section header, an item=value pair or a line to pass over. ReadSections offers the
 * current section to every Get* reader in turn; the reader whose section it is reads items up to
 * the next header and hands that header back for the next reader. A failing item is reported with
 * its text and the read goes on. Parameter, inscription and device-type items fill the block
 * opened by the latest NUMBER or CODE item, and print-title starts and texts wait aside until
 * AssemblePrintTitles joins them.
 */
#include "params/ParIniReader.h"

#include "comm/DriveObject.h"
#include "params/modParamSet.h"
#include "platform/AnsiText.h"
#include "platform/RuntimeError.h"
#include "services/modDUtil.h"

#include <QStringList>

namespace {

// Sections read whole; isLanguageSection refuses each of these, so a name that begins with a fixed
// language name is still never read as a language.
const QString kGeneral = QStringLiteral("GENERAL");
const QString kLanguages = QStringLiteral("LANGUAGES");
const QString kParameters = QStringLiteral("PARAMETERS");
const QString kDeviceTypes = QStringLiteral("DEVICETYPES");
const QString kDevDepIniValues = QStringLiteral("DEVDEPINIVALUES");
const QString kPrintTitleStarts = QStringLiteral("PRINTTITLESTARTS");
const QString kChecksum = QStringLiteral("CHECKSUM");

// Fixed beginnings of per-language sections: the digits after the name give the language key, so
// DESCRIPTIONS1 gives "1" and a bare DESCRIPTIONS gives "0".
const QString kDescriptions = QStringLiteral("DESCRIPTIONS");
const QString kFunctionSets = QStringLiteral("PARAMETERFUNCTIONSETS");
const QString kInscriptionSets = QStringLiteral("INSCRIPTIONSETS");
const QString kRecorderSelStrings = QStringLiteral("RECORDER SELSTRINGS");
const QString kPrintTitles = QStringLiteral("PRINTTITLES");

// The drive's parameter range: P0 to P2047, objects 0x2000 to 0x27FF.
constexpr int kMaxParNum = 2047;
// Decimals of a parameter value: 0 to 9.
constexpr int kMaxDigits = 9;

// Case is ignored, so [general] is read as [GENERAL].
bool isSection(const QString &section, const QString &name)
{
    return section.compare(name, Qt::CaseInsensitive) == 0;
}

// A whole-name section is never a language section of a reader whose fixed
// name it begins with: [PRINTTITLESTARTS] is read as the group starts
// wherever it stands, not as the titles of language 0.
bool isLanguageSection(const QString &section, const QString &fixedName)
{
    if (!section.startsWith(fixedName, Qt::CaseInsensitive))
        return false;
    for (const QString *whole : {&kGeneral, &kLanguages, &kParameters, &kDeviceTypes, &kDevDepIniValues,
                                 &kPrintTitleStarts, &kChecksum}) {
        if (isSection(section, *whole))
            return false;
    }
    return true;
}

// Returns the entry under key, first adding a default-built one, so the first item of a language
// creates that language's table.
template <typename T>
T &getOrAdd(KeyedCollection<T> &collection, const QString &key)
{
    if (!collection.contains(key))
        collection.add(key, T{});
    return collection.item(key);
}

} // namespace

namespace {

int16_t toInt16(const QString &value)
{
    // ParseInteger is given the full int16 bounds before the narrowing cast.
    return static_cast<int16_t>(modParamSet::ParseInteger(value, INT16_MIN, INT16_MAX));
}

// The decimal text of the number the digits at from give (blanks before them
// skipped, leading zeros dropped); "0" when no digit stands there.
QString leadingNumberKey(const QString &text, qsizetype from)
{
    qsizetype i = from;
    // Example: leadingNumberKey("Label 007", 5) skips the blank and collects "007".
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    QString digits;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        digits.append(text.at(i++));
    // Leading zeros go, so "007" and "7" give the same key "7"; a lone "0" stays.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

// The same for a value that may begin with a sign: "-1 Reverse" gives "-1".
QString leadingSignedKey(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    QString sign;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        if (text.at(i) == QLatin1Char('-'))
            sign = QStringLiteral("-");
        ++i;
    }
    const QString number = leadingNumberKey(text, i);
    // Only a minus is kept, and never on zero: "+5" gives "5" and "-0" gives "0".
    return number == QLatin1String("0") ? number : sign + number;
}

// Maps the file's unit code to the suffix shown after a value; any other code, such as 0, gives no
// unit.
QString unitText(int16_t code)
{
    switch (code) {
    case 1: return QStringLiteral(" Hz");
    case 2: return QStringLiteral(" %");
    case 3: return QStringLiteral(" sec");
    case 4: return QStringLiteral(" A");
    case 5: return QStringLiteral(" V");
    case 6: return QStringLiteral(" rpm");
    default: return QString();
    }
}

// Reports an item that belongs to a block no earlier item opened.
[[noreturn]] void throwNotOpen(const QString &what)
{
    throw RuntimeError(ErrNo::ObjectRequired, QStringLiteral("No %1 open for this item").arg(what));
}

} // namespace

// Every section the reader takes is written into desc.
ParIniReader::ParIniReader(const QList<QByteArray> &lines, ParDescription &desc) : m_lines(lines), m_desc(desc)
{
}

// Splits on '\n' and drops a '\r' at each line's end, so CRLF and LF files give the same lines;
// the empty piece after a final newline is removed.
QList<QByteArray> ParIniReader::SplitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Returns true with section set for a header, or with item and value for an item=value line;
// blanks, comments, tab-led lines and lines without '=' return false. The caller checks atEnd
// first.
bool ParIniReader::GetLine(QString &item, QString &value, QString &section)
{
    item.clear();
    value.clear();
    section.clear();
    // m_next moves on even for a skipped line, so every call uses up exactly one line.
    const QString line = modDUtil::Trim(AnsiText::fromAnsi(m_lines.at(m_next++)));
    if (line.isEmpty() || line.startsWith(QLatin1Char('\t')) || line.startsWith(QLatin1Char(';'))
        || line.startsWith(QLatin1String("/*")))
        return false;
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'), 1);
        // A header without ']' is reported and treated as no line, so the items under it go on
        // into the section read before.
        if (close < 0) {
            modDUtil::ShowError(QStringLiteral("GetLine"), ErrNo::Program,
                                QStringLiteral("Section header without ']'"),
                                QStringLiteral("Reading Line '%1'").arg(line));
            return false;
        }
        // Blanks inside the brackets are trimmed: "[ PARAMETERS ]" gives "PARAMETERS".
        section = modDUtil::Trim(line.mid(1, close - 1));
        return true;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    // Only the name is trimmed on the right; the value keeps everything after the first '=', so
    // "Name = a=b" gives value " a=b".
    item = modDUtil::RTrim(line.left(eq));
    value = line.mid(eq + 1);
    return true;
}

// Passes over lines up to the next header and puts it in section; when the file ends first,
// section keeps its old text.
void ParIniReader::SkipSection(QString &section)
{
    QString item, value, header;
    while (!atEnd()) {
        if (GetLine(item, value, header) && !header.isEmpty()) {
            section = header;
            return;
        }
    }
}

template <typename Handler>
void ParIniReader::ReadItems(QString &section, const QString &procName, bool sectionInReport, Handler handle)
{
    // section is overwritten by the header that ends the items, so readSection keeps the name read
    // for error reports.
    const QString readSection = section;
    QString item, value, header;
    // When the file ends, section keeps the name just read; ReadSections then stops on atEnd.
    while (!atEnd()) {
        if (!GetLine(item, value, header))
            continue;
        if (!header.isEmpty()) {
            section = header;
            return;
        }
        // A throwing handler costs only its own item: it is shown with item and value, and the
        // next line is read.
        try {
            handle(item, value);
        } catch (const std::exception &) {
            QString extra = QStringLiteral("Item: %1, Value: %2").arg(item, value);
            if (sectionInReport)
                extra += QStringLiteral(", Section: ") + readSection;
            modDUtil::ShowError(procName, extra);
        }
    }
}

template <typename Handler>
void ParIniReader::ReadLanguageSections(QString &section, const QString &fixedName, const QString &procName,
                                        Handler handle)
{
    // Reads consecutive language sections of one kind, such as DESCRIPTIONS0 then DESCRIPTIONS1,
    // each under its own key, until a section of another reader or the end of the file.
    if (!isLanguageSection(section, fixedName))
        return;
    do {
        // Two sections of one language (DESCRIPTIONS and DESCRIPTIONS0) add
        // to the same table; their items are checked one by one.
        const QString langKey = leadingNumberKey(section, fixedName.size());
        ReadItems(section, procName, true, [&](const QString &item, const QString &value) {
            handle(langKey, item, value);
        });
    } while (!atEnd() && isLanguageSection(section, fixedName));
}

void ParIniReader::ReadSections()
{
    QString section;
    // Lines before the first header are passed over; with no header at all, section stays empty
    // and nothing is read.
    SkipSection(section);
    QString remembered;
    bool haveRemembered = false;
    // A reader whose section it is not returns at once, so in one pass consecutive sections in
    // this order are each taken by their reader.
    while (!section.isEmpty()) {
        GetGenerals(section);
        GetLanguages(section);
        GetParameters(section);
        GetDescriptions(section);
        GetFunctionSets(section);
        GetInscriptionSets(section);
        GetDeviceTypes(section);
        GetDevDepInitVals(section);
        GetRecorderSelStrings(section);
        GetPrintTitleStarts(section);
        GetPrintTitles(section);
        // [CHECKSUM] ends the read; nothing after it is parsed.
        if (isSection(section, kChecksum) || atEnd())
            break;
        // A section that no reader takes would hold the loop: the second
        // pass that ends on it skips it.
        if (haveRemembered && isSection(section, remembered)) {
            SkipSection(section);
        } else {
            remembered = section;
            haveRemembered = true;
        }
    }
}

void ParIniReader::GetGenerals(QString &section)
{
    if (!isSection(section, kGeneral))
        return;
    ReadItems(section, QStringLiteral("GetGenerals"), false, [this](const QString &item, const QString &value) {
        const QString name = item.toUpper();
        // Names compare in upper case; other items of [GENERAL] are ignored.
        if (name == QLatin1String("FAMILY"))
            m_desc.sFamily = value;
        else if (name == QLatin1String("PARAMETERSETNUMBER"))
            m_desc.iParSetNo = toInt16(value);
        else if (name == QLatin1String("VERSION"))
            m_desc.iVersion = toInt16(value);
    });
}

void ParIniReader::GetLanguages(QString &section)
{
    if (!isSection(section, kLanguages))
        return;
    ReadItems(section, QStringLiteral("GetLanguages"), false, [this](const QString &item, const QString &value) {
        // The key is the number after the first eight characters of the item name, e.g.
        // "Language1" gives "1".
        const QString key = leadingNumberKey(item, 8);
        m_desc.colLanguages.add(key, clsValKeyTag(key, value));
    });
}

void ParIniReader::GetParameters(QString &section)
{
    if (!isSection(section, kParameters))
        return;
    // Clearing the block before and after keeps items of this section out of a record from an
    // earlier [PARAMETERS].
    m_curParam.reset();
    m_paramBlockDropped = false;
    ReadItems(section, QStringLiteral("GetParameters"), false, [this](const QString &item, const QString &value) {
        ReadParameterItem(item, value);
    });
    m_curParam.reset();
}

void ParIniReader::ReadParameterItem(const QString &item, const QString &value)
{
    const QString name = item.toUpper();
    // An item ending in NUMBER opens a new record; the items after it fill that record until the
    // next NUMBER.
    if (name.endsWith(QLatin1String("NUMBER"))) {
        m_curParam.reset();
        // Marked dropped before parsing: when the number is refused or the add throws, the block's
        // other items are skipped quietly instead of each being reported.
        m_paramBlockDropped = true;
        const auto parNum = static_cast<int16_t>(modParamSet::ParseInteger(value, 0, kMaxParNum));
        auto record = std::make_shared<clsParamTag>();
        record->setIParNum(parNum);
        // The record is filed under the decimal text of its object index, as DriveObject::Param
        // gives it for the parameter number.
        record->setIObjIdx(DriveObject::Param(parNum));
        // -1 means no inscription set until an INSCRIPTSET item gives one.
        record->setIInscrSet(-1);
        m_desc.colParams.add(QString::number(record->iObjIdx()), record);
        m_curParam = record;
        // The block counts as opened only once the record is stored.
        m_paramBlockDropped = false;
        return;
    }
    static const QStringList known = {
        QStringLiteral("NAME"), QStringLiteral("EEPROMADR"), QStringLiteral("TYPE"),
        QStringLiteral("MINIMUM"), QStringLiteral("MAXIMUM"), QStringLiteral("INITVALUE"),
        QStringLiteral("UNIT"), QStringLiteral("DIGITS"), QStringLiteral("FUNCTIONSET"),
        QStringLiteral("INSCRIPTSET"), QStringLiteral("CONFIGSTRING")};
    qsizetype which = -1;
    // Names match by their ending, so a prefix before the field name does not matter; the first
    // match in list order wins.
    for (qsizetype i = 0; i < known.size() && which < 0; ++i) {
        if (name.endsWith(known.at(i)))
            which = i;
    }
    // Item names that end in none of the known fields are ignored without a report.
    if (which < 0)
        return;
    // Without an open record an item is dropped quietly after a refused NUMBER, and reported when
    // no NUMBER came before it in the section.
    if (!m_curParam) {
        if (m_paramBlockDropped)
            return;
        throwNotOpen(QStringLiteral("parameter"));
    }
    clsParamTag &p = *m_curParam;
    switch (which) {
    case 0: p.setSName(value); break;
    // The address is bounded to 0 to 255, so the cast to uint8_t keeps its value.
    case 1: p.setIEEPromAdr(static_cast<uint8_t>(modParamSet::ParseInteger(value, 0, 255))); break;
    case 2: p.setIType(toInt16(value)); break;
    case 3: p.setIMinimum(toInt16(value)); break;
    case 4: p.setIMaximum(toInt16(value)); break;
    case 5: p.setIInitValue(toInt16(value)); break;
    // The unit code is turned into its display suffix when read.
    case 6: p.setSUnit(unitText(toInt16(value))); break;
    // A value's scale is 10^-digits; beyond these the edit dialog would
    // divide by a scale that is 0 in single precision.
    case 7: p.setIDigits(static_cast<int16_t>(modParamSet::ParseInteger(value, 0, kMaxDigits))); break;
    case 8: p.setIFuncSet(toInt16(value)); break;
    case 9: p.setIInscrSet(toInt16(value)); break;
    case 10: p.setSConfigWin(GetConfigData(value)); break;
    }
}

QString ParIniReader::GetConfigData(const QString &configString)
{
    // Only the window name before the first '/' is kept: "frmX/1/2" gives "frmX".
    const QStringList parts = configString.split(QLatin1Char('/'));
    QString window = modDUtil::Trim(parts.first());
    // An empty name or NO_CONFIG, in any case, opens the generic edit dialog.
    if (window.isEmpty() || window.compare(QLatin1String("NO_CONFIG"), Qt::CaseInsensitive) == 0)
        window = QStringLiteral("frmEditParameter");
    // The numbers after the window name are checked, not kept: the window a
    // parameter opens is chosen by its number.
    try {
        // Only the first three numbers after the name are checked; an empty last part, as after a
        // trailing '/', is passed over, while an empty part before another is still given to
        // ParseInteger.
        for (qsizetype i = 1; i < parts.size() && i <= 3; ++i) {
            const QString number = modDUtil::Trim(parts.at(i));
            if (!number.isEmpty() || i < parts.size() - 1)
                modParamSet::ParseInteger(number, INT16_MIN, INT16_MAX);
        }
    } catch (const std::exception &) {
        // A refused number is reported, yet the window name is returned all the same.
        modDUtil::ShowError(QStringLiteral("GetConfigData"),
                            QStringLiteral("Configuration string:\r\n") + configString);
    }
    return window;
}

void ParIniReader::GetDescriptions(QString &section)
{
    ReadLanguageSections(section, kDescriptions, QStringLiteral("GetDescriptions"),
                         [this](const QString &lang, const QString &item, const QString &value) {
                             // The key is the number after the item's first nine characters, e.g.
                             // "Parameter12" gives "12".
                             getOrAdd(m_desc.colDescrByLang, lang).add(leadingNumberKey(item, 9), value);
                         });
}

void ParIniReader::GetFunctionSets(QString &section)
{
    ReadLanguageSections(section, kFunctionSets, QStringLiteral("GetFunctionSets"),
                         [this](const QString &lang, const QString &item, const QString &value) {
                             ReadFunctionSetItem(getOrAdd(m_desc.colFuncSetsByLang, lang), item, value);
                         });
}

void ParIniReader::ReadFunctionSetItem(FunctionSets &sets, const QString &item, const QString &value)
{
    const QString name = item.toUpper();
    if (name.endsWith(QLatin1String("NUMBER"))) {
        // A NUMBER item opens a set under its value text exactly as written.
        sets.add(value, FunctionSet{});
    } else if (name.contains(QLatin1String("FUNCTION"))) {
        // The set key is the number after the item's first three characters, e.g. "Set2Function1"
        // gives "2".
        const QString setKey = leadingNumberKey(item, 3);
        // Only a set opened in this language takes entries.
        if (!sets.contains(setKey))
            throwNotOpen(QStringLiteral("function set ") + setKey);
        // Each entry is filed under the leading signed number of its value and keeps the whole
        // text: "-1 Reverse" goes under "-1".
        sets.item(setKey).add(leadingSignedKey(value), value);
    }
}

void ParIniReader::GetInscriptionSets(QString &section)
{
    // Cursors are cleared on each call, so a label from an earlier group of sections is never
    // continued.
    m_curInscrSetKey.clear();
    m_curLabelKey.clear();
    ReadLanguageSections(section, kInscriptionSets, QStringLiteral("GetInscriptionSets"),
                         [this](const QString &lang, const QString &item, const QString &value) {
                             ReadInscriptionItem(getOrAdd(m_desc.colInscrSetsByLang, lang), item, value);
                         });
}

void ParIniReader::ReadInscriptionItem(KeyedCollection<InscriptionSet> &sets, const QString &item,
                                       const QString &value)
{
    const QString name = item.toUpper();
    if (name.endsWith(QLatin1String("NUMBER"))) {
        // Cleared before the add: when it throws, no set stays open and the labels after it are
        // reported.
        m_curInscrSetKey.clear();
        m_curLabelKey.clear();
        sets.add(value, InscriptionSet{});
        m_curInscrSetKey = value;
        return;
    }
    const qsizetype labelAt = name.indexOf(QLatin1String("LABEL"));
    if (labelAt >= 0) {
        if (m_curInscrSetKey.isEmpty())
            throwNotOpen(QStringLiteral("inscription set"));
        // The label key is the number right after LABEL in the item name: "Label3" gives "3", a
        // bare "Label" gives "0".
        const QString labelKey = leadingNumberKey(item, labelAt + 5);
        clsInscriptTag label;
        label.setSLabel(value);
        sets.item(m_curInscrSetKey).add(labelKey, label);
        m_curLabelKey = labelKey;
        return;
    }
    // Empty texts are passed over before the name is even looked at.
    if (value.isEmpty())
        return;
    // Matched by substring with ONTEXT first, then OFFTEXT, then AUX, so a name holding two of
    // these goes to the first.
    const bool onText = name.contains(QLatin1String("ONTEXT"));
    const bool offText = !onText && name.contains(QLatin1String("OFFTEXT"));
    const bool aux = !onText && !offText && name.contains(QLatin1String("AUX"));
    if (!onText && !offText && !aux)
        return;
    if (m_curInscrSetKey.isEmpty() || m_curLabelKey.isEmpty())
        throwNotOpen(QStringLiteral("inscription label"));
    clsInscriptTag &label = sets.item(m_curInscrSetKey).item(m_curLabelKey);
    if (onText)
        label.setSOnText(value);
    else if (offText)
        label.setSOffText(value);
    else
        label.setIFlags(toInt16(value));
}

void ParIniReader::GetDeviceTypes(QString &section)
{
    if (!isSection(section, kDeviceTypes))
        return;
    // Cursors are reset per section, as for parameters.
    m_curDeviceKey.clear();
    m_deviceBlockDropped = false;
    ReadItems(section, QStringLiteral("GetDeviceTypes"), false, [this](const QString &item, const QString &value) {
        ReadDeviceTypeItem(item, value);
    });
    m_curDeviceKey.clear();
}

void ParIniReader::ReadDeviceTypeItem(const QString &item, const QString &value)
{
    const QString name = item.toUpper();
    // An item ending in CODE opens a device type filed under the decimal text of its parsed code,
    // so "007" and "7" share the key "7".
    if (name.endsWith(QLatin1String("CODE"))) {
        m_curDeviceKey.clear();
        // Marked dropped until stored, so items after a refused code are skipped quietly.
        m_deviceBlockDropped = true;
        clsDeviceTypeTag device;
        device.setICode(toInt16(value));
        const QString key = QString::number(device.iCode());
        m_desc.colDeviceTypes.add(key, device);
        m_curDeviceKey = key;
        m_deviceBlockDropped = false;
        return;
    }
    using Setter = void (clsDeviceTypeTag::*)(const QString &);
    // MAXCURRENT before CURRENT, which it ends in as well.
    static const QList<QPair<QString, Setter>> fields = {
        {QStringLiteral("NAME"), &clsDeviceTypeTag::setSName},
        {QStringLiteral("POWER"), &clsDeviceTypeTag::setSPower},
        {QStringLiteral("INPUT"), &clsDeviceTypeTag::setSInput},
        {QStringLiteral("TORQUE"), &clsDeviceTypeTag::setSTorque},
        {QStringLiteral("MAXCURRENT"), &clsDeviceTypeTag::setSMaxCurrent},
        {QStringLiteral("CURRENT"), &clsDeviceTypeTag::setSCurrent},
        {QStringLiteral("DISS"), &clsDeviceTypeTag::setSDiss},
    };
    // The first ending that matches sets its field; other device-type items are ignored.
    for (const auto &[ending, setter] : fields) {
        if (!name.endsWith(ending))
            continue;
        if (m_curDeviceKey.isEmpty()) {
            if (m_deviceBlockDropped)
                return;
            throwNotOpen(QStringLiteral("device type"));
        }
        (m_desc.colDeviceTypes.item(m_curDeviceKey).*setter)(value);
        return;
    }
}

void ParIniReader::GetDevDepInitVals(QString &section)
{
    if (!isSection(section, kDevDepIniValues))
        return;
    ReadItems(section, QStringLiteral("GetDevDepInitVals"), false, [this](const QString &item, const QString &value) {
        // Example: "P12_0003" gives parameter 12 from the digits after the first character and
        // device code "0003" from the last four characters.
        const int parNum = modParamSet::ParseInteger(leadingNumberKey(item, 1), 0, kMaxParNum);
        const QString deviceCode = item.right(4);
        const int16_t initValue = toInt16(value);
        // The parameter's record must already exist, which needs its [PARAMETERS] block earlier in
        // the file.
        const auto &record = m_desc.colParams.item(QString::number(DriveObject::Param(parNum)));
        record->colDevDepInitVals().add(deviceCode, clsValKeyTag(deviceCode, initValue));
    });
}

void ParIniReader::GetRecorderSelStrings(QString &section)
{
    ReadLanguageSections(section, kRecorderSelStrings, QStringLiteral("GetRecorderSelStrings"),
                         [this](const QString &lang, const QString &item, const QString &value) {
                             // The count item holds no source name and is passed over.
                             if (item.compare(QLatin1String("SelStringsCount"), Qt::CaseInsensitive) == 0)
                                 return;
                             // The source key is the number after the item's first nine
                             // characters.
                             const QString key = leadingNumberKey(item, 9);
                             getOrAdd(m_desc.colRecSelByLang, lang).add(key, clsValKeyTag(key, value));
                         });
}

void ParIniReader::GetPrintTitleStarts(QString &section)
{
    if (!isSection(section, kPrintTitleStarts))
        return;
    ReadItems(section, QStringLiteral("GetPrintTitleStarts"), false,
              [this](const QString &item, const QString &value) {
                  // Example: "Title3=120" files start 120 under group "3"; the start is parsed and
                  // stored again as decimal text.
                  const QString key = leadingNumberKey(item, 5);
                  const int16_t start = toInt16(value);
                  m_colTitleStarts.add(key, clsValKeyTag(key, QString::number(start)));
              });
}

void ParIniReader::GetPrintTitles(QString &section)
{
    ReadLanguageSections(section, kPrintTitles, QStringLiteral("GetPrintTitles"),
                         [this](const QString &lang, const QString &item, const QString &value) {
                             // Texts wait per language, keyed by group number, until
                             // AssemblePrintTitles pairs them with the starts.
                             getOrAdd(m_colTitleTextsByLang, lang).add(leadingNumberKey(item, 5), value);
                         });
}

void ParIniReader::AssemblePrintTitles()
{
    try {
        // Title texts with no start group at all count as an error.
        if (!m_colTitleTextsByLang.isEmpty() && m_colTitleStarts.isEmpty())
            modDUtil::RaiseError(QStringLiteral("Print titles without [PRINTTITLESTARTS]"));
        for (int l = 0; l < m_colTitleTextsByLang.count(); ++l) {
            const QString &lang = m_colTitleTextsByLang.keys().at(l);
            const KeyedCollection<QString> &texts = m_colTitleTextsByLang.at(l);
            KeyedCollection<clsPrintTitleTag> titles;
            // One title per start group, in the order the starts were listed, each filed under its
            // start.
            for (int g = 0; g < m_colTitleStarts.count(); ++g) {
                const clsValKeyTag &start = m_colTitleStarts.at(g);
                clsPrintTitleTag title;
                title.setIStart(static_cast<int16_t>(start.Value().toInt()));
                title.setSTitle(texts.item(start.Key()));
                title.setITitleNo(static_cast<int16_t>(start.Key().toInt()));
                titles.add(QString::number(title.iStart()), title);
            }
            for (int g = 0; g < titles.count(); ++g) {
                const bool last = g + 1 == titles.count();
                // Each range ends just before the next group's start and the last ends at 990:
                // starts 1 and 100 give 1 to 99 and 100 to 990. The starts must be listed rising
                // for every range to hold.
                titles.at(g).setIEnd(last ? int16_t(990) : static_cast<int16_t>(titles.at(g + 1).iStart() - 1));
            }
            m_desc.colPrintTitlesByLang.add(lang, titles);
        }
    } catch (const std::exception &) {
        modDUtil::ShowError(QStringLiteral("AssemblePrintTitles"));
    }
    // Both aside collections are emptied whatever happened, so a later assembly begins from
    // nothing.
    m_colTitleStarts.clear();
    m_colTitleTextsByLang.clear();
}
