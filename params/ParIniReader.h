#pragma once

#include "params/ParDescription.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads the sections of a parameter description file, already split into its
// lines of 8-bit text, into a ParDescription. Each line error is reported
// through the error report naming the routine that met it, and the load goes
// on: a bad value drops that value only.
class ParIniReader {
public:
    ParIniReader(const QList<QByteArray> &lines, ParDescription &desc);

    // Skips to the first header, then reads section after section up to
    // "[CHECKSUM]" or the end of the file.
    void ReadSections();
    // Builds the per-language group lists from the starts and the titles.
    void AssemblePrintTitles();

    // Splits a file's bytes into lines: LF ends a line, a CR before it is
    // not part of the line.
    static QList<QByteArray> SplitLines(const QByteArray &bytes);

private:
    bool atEnd() const { return m_next >= m_lines.size(); }
    bool GetLine(QString &item, QString &value, QString &section);
    void SkipSection(QString &section);

    void GetGenerals(QString &section);
    void GetLanguages(QString &section);
    void GetParameters(QString &section);
    void GetDescriptions(QString &section);
    void GetFunctionSets(QString &section);
    void GetInscriptionSets(QString &section);
    void GetDeviceTypes(QString &section);
    void GetDevDepInitVals(QString &section);
    void GetRecorderSelStrings(QString &section);
    void GetPrintTitleStarts(QString &section);
    void GetPrintTitles(QString &section);

    void ReadParameterItem(const QString &item, const QString &value);
    QString GetConfigData(const QString &configString);
    void ReadFunctionSetItem(FunctionSets &sets, const QString &item, const QString &value);
    void ReadInscriptionItem(KeyedCollection<InscriptionSet> &sets, const QString &item, const QString &value);
    void ReadDeviceTypeItem(const QString &item, const QString &value);

    // Reads the items of one section through handle; each item's error is
    // reported under procName with the item, its value and, when
    // sectionInReport, the section.
    template <typename Handler>
    void ReadItems(QString &section, const QString &procName, bool sectionInReport, Handler handle);
    // The language-numbered sections: every section whose name begins with
    // fixedName belongs to the reader, keyed by the number that follows.
    template <typename Handler>
    void ReadLanguageSections(QString &section, const QString &fixedName, const QString &procName, Handler handle);

    const QList<QByteArray> &m_lines;
    qsizetype m_next = 0;
    ParDescription &m_desc;

    // The block being read in [PARAMETERS] and [DEVICETYPES]; a block whose
    // opening item was refused is dropped whole, silently after its one report.
    std::shared_ptr<clsParamTag> m_curParam;
    bool m_paramBlockDropped = false;
    QString m_curDeviceKey;
    bool m_deviceBlockDropped = false;
    // The open inscription set and label of the language section being read.
    QString m_curInscrSetKey;
    QString m_curLabelKey;

    // The raw print-title tables, which live only during a load.
    KeyedCollection<clsValKeyTag> m_colTitleStarts;                   // group number -> first parameter
    KeyedCollection<KeyedCollection<QString>> m_colTitleTextsByLang;  // language -> group number -> title
};
