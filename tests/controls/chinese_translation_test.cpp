/*
 * Installs the Chinese translation on the running application, looks up texts that Qt's own
 * dialogs use, then undoes the installation and checks that the first text is back.
 */
#include "controls/chinese_translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Qt's standard buttons and file dialogs take their texts from these contexts.
TEST(ChineseTranslation, QtsOwnDialogTextsReadChinese)
{
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // install() changes it.
    const QLocale before;
    const QString english = QCoreApplication::translate("QPlatformTheme", "&Yes");
    QTranslator* translator = chinese_translation::install(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's translations (Debian qt6-translations-l10n) are missing";
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);
    EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QStringLiteral("是")));
    EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "Cancel").contains(QStringLiteral("取消")));
    EXPECT_TRUE(QCoreApplication::translate("QFileDialog", "File &name:").contains(QStringLiteral("文件名")));

    // The translator and the default locale apply to the whole process, so both are put back for
    // the tests that follow. The translator is removed before it is deleted, while the application
    // can still reach it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(before);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), english);
}

}  // namespace
