/*
 * Sets the default locale first, so it stays Chinese even when loading Qt's texts fails and
 * nullptr is returned.
 */
#include "controls/chinese_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace chinese_translation {

QTranslator* install(QCoreApplication& application)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // The application is the parent and deletes the translator at exit; the failure path deletes
    // it earlier, which also detaches it.
    auto* translator = new QTranslator(&application);
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace chinese_translation
