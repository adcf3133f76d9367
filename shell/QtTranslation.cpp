#include "shell/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace QtTranslation {

namespace {

// The list position of "Deutsch" in the localization's languages.
constexpr int32_t German = 2;

QPointer<QTranslator> s_installed;

} // namespace

void UseLanguage(int32_t language)
{
    if (!s_installed.isNull()) {
        QCoreApplication::removeTranslator(s_installed);
        delete s_installed;
    }
    if (language != German)
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // qtbase holds the texts of the widgets and the printer dialog.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    s_installed = translator;
}

} // namespace QtTranslation
