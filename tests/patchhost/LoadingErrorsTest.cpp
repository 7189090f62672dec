/*
 * Runs the patchhost program on module paths that cannot serve as an editor module and checks how
 * each run ends. A table pairs each path with the error expected for it, and every row is run
 * twice, once to list the catalogue and once to open a window and capture it. The files the cases
 * need are made in one temporary directory, which must outlive the runs.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PatchHostProcess.h"

namespace {

struct BadModule {
    const char* what;
    QString path;
    // Only the beginning of the expected line, so that a case can leave open what follows, as
    // after "cannot load module %1: ".
    QString message;
};

TEST(PatchHostLoading, ModuleThatCannotServeGivesOneLineAndExitCode2)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("libmissing.so"));
    const QString notALibrary = dir.filePath(QStringLiteral("libtext.so"));
    writeFile(notALibrary, "not a shared object\n");
    // Its headers whole, its segments cut off: the loader maps them past the file's end.
    const QString headersOnly = dir.filePath(QStringLiteral("libheaders.so"));
    writeFile(headersOnly, readFile(QStringLiteral(PATCHEDITOR_MODULE)).left(4096));
    const QString widgets = QStringLiteral(HOST_WIDGETS_LIBRARY);
    const QString nullFactory = QStringLiteral(NULL_FACTORY_MODULE);
    // The module cut short: dlopen would map its segments past the end of the file.
    const QString truncated = dir.filePath(QStringLiteral("libtruncated.so"));
    // The built module must be larger than 50000 bytes: left() returns a shorter array whole, and
    // this case would then load a good module.
    writeFile(truncated, readFile(QStringLiteral(PATCHEDITOR_MODULE)).left(50000));
    const QString device = QStringLiteral("/dev/zero");

    const BadModule cases[] = {
        {"missing file", missing, QStringLiteral("patchhost: module not found: %1").arg(missing)},
        {"a folder", dir.path(),
         QStringLiteral("patchhost: the module %1 is a folder, not a library").arg(dir.path())},
        {"not a library", notALibrary,
         QStringLiteral("patchhost: cannot load module %1: ").arg(notALibrary)},
        {"headers alone", headersOnly,
         QStringLiteral("patchhost: cannot load module %1: it ").arg(headersOnly)},
        {"no ardo5_factory", widgets,
         QStringLiteral("patchhost: %1 is not an editor module: it has no ardo5_factory")
             .arg(widgets)},
        {"truncated", truncated,
         QStringLiteral("patchhost: cannot load module %1: it is truncated, ").arg(truncated)},
        {"a device", device,
         QStringLiteral("patchhost: the module %1 is a character device, not a library")
             .arg(device)},
        {"factory gives null", nullFactory,
         QStringLiteral("patchhost: %1 made no add-on: its ardo5_factory returned null")
             .arg(nullFactory)},
    };
    for (const BadModule& bad : cases) {
        SCOPED_TRACE(bad.what);
        for (const QStringList& mode :
             {QStringList{"--list"},
              QStringList{"--open", "1", "--screenshot", dir.filePath("never.png")}}) {
            const PatchHostRun run = runPatchHost(QStringList{"--module", bad.path} + mode);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            // Fatal, because the checks below call first(), which needs a list that is not empty.
            ASSERT_EQ(run.hostErrorLines().size(), 1) << run.err.toStdString();
            EXPECT_TRUE(run.hostErrorLines().first().startsWith(bad.message))
                << run.hostErrorLines().first().toStdString();
            // The prefix check leaves the end of the line open; a loader's text that repeats the
            // path there would make this count 2.
            EXPECT_EQ(run.hostErrorLines().first().count(bad.path), 1)
                << "the path is named once: " << run.hostErrorLines().first().toStdString();
        }
    }
    // One check after the loop covers every case, since all the --open runs name this same file.
    EXPECT_FALSE(QFile::exists(dir.filePath("never.png")));
}

} // namespace
