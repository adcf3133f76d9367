// The motor-file menus of the main window and the sample files of the
// program folder.
#include "params/ParamFileRig.h"

#include "params/clsParamSet.h"
#include "params/modFile.h"
#include "shell/frmMain.h"
#include "shell/ProgramWindows.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/TestLanguage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder and a main window. gMotorFileDir points at "MotorFiles/"
// inside that folder, with a trailing slash, because names are appended to it directly.
class MotorFileMenus : public testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        useLanguage(1);
        ASSERT_TRUE(dir.isValid());
        main = new frmMain;
        ProgramWindows::Install();
        modFile::gMotorFileDir = path(QStringLiteral("MotorFiles/"));
    }
    void TearDown() override
    {
        delete main.data();
        runDeletions();
        resetProgramState();
    }

    // Disabled items get " (off)" appended, so text and enabled state are compared in a single
    // list.
    static QStringList texts(const QVector<QAction *> &items)
    {
        QStringList out;
        for (const QAction *item : items)
            out << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return out;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ScriptedPromptInstaller prompt;
    QPointer<frmMain> main;
};

TEST_F(MotorFileMenus, BothMenusListTheFolderTreeSorted)
{
    // Only .mof files count, in any case (d.MOF is listed) and in any subfolder, each named by its
    // relative path without the extension. notes.txt is left out and the dot file is kept as
    // ".hidden".
    QDir(dir.path()).mkpath(QStringLiteral("MotorFiles/Sub/Deeper"));
    for (const char *name : {"MotorFiles/b.mof", "MotorFiles/A.mof", "MotorFiles/notes.txt", "MotorFiles/.hidden.mof",
                             "MotorFiles/Sub/c.mof", "MotorFiles/Sub/Deeper/d.MOF", "MotorFiles/a.mof"})
        writeBytes(path(QString::fromLatin1(name)), "1\t1\tx\r\n");

    modFile::ListMotorFiles();
    const QStringList expected = {QStringLiteral(".hidden"), QStringLiteral("A"), QStringLiteral("a"),
                                  QStringLiteral("b"), QStringLiteral("Sub/c"), QStringLiteral("Sub/Deeper/d")};
    // A and a compare equal, so the swap puts them in a fixed order before the whole list is
    // compared.
    QStringList sorted = modFile::MotorFiles();
    // "A" and "a" compare equal and keep the order the folder listed them in.
    if (sorted.indexOf(QStringLiteral("a")) < sorted.indexOf(QStringLiteral("A")))
        sorted.swapItemsAt(sorted.indexOf(QStringLiteral("a")), sorted.indexOf(QStringLiteral("A")));
    EXPECT_EQ(sorted, expected);
    // Both menus must list the same names in the same order, all enabled.
    EXPECT_EQ(texts(main->mnuFLMotorFile), modFile::MotorFiles());
    EXPECT_EQ(texts(main->mnuPCMFile), modFile::MotorFiles());
}

TEST_F(MotorFileMenus, NoMotorFilesLeavesThePlaceholder)
{
    modFile::ListMotorFiles();
    EXPECT_TRUE(modFile::MotorFiles().isEmpty());
    EXPECT_EQ(texts(main->mnuFLMotorFile), QStringList(QStringLiteral("< No Motor Files Found > (off)")));
    EXPECT_EQ(texts(main->mnuPCMFile), QStringList(QStringLiteral("< No Motor Files Found > (off)")));
}

TEST_F(MotorFileMenus, SortingKeepsEqualNamesInTheirOrder)
{
    // The expected order is case-insensitive and stable: "b", "B" and "b" keep their input order,
    // "_x" comes first and "B2" comes after all the b's.
    QStringList col = {QStringLiteral("b"), QStringLiteral("B2"), QStringLiteral("a"), QStringLiteral("B"),
                       QStringLiteral("_x"), QStringLiteral("b")};
    modFile::SortCol(col);
    EXPECT_EQ(col, QStringList({QStringLiteral("_x"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"),
                                QStringLiteral("b"), QStringLiteral("B2")}));
}

TEST_F(MotorFileMenus, TheProgramFolderHoldsTheSampleFiles)
{
    // This reads the real folders next to the test binary, so the sample files must be there. At
    // least three motor files must exist, each must parse to a non-empty collection, and no prompt
    // may be shown.
    modFile::InitDirs();
    EXPECT_EQ(modFile::gMotorFileDir, QCoreApplication::applicationDirPath() + QStringLiteral("/MotorFiles/"));
    EXPECT_EQ(modFile::gAppSampleDir,
              QCoreApplication::applicationDirPath() + QStringLiteral("/ApplicationSamples/"));
    modFile::ListMotorFiles();
    EXPECT_GE(modFile::MotorFiles().size(), 3);
    for (const QString &name : modFile::MotorFiles()) {
        SCOPED_TRACE(name.toStdString());
        ParamCollection col;
        EXPECT_TRUE(modFile::ReadTextFile(col, modFile::gMotorFileDir + name + QStringLiteral(".mof")));
        EXPECT_GT(col.count(), 0);
    }
    EXPECT_FALSE(QDir(modFile::gAppSampleDir).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    EXPECT_TRUE(prompt->calls().isEmpty());
}

} // namespace
