/*
 * Puts parameters and print titles straight into the global gParamSet, which must already exist,
 * and writes or reads whole files as raw bytes.
 */
#include "ParamFileRig.h"

#include "params/clsParamSet.h"

#include <QFile>
#include <memory>

void addFileParam(int number, int16_t type, int16_t value, const QString &description, int16_t digits,
                  const QString &unit)
{
    auto par = std::make_shared<clsParamTag>();
    par->setIParNum(static_cast<int16_t>(number));
    par->setIObjIdx(static_cast<int16_t>(0x2000 + number));
    par->setIType(type);
    par->setIValue(value);
    par->setFValueRead(true);
    par->setIMinimum(-32768);
    par->setIMaximum(32767);
    par->setIDigits(digits);
    par->setSUnit(unit);
    par->setIFuncSet(-1);
    par->setSDescription(description);
    // The key is the decimal object index, so P12 is stored under "8204". The limits span the
    // whole 16-bit range.
    gParamSet->colParams().add(QString::number(0x2000 + number), par);
}

void addPrintTitle(int start, const QString &title)
{
    clsPrintTitleTag tag;
    tag.setSTitle(title);
    tag.setIStart(static_cast<int16_t>(start));
    gParamSet->colPrintTitles().add(QString::number(start), tag);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A file that cannot be opened is silently left unwritten. readBytes likewise returns empty
    // bytes on failure, the same as for an empty file.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
