// Files whose names are not UTF-8 (Shift-JIS from a Windows archive, Latin-1 from a card),
// from the drop to the encoder's output, by their exact bytes.
#include "command_lines.h"
#include "file_names.h"
#include "files.h"
#include "main_form.h"
#include "media.h"
#include "program_folder.h"
#include "standard_controls.h"
#include "temp_tree.h"
#include "test_main.h"

#include <QtTest>

#include <cstdio>

class TestByteNames : public QObject
{
    Q_OBJECT
private slots:
    void droppedConvertedAndRemovedByTheirBytes();
};

void TestByteNames::droppedConvertedAndRemovedByTheirBytes()
{
    QVERIFY2(!encoder().isEmpty(), "ffmpeg is not installed");
    TempTree tree({"clips/", "out/"});
    const QByteArray root = Platform::encodeFileName(tree.root()).value();
    // The clip is made under a plain name, then given its names by the system call alone.
    const QList<QByteArray> names{"\x93\xae\x89\xe6.avi", "caf\xe9.avi"};
    for (const QByteArray& name : names) {
        const QString failure = makeTestClip(tree.path(QStringLiteral("plain.avi")), 2);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(std::rename((root + "/plain.avi").constData(), (root + "/clips/" + name).constData()), 0);
    }

    ProgramFolder folder;
    folder.writeProfile();
    TMainForm1 form(folder.programFile());
    form.DropFiles({tree.path(QStringLiteral("clips"))});
    auto* list = form.findChild<TListBox*>(QStringLiteral("ListBox1"));
    QCOMPARE(list->count(), 2);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->itemModel()->data(list->itemModel()->index(row)).toString();
    shown.sort();
    QCOMPARE(shown, tree.paths({QString::fromUtf8("clips/caf\u00e9.avi"), QString::fromUtf8("clips/動画.avi")}));

    // Each row converted as a run converts it: output name, encoder arguments, child process.
    const QString saveFolder = tree.path(QStringLiteral("out"));
    for (const QString& input : list->items()) {
        const QString output = MakeOutputFile(input, saveFolder, QStringLiteral("MP4"));
        TEncoding encoding;
        encoding.PictureSize = QStringLiteral("640x480");
        encoding.VideoBitRate = 512;
        encoding.AudioBitRate = 64;
        QString failure = runAsChild(encoder(), MakeEncoderCommand(1, encoding, input, output).arguments, saveFolder);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(Platform::fileSize(output).value_or(0) > 0);
        // The thumbnail of the output, made as the run makes it.
        failure = runAsChild(encoder(), MakeThumbnailCommand(input, 1, output).arguments, saveFolder);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(Platform::fileSize(ThumbnailFile(output)).value_or(0) > 0);
    }
    // What the folder holds, read by the system call: the same bytes with the new extensions.
    QCOMPARE(tree.namesIn("out"),
             (QList<QByteArray>{"caf\xe9.jpg", "caf\xe9.mp4", "\x93\xae\x89\xe6.jpg", "\x93\xae\x89\xe6.mp4"}));

    // Checked and removed by the same bytes; the inputs stay.
    for (const QByteArray& name : tree.namesIn("out")) {
        const QString output = Platform::decodeFileName(root + "/out/" + name);
        QVERIFY(Platform::fileExists(output));
        QVERIFY(Platform::removeFile(output));
        QVERIFY(!Platform::fileExists(output));
    }
    QCOMPARE(tree.namesIn("out"), QList<QByteArray>());
    QCOMPARE(tree.namesIn("clips"), (QList<QByteArray>{"caf\xe9.avi", "\x93\xae\x89\xe6.avi"}));
}

KAVETTA_TEST_MAIN(TestByteNames)
#include "test_byte_names.moc"
