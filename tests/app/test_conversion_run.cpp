// The conversion run through the real windows, with a stand-in encoder that the test holds
// while it acts: sizes, progress, cancel, failures, naming, and the run's lifetime.
#include "browse_edit.h"
#include "child_process.h"
#include "fade_button.h"
#include "fake_encoder.h"
#include "file_bytes.h"
#include "main_form.h"
#include "main_window.h"
#include "private_bus.h"
#include "process_watch.h"
#include "program_folder.h"
#include "progress_bar.h"
#include "progress_form.h"
#include "recorders.h"
#include "run_presenter.h"
#include "spin_edit.h"
#include "standard_controls.h"
#include "test_main.h"

#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const char* const kVariables[] = {"KFAKE_BYTES",         "KFAKE_EXIT",   "KFAKE_HOLD",    "KFAKE_PICTURE_SLEEP",
                                  "KFAKE_PICTURE_BYTES", "KFAKE_STDERR", "KFAKE_PROGRESS"};

qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

void writeBytes(const QString& path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size)); // sparse: sizes beyond 2 GiB cost nothing
}

// The end message's last line: where the run log is.
QString logLine()
{
    return QString::fromUtf8("詳しい記録: ") +
           QDir(QFile::decodeName(qgetenv("XDG_CACHE_HOME"))).filePath(QStringLiteral("kavetta/kavetta-run.log"));
}

QString outputOf(const FakeEncoder::Start& start)
{
    return start.arguments.isEmpty() ? QString() : start.arguments.last();
}

// A program folder with the stand-in encoder beside the program, a main window on it, a save
// folder and a folder of inputs.
class RunFixture
{
public:
    RunFixture() : encoder(program.path()), form(program.programFile())
    {
        readyToRun(form, program, save.path());
        twoPass(false);
        thumbnail(false);
        form.show();
    }

    ProgramFolder program{ProgramFolder::WithProfile{}};
    FakeEncoder encoder;
    TMainForm1 form;
    QTemporaryDir save;
    QTemporaryDir inputs;
    ModalBoxRecorder boxes;
    BeepCounter beeps;
    EncoderHold hold{inputs.path()};

    QString input(const QString& name, qint64 size = 100)
    {
        const QString path = inputs.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, size);
        return path;
    }
    void list(const QStringList& rows)
    {
        form.findChild<TListBox*>(QStringLiteral("ListBox1"))->addItems(rows);
        startButton()->setEnabled(true);
    }
    void setSaveFolder(const QString& folder)
    {
        form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->setText(folder);
    }
    void twoPass(bool on) { form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(on); }
    void thumbnail(bool on) { form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(on); }
    TPCVFadeButton* startButton() { return form.findChild<TPCVFadeButton*>(QStringLiteral("Button10")); }
    // The main window's own "×" (the progress window, a child of it, has a "Button1" too).
    TPCVFadeButton* closeButton()
    {
        const auto buttons = form.findChildren<TPCVFadeButton*>(QStringLiteral("Button1"));
        for (TPCVFadeButton* button : buttons) {
            if (button->window() == &form)
                return button;
        }
        return nullptr;
    }
    QString saved(const QString& name) const { return QDir(save.path()).filePath(name); }
    // Everything in the save folder, hidden files too.
    QStringList savedEntries() const
    {
        return QDir(save.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    qint64 heldEncoder() const { return hold.held(); }
    void holdEncoders() { hold.on(); }

    // What starts the run; a click on the start button unless set.
    std::function<void()> press;

    // How long a run may take before the test gives up on it.
    int timeoutMs = 60000;

    // Clicks the start button and serves the event loop until the run has reported its end
    // (once) and is gone. whileEncoding runs once for every encoder that holds (its count from
    // 0), which is let go afterwards unless it was ended; atStart is given the run right after
    // the click, before it has reported anything. False when the run did not end so.
    [[nodiscard]] bool run(const std::function<void(int)>& whileEncoding = {},
                           const std::function<void(TConversionRun&)>& atStart = {})
    {
        hold.drive(whileEncoding);
        const auto stopDriving = qScopeGuard([&] { hold.stopDriving(); });
        if (press)
            press();
        else
            QTest::mouseClick(startButton(), Qt::LeftButton);
        TConversionRun* started = currentRun(form);
        if (!started) {
            qWarning("the click started no run");
            return false;
        }
        QSignalSpy finished(started, &TConversionRun::finished);
        if (atStart)
            atStart(*started);
        // A real event loop: QTest::qWaitFor sleeps between its rounds, which would hold up
        // every step of the run.
        const bool ended = !finished.isEmpty() || finished.wait(timeoutMs);
        if (!ended) {
            qWarning("the run did not end");
            return false;
        }
        if (!QTest::qWaitFor([&] { return !currentRun(form); }, 5000)) {
            qWarning("the ended run was not released");
            return false;
        }
        if (finished.count() != 1) {
            qWarning("the run reported its end %d times", int(finished.count()));
            return false;
        }
        return true;
    }
};

// What a dock hears of the program's task-bar entry ("key=value" pairs in key order, one entry
// per update, and "marker" for the test's own marks), and a notification service that keeps
// the texts of each notification.
class Desktop : public QObject
{
    Q_OBJECT
    // The interface its exported slot answers on.
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Desktop(QDBusConnection bus) : m_bus(std::move(bus))
    {
        m_bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                      QStringLiteral("Update"), this, SLOT(entryUpdated(QDBusMessage)));
        m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    QStringList updates;
    QStringList notifications; // "summary | body"

    // Marks the program's connection and waits for the mark: then all the program sent on it
    // before has come too. The number of updates so far.
    qsizetype settle(const QDBusConnection& program)
    {
        QDBusMessage mark = QDBusMessage::createSignal(
            QStringLiteral("/test"), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        mark.setArguments({QStringLiteral("test://mark"), QVariantMap()});
        const qsizetype marks = updates.count(QStringLiteral("marker"));
        const bool came = program.send(mark) &&
                          QTest::qWaitFor([&] { return updates.count(QStringLiteral("marker")) > marks; }, 10000);
        return came ? updates.size() : -1;
    }
    // The updates since `from` up to the program's present, the marks left out.
    QStringList updatesUntilMark(const QDBusConnection& program, qsizetype from)
    {
        if (settle(program) < 0)
            return {QStringLiteral("no mark came")};
        QStringList result = updates.mid(from);
        result.removeAll(QStringLiteral("marker"));
        return result;
    }
    // The last figure shown on the entry, or -1.
    double lastFigure() const
    {
        for (auto it = updates.crbegin(); it != updates.crend(); ++it) {
            if (it->startsWith(QLatin1String("progress=")))
                return it->section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0).toDouble();
        }
        return -1;
    }

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        notifications << summary + QStringLiteral(" | ") + body;
        return uint(notifications.size());
    }

private slots:
    void entryUpdated(const QDBusMessage& message)
    {
        if (message.arguments().value(0).toString() == QLatin1String("test://mark")) {
            updates << QStringLiteral("marker");
            return;
        }
        const QVariantMap properties = qdbus_cast<QVariantMap>(message.arguments().value(1));
        QStringList pairs;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            pairs << it.key() + QLatin1Char('=') + it.value().toString();
        updates << pairs.join(QLatin1Char(' '));
    }

private:
    QDBusConnection m_bus;
};

} // namespace

class TestConversionRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sizeLabel_data();
    void sizeLabel();
    void progressOverFourFiles();
    void twoPassesShareTheFile();
    void folderRowsArePassedOver();
    void mainWindowTakesNoInputDuringRun();
    void cancelRemovesThePartialOutput_data();
    void cancelRemovesThePartialOutput();
    void cancelTakesBackOnlyWhatThePassWrote_data();
    void cancelTakesBackOnlyWhatThePassWrote();
    void replacedOutputGetsItsNewThumbnail();
    void cancelAfterTheEncoderEnded();
    void userEndsTheFileOrTheRun_data();
    void userEndsTheFileOrTheRun();
    void cancelWhileThePreviewIsMade();
    void pausesServeTheEventLoop();
    void workFolderFallsBackToTheCache_data();
    void workFolderFallsBackToTheCache();
    void progressWithinAFile();
    void timeLeftOnTheBar();
    void desktopHearsOfTheRun_data();
    void desktopHearsOfTheRun();
    void encoderMissing();
    void emptySaveFolderIsToldBeforeAnything_data();
    void emptySaveFolderIsToldBeforeAnything();
    void failuresReportedAtTheEnd_data();
    void failuresReportedAtTheEnd();
    void collisionsAreNumbered();
    void outputNeverOverwritesAnotherInput();
    void outputThatIsItsInputIsNumbered();
    void relativeSaveFolderIsTheCurrentFolders_data();
    void relativeSaveFolderIsTheCurrentFolders();
    void closeDuringRun_data();
    void closeDuringRun();
    void keyboardStartsTheRun_data();
    void keyboardStartsTheRun();
    void keysDoNothingDuringARun();
    void badInput_data();
    void badInput();
    void tenThousandRows();

private:
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<Desktop> m_desktop;
    std::optional<QDBusConnection> m_program; // the bus connection the windows use
};

void TestConversionRun::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "no private bus: dbus-daemon missing? (scripts/install-deps.sh)");
    m_desktop = std::make_unique<Desktop>(m_bus->connect());
    m_program = m_bus->connect();
    TRunPresenter::setDesktopBus(*m_program);
}

void TestConversionRun::cleanupTestCase()
{
    m_desktop.reset();
    m_program.reset();
    m_bus.reset();
}

void TestConversionRun::init()
{
    for (const char* name : kVariables)
        qunsetenv(name);
}

void TestConversionRun::cleanup()
{
    for (const char* name : kVariables)
        qunsetenv(name);
}

void TestConversionRun::sizeLabel_data()
{
    QTest::addColumn<qint64>("inputBytes");
    QTest::addColumn<QByteArray>("outputBytes"); // empty: no output yet
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing written yet") << qint64(15234567) << QByteArray() << "15234KB -> 0KB";
    QTest::newRow("999 and 1000 bytes") << qint64(999) << QByteArray("1000") << "0KB -> 1KB";
    QTest::newRow("beyond 2 GiB") << qint64(5000000000) << QByteArray("4096") << "5000000KB -> 4KB";
}

void TestConversionRun::sizeLabel()
{
    QFETCH(qint64, inputBytes);
    QFETCH(QByteArray, outputBytes);
    QFETCH(QString, expected);
    RunFixture f;
    if (!outputBytes.isEmpty())
        qputenv("KFAKE_BYTES", outputBytes);
    f.holdEncoders();
    f.list({f.input(QStringLiteral("clip.avi"), inputBytes)});
    QString shown;
    bool ticking = false;
    QVERIFY(f.run([&](int) {
        QVERIFY(progressWindow());
        // Shown with the pass's names, before its encoder had written anything.
        QCOMPARE(progressWindow()->Label2->text(), TProgressForm1::sizeCaption(inputBytes, -1));
        ticking = progressWindow()->Timer1->isActive() && progressWindow()->Timer1->interval() == 1000;
        progressWindow()->Timer1Timer();
        shown = progressWindow()->Label2->text();
    }));
    QVERIFY(ticking);
    QCOMPARE(shown, expected);
}

void TestConversionRun::progressOverFourFiles()
{
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    QStringList rows;
    for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
        rows << f.input(QString::fromLatin1(name));
    f.list(rows);
    QStringList texts;
    QStringList captions;
    const TConversionRun* run = nullptr;
    QVERIFY(f.run([&](int) {
        QCOMPARE(progressWindow()->ProgressBar1->Max(), 4);
        texts << progressWindow()->ProgressBar1->Text();
        captions << progressWindow()->Label1->text();
        run = currentRun(f.form);
    }));
    QCOMPARE(texts, QStringList({"0 %", "25 %", "50 %", "75 %"}));
    QCOMPARE(captions.first(), QStringLiteral("a.avi -> a.mp4"));
    QCOMPARE(f.beeps.count(), 1);
    QVERIFY(f.boxes.texts().isEmpty());
    QVERIFY(f.form.isEnabled());
    QTRY_VERIFY(!progressWindow()); // released
    // Each encoder worked in the run's own folder, which is gone now.
    const auto starts = f.encoder.encoderStarts();
    QCOMPARE(starts.size(), 4);
    QVERIFY(starts[0].workingDirectory != f.program.path() && starts[0].workingDirectory != f.save.path());
    QVERIFY(!QFileInfo::exists(starts[0].workingDirectory));
    QVERIFY(run && !currentRun(f.form)); // each press has a run of its own, gone at its end
}

void TestConversionRun::twoPassesShareTheFile()
{
    RunFixture f;
    f.twoPass(true);
    f.thumbnail(true);
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    QList<int> positions;
    QStringList outputs;
    QVERIFY(f.run([&](int count) {
        positions << progressWindow()->ProgressBar1->Position();
        // The held encoder is the last one started; the window names the file it writes.
        const QString output = outputOf(f.encoder.encoderStarts().last());
        outputs << output;
        QCOMPARE(progressWindow()->Label1->text(),
                 QLatin1String(count < 2 ? "a.avi" : "b.avi") + QStringLiteral(" -> ") + QFileInfo(output).fileName());
    }));
    QCOMPARE(positions, QList<int>({0, 0, 1, 1}));
    QCOMPARE(outputs[0], outputs[1]);
    // Passes 1 and 2 in turn; a preview before each pass, a thumbnail only before pass 2.
    // Detached pictures may log a moment after the run has ended: wait for all six.
    const auto pictures = [&] {
        qsizetype count = 0;
        for (const auto& start : f.encoder.starts())
            count += start.isPicture() ? 1 : 0;
        return count;
    };
    QTRY_COMPARE(pictures(), qsizetype(6));
    const auto starts = f.encoder.starts();
    QStringList kinds;
    for (const auto& start : starts) {
        if (!start.isPicture())
            kinds << QStringLiteral("pass ") + start.arguments.at(start.arguments.indexOf(QStringLiteral("-pass")) + 1);
        else
            kinds << (start.arguments.contains(QStringLiteral("160x120")) ? QStringLiteral("thumbnail")
                                                                          : QStringLiteral("preview"));
    }
    // Compare the order per kind, as pictures and passes interleave freely.
    QCOMPARE(kinds.count(QStringLiteral("preview")), 4);
    QCOMPARE(kinds.count(QStringLiteral("thumbnail")), 2);
    QCOMPARE(kinds.filter(QStringLiteral("pass")), QStringList({"pass 1", "pass 2", "pass 1", "pass 2"}));
}

void TestConversionRun::folderRowsArePassedOver()
{
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    QDir(f.inputs.path()).mkdir(QStringLiteral("sub"));
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi")),
            f.inputs.filePath(QStringLiteral("sub")), f.input(QStringLiteral("sub/c.avi"))});
    QList<int> positions;
    QVERIFY(f.run([&](int) { positions << progressWindow()->ProgressBar1->Position(); }));
    QCOMPARE(positions, QList<int>({0, 1, 3}));
    QTRY_COMPARE(f.encoder.starts().size(), qsizetype(6)); // three previews (detached), three encoders
    QVERIFY(f.boxes.texts().isEmpty());
}

void TestConversionRun::mainWindowTakesNoInputDuringRun()
{
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    auto* list = f.form.findChild<TListBox*>(QStringLiteral("ListBox1"));
    auto* clear = f.form.findChild<TPCVFadeButton*>(QStringLiteral("Button5"));
    bool keptLook = false;
    bool ownedAndAbove = false;
    QVERIFY(f.run([&](int count) {
        if (count != 0)
            return;
        // Drawn as always (nothing greyed), but a click on "clear" and a key reach nothing.
        keptLook = f.form.isEnabled() && list->isEnabled() && clear->isEnabled();
        QTest::mouseClick(clear, Qt::LeftButton);
        QTest::keyClick(list, Qt::Key_Delete);
        const TProgressForm1* progress = progressWindow();
        ownedAndAbove = progress->windowType() == Qt::Tool && progress->parentWidget() == &f.form &&
                        (progress->windowFlags() & Qt::WindowStaysOnTopHint);
    }));
    QVERIFY(keptLook);
    QVERIFY(ownedAndAbove);
    QCOMPARE(f.encoder.encoderStarts().size(), 2);
    QCOMPARE(list->count(), 2);
    // After the run the window takes input again.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(list->count(), 0);
}

void TestConversionRun::cancelRemovesThePartialOutput_data()
{
    QTest::addColumn<bool>("twoPass");
    QTest::addColumn<bool>("twice"); // clicked again once the encoder has died, before it is reaped
    QTest::newRow("single pass") << false << false;
    QTest::newRow("two-pass, cancelled in pass 1") << true << false;
    QTest::newRow("cancel clicked twice") << false << true;
}

void TestConversionRun::cancelRemovesThePartialOutput()
{
    QFETCH(bool, twoPass);
    QFETCH(bool, twice);
    RunFixture f;
    f.twoPass(twoPass);
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "5000");
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    const QString first = QDir(f.save.path()).filePath(QStringLiteral("a.mp4"));
    QStringList shownAtNextStart;
    bool encoderEnded = false;
    QVERIFY(f.run([&](int count) {
        if (count == 0) {
            QVERIFY(QFileInfo::exists(first));
            const qint64 encoder = f.heldEncoder();
            QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton);
            // The encoder is ended by the click itself, not at some later step.
            encoderEnded = blockUntilEnded(encoder, 5000);
            if (twice)
                QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton);
        } else if (count == 1) {
            shownAtNextStart << progressWindow()->Label1->text();
        }
    }));
    QVERIFY(encoderEnded);
    // The next encoder held is the next file's (in two-pass mode its first pass).
    QCOMPARE(shownAtNextStart, QStringList({"b.avi -> b.mp4"}));
    QVERIFY(f.boxes.texts().isEmpty()); // a cancel is not a failure, nor one clicked twice
    QCOMPARE(f.beeps.count(), 1);
    const auto starts = f.encoder.encoderStarts();
    if (twoPass) {
        // Pass 2 cannot work without the log of the cancelled pass 1: the file ends there.
        QCOMPARE(starts.size(), 3);
        QCOMPARE(outputOf(starts[1]), QDir(f.save.path()).filePath(QStringLiteral("b.mp4")));
        QVERIFY(!QFileInfo::exists(first));
    } else {
        QCOMPARE(starts.size(), 2);
        QVERIFY(!QFileInfo::exists(first));
        QCOMPARE(QFileInfo(QDir(f.save.path()).filePath(QStringLiteral("b.mp4"))).size(), 5000);
    }
}

void TestConversionRun::cancelTakesBackOnlyWhatThePassWrote_data()
{
    QTest::addColumn<bool>("twoPass");
    QTest::addColumn<qint64>("outputBefore"); // -1: none
    QTest::addColumn<bool>("encoderWrites");
    QTest::addColumn<qint64>("thumbnailBefore"); // -1: none
    QTest::addColumn<qint64>("outputAfter");
    QTest::addColumn<qint64>("thumbnailAfter");
    QTest::addColumn<int>("encoders");
    QTest::newRow("output absent before") << false << qint64(-1) << true << qint64(-1) << qint64(-1) << qint64(-1) << 1;
    QTest::newRow("present before, not yet touched")
        << false << qint64(4321) << false << qint64(77) << qint64(4321) << qint64(77) << 1;
    // The older file waits beside the one being written and comes back.
    QTest::newRow("present before, being written")
        << false << qint64(4321) << true << qint64(77) << qint64(4321) << qint64(77) << 1;
    QTest::newRow("cancelled in pass 1 of two")
        << true << qint64(-1) << true << qint64(-1) << qint64(-1) << qint64(-1) << 1;
}

void TestConversionRun::cancelTakesBackOnlyWhatThePassWrote()
{
    QFETCH(bool, twoPass);
    QFETCH(qint64, outputBefore);
    QFETCH(bool, encoderWrites);
    QFETCH(qint64, thumbnailBefore);
    QFETCH(qint64, outputAfter);
    QFETCH(qint64, thumbnailAfter);
    QFETCH(int, encoders);
    RunFixture f;
    f.twoPass(twoPass);
    f.thumbnail(true);
    f.holdEncoders();
    qputenv("KFAKE_PICTURE_BYTES", "10");
    if (encoderWrites)
        qputenv("KFAKE_BYTES", "5000");
    const QString output = QDir(f.save.path()).filePath(QStringLiteral("a.mp4"));
    const QString thumbnail = QDir(f.save.path()).filePath(QStringLiteral("a.jpg"));
    if (outputBefore >= 0)
        writeBytes(output, outputBefore);
    if (thumbnailBefore >= 0)
        writeBytes(thumbnail, thumbnailBefore);
    f.list({f.input(QStringLiteral("a.avi"))});
    QVERIFY(f.run([&](int count) {
        if (count == 0)
            QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton);
    }));
    QCOMPARE(f.encoder.encoderStarts().size(), encoders);
    QCOMPARE(sizeOf(output), outputAfter);
    QCOMPARE(sizeOf(thumbnail), thumbnailAfter);
    QCOMPARE(QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden).size(),
             (outputAfter >= 0 ? 1 : 0) + (thumbnailAfter >= 0 ? 1 : 0)); // nothing set aside is left
    QVERIFY(f.boxes.texts().isEmpty());                                   // a cancelled file is no failure
}

void TestConversionRun::replacedOutputGetsItsNewThumbnail()
{
    // The thumbnail command never overwrites: the old picture makes way while the output is
    // replaced, and is gone once the new one has taken its place.
    RunFixture f;
    f.thumbnail(true);
    qputenv("KFAKE_PICTURE_BYTES", "10");
    qputenv("KFAKE_BYTES", "5000");
    writeBytes(QDir(f.save.path()).filePath(QStringLiteral("a.mp4")), 4321);
    writeBytes(QDir(f.save.path()).filePath(QStringLiteral("a.jpg")), 77);
    f.list({f.input(QStringLiteral("a.avi"))});
    QVERIFY(f.run());
    QCOMPARE(sizeOf(QDir(f.save.path()).filePath(QStringLiteral("a.mp4"))), qint64(5000));
    QCOMPARE(sizeOf(QDir(f.save.path()).filePath(QStringLiteral("a.jpg"))), qint64(10));
    QCOMPARE(QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestConversionRun::pausesServeTheEventLoop()
{
    // Slow pictures: the pauses after them last, and meanwhile the test's own timer runs and
    // the progress window has been painted before any encoder starts.
    RunFixture f;
    f.thumbnail(true);
    f.holdEncoders();
    qputenv("KFAKE_PICTURE_SLEEP", "0.3");
    f.list({f.input(QStringLiteral("a.avi"))});
    int ticks = 0;
    int paints = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (TProgressForm1* progress = progressWindow(); progress && paints == 0 && progress->isVisible()) {
            struct PaintCounter : QObject
            {
                int& count;
                PaintCounter(QObject* parent, int& c) : QObject(parent), count(c) {}
                bool eventFilter(QObject*, QEvent* event) override
                {
                    count += event->type() == QEvent::Paint ? 1 : 0;
                    return false;
                }
            };
            progress->installEventFilter(new PaintCounter(progress, paints));
            progress->update();
        }
    });
    ticker.start(10);
    int ticksAtEncoderStart = -1;
    int paintsAtEncoderStart = -1;
    QVERIFY(f.run([&](int) {
        ticksAtEncoderStart = ticks;
        paintsAtEncoderStart = paints;
    }));
    QVERIFY2(ticksAtEncoderStart >= 20, qPrintable(QString::number(ticksAtEncoderStart)));
    QVERIFY(paintsAtEncoderStart > 0);
    QCOMPARE(f.encoder.starts().size(), 3); // preview, thumbnail, encoder
}

void TestConversionRun::workFolderFallsBackToTheCache_data()
{
    QTest::addColumn<bool>("cacheUsable");
    QTest::newRow("temporary folder unusable") << true;
    QTest::newRow("cache folder unusable too") << false;
}

void TestConversionRun::workFolderFallsBackToTheCache()
{
    QFETCH(bool, cacheUsable);
    RunFixture f;
    qputenv("KFAKE_BYTES", "10");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QString blocker = f.input(QStringLiteral("a file, no folder"));
    QTemporaryDir cache;
    qputenv("TMPDIR", QFile::encodeName(blocker));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheUsable ? cache.path() : blocker));
    const QString current = QDir::currentPath();
    QDir::setCurrent(f.inputs.path());
    f.list({f.input(QStringLiteral("a.avi"))});
    QVERIFY(f.run());
    QDir::setCurrent(current);
    qputenv("TMPDIR", savedTemp);
    qputenv("XDG_CACHE_HOME", savedCache);

    const auto starts = f.encoder.encoderStarts();
    if (cacheUsable) {
        QCOMPARE(starts.size(), 1);
        QVERIFY(starts[0].workingDirectory.startsWith(QDir(cache.path()).filePath(QStringLiteral("kavetta/"))));
        QVERIFY(!QFileInfo::exists(starts[0].workingDirectory));
        QVERIFY(f.boxes.texts().isEmpty());
    } else {
        // Never the current folder: the run ends before its first file and says why.
        QVERIFY(starts.isEmpty());
        QCOMPARE(f.boxes.texts().size(), 1);
        QVERIFY(f.boxes.texts().first().startsWith(QString::fromUtf8("作業用のフォルダを作れませんでした")));
        QVERIFY(!QFileInfo::exists(QDir(f.save.path()).filePath(QStringLiteral("a.mp4"))));
    }
    QCOMPARE(QDir(f.inputs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

void TestConversionRun::progressWithinAFile()
{
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    // What ffmpeg writes: the input's length, then progress lines ended by a carriage return.
    qputenv("KFAKE_STDERR",
            "Input #0, avi, from 'x.avi':\\n  Duration: 00:00:10.00, start: 0.000000, bitrate: 9 kb/s\\n"
            "frame=   25 fps=0.0 q=28.0 size=       0kB time=00:00:05.00 bitrate=   0.0kbits/s speed=10x\\r");
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    QList<int> positions;
    QStringList texts;
    QVERIFY(f.run([&](int count) {
        TdxfProgressBar* bar = progressWindow()->ProgressBar1;
        QTRY_COMPARE(bar->Position(), (count * 2 + 1) * TConversionRun::kItemScale / 2);
        QCOMPARE(bar->Max(), 2 * TConversionRun::kItemScale);
        positions << bar->Position();
        texts << bar->Text().section(QStringLiteral("  "), 0, 0); // the time left may follow
    }));
    QCOMPARE(positions.size(), 2);
    QCOMPARE(texts, QStringList({"25 %", "75 %"}));
}

void TestConversionRun::timeLeftOnTheBar()
{
    // A 10 s clip that the stand-in encoder reports at its own speed: a few seconds in, the bar
    // tells the time left beside the percentage. The file is then cancelled.
    RunFixture f;
    qputenv("KFAKE_BYTES", "10");
    qputenv("KFAKE_PROGRESS", "10");
    f.list({f.input(QStringLiteral("a.avi"))});
    QStringList texts;
    QString shown;
    QVERIFY(f.run({}, [&](TConversionRun& run) {
        auto* watch = new QTimer(&run);
        QObject::connect(watch, &QTimer::timeout, &run, [&, watch] {
            TProgressForm1* progress = progressWindow();
            if (!progress)
                return;
            const QString text = progress->ProgressBar1->Text();
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
            if (text.contains(QString::fromUtf8("残り"))) {
                shown = text;
                watch->stop();
                QTest::mouseClick(progress->Button1, Qt::LeftButton);
            }
        });
        watch->start(50);
    }));
    static const QRegularExpression form(QString::fromUtf8("^\\d+ %  残り 0:0[4-8]$"));
    QVERIFY2(form.match(shown).hasMatch(), qPrintable(texts.join(QLatin1String(" | "))));
    // Until the pace is known, the percentage alone.
    QVERIFY2(!texts.isEmpty() && texts.first().endsWith(QLatin1Char('%')),
             qPrintable(texts.join(QLatin1String(" | "))));
}

void TestConversionRun::desktopHearsOfTheRun_data()
{
    QTest::addColumn<bool>("inSight");     // a window of the program's is active as the run ends
    QTest::addColumn<bool>("secondFails"); // its input is missing
    QTest::addColumn<QString>("end");      // the entry's last update
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<QStringList>("atActivation"); // the entry's updates when the user comes back
    QTest::newRow("ended in sight") << true << false << "progress-visible=false" << QStringList() << QStringList();
    QTest::newRow("ended unseen")
        << false << true << "progress-visible=false urgent=true"
        << QStringList{QString::fromUtf8(
               "変換が終わりました | 1 個のファイルを変換しました。1 個は変換できませんでした: b.avi")}
        << QStringList{"urgent=false"};
}

// The task-bar entry follows the bar through the run, loses its progress at the end, and, when
// no window of the program's is active then, calls for attention until a window is again; the
// desktop then also shows a notification of how the run went.
void TestConversionRun::desktopHearsOfTheRun()
{
    QFETCH(bool, inSight);
    QFETCH(bool, secondFails);
    QFETCH(QString, end);
    QFETCH(QStringList, notifications);
    QFETCH(QStringList, atActivation);
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    // Each file reports half of its length done.
    qputenv("KFAKE_STDERR",
            "  Duration: 00:00:10.00, start: 0.000000, bitrate: 9 kb/s\\n"
            "frame=   25 fps=0.0 q=28.0 size=       0kB time=00:00:05.00 bitrate=   0.0kbits/s speed=10x\\r");
    const QString second = secondFails ? f.inputs.filePath(QStringLiteral("b.avi")) : f.input(QStringLiteral("b.avi"));
    f.list({f.input(QStringLiteral("a.avi")), second});
    // Whatever earlier runs sent has come.
    const qsizetype updatesBefore = m_desktop->settle(*m_program);
    QVERIFY(updatesBefore >= 0);
    const qsizetype notificationsBefore = m_desktop->notifications.size();
    QList<double> barFigures;
    QVERIFY(f.run([&](int count) {
        const TdxfProgressBar* bar = progressWindow()->ProgressBar1;
        QTRY_COMPARE(bar->Position(), (count * 2 + 1) * TConversionRun::kItemScale / 2);
        const double figure = double(bar->Position()) / bar->Max();
        barFigures << figure;
        // The entry shows the bar's own figure, within the interval.
        QTRY_COMPARE(m_desktop->lastFigure(), figure);
        if (inSight)
            QTRY_VERIFY(QApplication::activeWindow());
        else
            QApplication::setActiveWindow(nullptr);
    }));
    QCOMPARE(barFigures, (secondFails ? QList<double>{0.25} : QList<double>{0.25, 0.75}));
    const QStringList updates = m_desktop->updatesUntilMark(*m_program, updatesBefore);
    QVERIFY2(updates.size() >= 2, qPrintable(updates.join(QLatin1String(" | "))));
    QCOMPARE(updates.first(), QStringLiteral("progress=0 progress-visible=true"));
    QCOMPARE(updates.last(), end);
    QList<double> figures;
    for (const QString& update : updates.mid(0, updates.size() - 1)) {
        QVERIFY2(update.endsWith(QLatin1String(" progress-visible=true")), qPrintable(update));
        figures << update.section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0).toDouble();
    }
    QVERIFY2(std::is_sorted(figures.cbegin(), figures.cend()) &&
                 std::adjacent_find(figures.cbegin(), figures.cend()) == figures.cend(),
             qPrintable(updates.join(QLatin1String(" | "))));
    QTRY_COMPARE(m_desktop->notifications.mid(notificationsBefore), notifications);
    // The user comes back. The offscreen platform never leaves the application inactive, so the
    // desktop's word on it is given here.
    const qsizetype beforeActivation = m_desktop->updates.size();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    f.form.activateWindow();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(m_desktop->updatesUntilMark(*m_program, beforeActivation), atActivation);
}

void TestConversionRun::cancelAfterTheEncoderEnded()
{
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "3000");
    f.list({f.input(QStringLiteral("a.avi"))});
    QVERIFY(f.run([&](int) {
        // The encoder finishes its work before the click reaches the window.
        const qint64 encoder = f.heldEncoder();
        QVERIFY(f.hold.releaseAndBlockUntilEnded(encoder));
        QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton);
        // The box comes from the event loop, once the click has been handled.
        QVERIFY(f.boxes.texts().isEmpty());
    }));
    QCOMPARE(f.boxes.texts(), QStringList({QString::fromUtf8("変換を中止できませんでした。")}));
    QCOMPARE(f.beeps.count(), 2); // the failed cancel, the end of the run
    QCOMPARE(QFileInfo(QDir(f.save.path()).filePath(QStringLiteral("a.mp4"))).size(), 3000);
}

void TestConversionRun::userEndsTheFileOrTheRun_data()
{
    // "×" or Esc (in either window) ends the file being converted; with Shift, the whole run.
    QTest::addColumn<QString>("how"); // "click", or the window the key goes to
    QTest::addColumn<bool>("shift");
    QTest::newRow("× clicked with Shift") << "click" << true;
    QTest::newRow("Esc in the main window") << "main" << false;
    QTest::newRow("Shift+Esc in the main window") << "main" << true;
    QTest::newRow("Esc in the progress window") << "progress" << false;
    QTest::newRow("Shift+Esc in the progress window") << "progress" << true;
}

void TestConversionRun::userEndsTheFileOrTheRun()
{
    QFETCH(QString, how);
    QFETCH(bool, shift);
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "5000");
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi")), f.input(QStringLiteral("c.avi"))});
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    qint64 held = 0;
    QVERIFY(f.run([&](int count) {
        if (count != 0)
            return;
        held = f.heldEncoder();
        if (how == QStringLiteral("click")) {
            QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton, modifiers);
            return;
        }
        QWidget* window = how == QStringLiteral("main") ? static_cast<QWidget*>(&f.form) : progressWindow();
        QWidget* focus = window->focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Escape, modifiers);
    }));
    QVERIFY(hasEnded(held));
    if (shift) {
        QCOMPARE(f.encoder.encoderStarts().size(), 1);
        QCOMPARE(f.savedEntries(), QStringList());
    } else {
        QCOMPARE(f.encoder.encoderStarts().size(), 3);
        QCOMPARE(f.savedEntries(), QStringList({"b.mp4", "c.mp4"}));
        QCOMPARE(sizeOf(f.saved(QStringLiteral("c.mp4"))), 5000);
    }
    QCOMPARE(f.beeps.count(), 1);
    QVERIFY(f.boxes.texts().isEmpty()); // ending a file or the run is no failure
    // The main window takes input again.
    auto* list = f.form.findChild<TListBox*>(QStringLiteral("ListBox1"));
    QTest::mouseClick(f.form.findChild<TPCVFadeButton*>(QStringLiteral("Button5")), Qt::LeftButton);
    QCOMPARE(list->count(), 0);
}

void TestConversionRun::cancelWhileThePreviewIsMade()
{
    // A cancel while the preview still is being made ends it, and the file's encoder never
    // starts: an older file of the output's name stays as it was, and it is no failure.
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "5000");
    qputenv("KFAKE_PICTURE_SLEEP", "1.5"); // longer than the pause after it
    const QByteArray older(4321, 'o');
    writeFile(f.saved(QStringLiteral("a.mp4")), older);
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    bool clicked = false;
    QVERIFY(f.run({}, [&](TConversionRun& run) {
        QObject::connect(&run, &TConversionRun::passStarted, &run, [&](int index) {
            if (index != 0)
                return;
            QTimer::singleShot(200, &run, [&] {
                clicked = f.encoder.encoderStarts().isEmpty(); // the preview is being made
                QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton);
            });
        });
    }));
    QVERIFY(clicked);
    QVERIFY(f.boxes.texts().isEmpty());
    const auto starts = f.encoder.encoderStarts();
    QCOMPARE(starts.size(), 1);
    QCOMPARE(outputOf(starts[0]), f.saved(QStringLiteral("b.mp4")));
    QCOMPARE(readBack(f.saved(QStringLiteral("a.mp4"))), older);
    QCOMPARE(sizeOf(f.saved(QStringLiteral("b.mp4"))), 5000);
}

void TestConversionRun::encoderMissing()
{
    RunFixture f;
    QFile::remove(f.encoder.program());
    QTemporaryDir emptyPath;
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    QVERIFY(f.run());
    qputenv("PATH", savedPath);
    QCOMPARE(f.boxes.texts(), QStringList({QString::fromUtf8("ffmpeg を起動できませんでした。")}));
    QVERIFY(f.form.isEnabled());
    QTRY_VERIFY(!progressWindow());
    QVERIFY(QDir(f.save.path()).isEmpty());
}

void TestConversionRun::emptySaveFolderIsToldBeforeAnything_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("cleared") << "";
    QTest::newRow("blanks alone") << "   ";
}

void TestConversionRun::emptySaveFolderIsToldBeforeAnything()
{
    // No progress window, no encoder: the user learns what is missing.
    QFETCH(QString, typed);
    RunFixture f;
    f.setSaveFolder(typed);
    f.list({f.input(QStringLiteral("a.avi"))});
    QTest::mouseClick(f.startButton(), Qt::LeftButton);
    QVERIFY(!currentRun(f.form));
    QVERIFY(!progressWindow());
    QCOMPARE(f.boxes.texts(), QStringList({QString::fromUtf8("保存先フォルダを指定してください。")}));
    QCOMPARE(f.beeps.count(), 1);
    QTest::qWait(50);
    QVERIFY(f.encoder.starts().isEmpty());
    QVERIFY(f.form.isEnabled());
}

void TestConversionRun::failuresReportedAtTheEnd_data()
{
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: nothing reported
    QTest::newRow("non-zero exit") << QByteArray("1") << QByteArray("100") << QString::fromUtf8("終了コード 1");
    QTest::newRow("killed by a signal") << QByteArray("kill") << QByteArray("100")
                                        << QString::fromUtf8("シグナル 9 で終了");
    QTest::newRow("no output") << QByteArray("0") << QByteArray() << QString::fromUtf8("出力ファイルがありません");
    QTest::newRow("empty output") << QByteArray("0") << QByteArray("0")
                                  << QString::fromUtf8("出力ファイルがありません");
    QTest::newRow("all converted") << QByteArray("0") << QByteArray("100") << QString();
}

void TestConversionRun::failuresReportedAtTheEnd()
{
    QFETCH(QByteArray, exit);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    RunFixture f;
    qputenv("KFAKE_EXIT", exit);
    if (!bytes.isEmpty())
        qputenv("KFAKE_BYTES", bytes);
    QStringList rows;
    for (int i = 0; i < 12; ++i)
        rows << f.input(QStringLiteral("clip%1.avi").arg(i, 2, 10, QLatin1Char('0')));
    f.list(rows);
    QVERIFY(f.run());
    QCOMPARE(f.encoder.encoderStarts().size(), 12);
    if (reason.isEmpty()) {
        QVERIFY(f.boxes.texts().isEmpty());
        QCOMPARE(f.beeps.count(), 1);
        return;
    }
    QStringList expected{QString::fromUtf8("変換できなかったファイルがあります。")};
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("clip%1.avi: ").arg(i, 2, 10, QLatin1Char('0')) + reason;
    expected << QString::fromUtf8("ほか 2 件") << logLine();
    QCOMPARE(f.boxes.texts(), QStringList({expected.join(QLatin1Char('\n'))}));
    QCOMPARE(f.beeps.count(), 2);
}

void TestConversionRun::collisionsAreNumbered()
{
    RunFixture f;
    f.thumbnail(true);
    qputenv("KFAKE_BYTES", "10");
    f.list({f.input(QStringLiteral("1/trip.avi")), f.input(QStringLiteral("2/trip.avi")),
            f.input(QStringLiteral("3/trip.mkv"))});
    QVERIFY(f.run());
    QStringList outputs;
    for (const auto& start : f.encoder.encoderStarts())
        outputs << QFileInfo(outputOf(start)).fileName();
    QCOMPARE(outputs, QStringList({"trip.mp4", "trip (2).mp4", "trip (3).mp4"}));
    // Thumbnails run detached, so the last one may log a moment after the run has ended.
    const auto thumbnails = [&] {
        QStringList names;
        for (const auto& start : f.encoder.starts()) {
            if (start.arguments.contains(QStringLiteral("160x120")))
                names << QFileInfo(outputOf(start)).fileName();
        }
        names.sort();
        return names;
    };
    QTRY_COMPARE(thumbnails(), QStringList({"trip (2).jpg", "trip (3).jpg", "trip.jpg"}));
    QCOMPARE(numberedFileName(QStringLiteral("/a.b/clip"), 2), QStringLiteral("/a.b/clip (2)"));
}

void TestConversionRun::outputThatIsItsInputIsNumbered()
{
    RunFixture f;
    qputenv("KFAKE_BYTES", "10");
    const QString own = QDir(f.save.path()).filePath(QStringLiteral("movie.mp4"));
    writeBytes(own, 4321);
    // The save folder spelt another way still names the input's folder.
    f.setSaveFolder(f.save.path() + QStringLiteral("/../") + QFileInfo(f.save.path()).fileName());
    f.list({f.input(QStringLiteral("a.avi")), own});
    QVERIFY(f.run());
    QStringList outputs;
    for (const auto& start : f.encoder.encoderStarts())
        outputs << QFileInfo(outputOf(start)).fileName();
    outputs.sort(); // the list's order depends on the temporary folders' names
    QCOMPARE(outputs, QStringList({"a.mp4", "movie (2).mp4"}));
    QCOMPARE(QFileInfo(own).size(), 4321);
    QCOMPARE(sizeOf(f.saved(QStringLiteral("movie (2).mp4"))), 10);
    QVERIFY(f.boxes.texts().isEmpty());
}

void TestConversionRun::outputNeverOverwritesAnotherInput()
{
    // movie.mp4 in the save folder is listed too: converting movie.avi must not replace it,
    // whichever of the two the run reaches first.
    RunFixture f;
    qputenv("KFAKE_BYTES", "10");
    const QString listed = QDir(f.save.path()).filePath(QStringLiteral("movie.mp4"));
    writeBytes(listed, 4321);
    f.list({f.input(QStringLiteral("movie.avi")), listed});
    QVERIFY(f.run());
    QCOMPARE(QFileInfo(listed).size(), 4321);
    QStringList outputs;
    for (const auto& start : f.encoder.encoderStarts())
        outputs << QFileInfo(outputOf(start)).fileName();
    // Neither the listed movie.mp4 nor the other's output is written over.
    QCOMPARE(outputs, QStringList({"movie (2).mp4", "movie (3).mp4"}));
}

void TestConversionRun::relativeSaveFolderIsTheCurrentFolders_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("plain") << "out/sub";
    QTest::newRow("from . with a trailing separator") << "./out/sub/";
    QTest::newRow("through ..") << "out/other/../sub";
}

void TestConversionRun::relativeSaveFolderIsTheCurrentFolders()
{
    // The encoder works in the run's own folder; a relative save folder still means the one
    // below the program's current folder.
    QFETCH(QString, typed);
    RunFixture f;
    QTemporaryDir current;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    const QString expected = QDir(QDir::currentPath()).filePath(QStringLiteral("out/sub"));
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    f.setSaveFolder(typed);
    f.list({f.input(QStringLiteral("a.avi"))});
    QString workFolder;
    QStringList inWorkFolder{QStringLiteral("(not looked at)")};
    QVERIFY(f.run([&](int) {
        // The encoder has written its output and holds.
        workFolder = f.encoder.encoderStarts().value(0).workingDirectory;
        inWorkFolder =
            QDir(workFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }));
    QVERIFY(!workFolder.isEmpty() && !workFolder.startsWith(expected));
    QCOMPARE(inWorkFolder, QStringList());
    QCOMPARE(outputOf(f.encoder.encoderStarts().value(0)), expected + QStringLiteral("/a.mp4"));
    QCOMPARE(sizeOf(expected + QStringLiteral("/a.mp4")), 10);
    QCOMPARE(f.form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->Text(), expected);
    QVERIFY(f.boxes.texts().isEmpty());
}

void TestConversionRun::closeDuringRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("asked by the window manager") << "close";
    QTest::newRow("its own × clicked") << "button"; // the one control that takes input during a run
    QTest::newRow("Ctrl+Q in the main window") << "main";
    QTest::newRow("Ctrl+Q in the progress window") << "progress";
}

void TestConversionRun::closeDuringRun()
{
    QFETCH(QString, how);
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    f.list({f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))});
    const QString settings = f.program.filePath(QStringLiteral("Tolvane.ini"));
    QVERIFY(!QFileInfo::exists(settings));
    bool stillThere = false;
    qint64 held = 0;
    QVERIFY(f.run([&](int) {
        held = f.heldEncoder();
        if (how == QLatin1String("button")) {
            QTest::mouseClick(f.closeButton(), Qt::LeftButton);
        } else if (how == QLatin1String("close")) {
            f.form.close();
        } else {
            QWidget* window = how == QLatin1String("main") ? static_cast<QWidget*>(&f.form) : progressWindow();
            QWidget* focus = window->focusWidget();
            QTest::keyClick(focus ? focus : window, Qt::Key_Q, Qt::ControlModifier);
        }
        stillThere = f.form.isVisible() && currentRun(f.form) && !QFileInfo::exists(settings);
    }));
    QVERIFY(stillThere);
    QCOMPARE(f.encoder.encoderStarts().size(), 1); // cancelled, and nothing further started
    QVERIFY(hasEnded(held));
    QCOMPARE(f.savedEntries(), QStringList());
    QVERIFY(!f.form.isVisible()); // closed once the run had ended
    QVERIFY(f.boxes.texts().isEmpty());
    // Closed as always: the settings written, the save folder with them.
    const QByteArray written = readBack(settings);
    QVERIFY2(written.contains("\nC11=" + QFile::encodeName(f.save.path()) + '\n'), written.constData());
}

void TestConversionRun::keyboardStartsTheRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Return") << "ctrl-return";
    QTest::newRow("Ctrl+Enter on the keypad") << "ctrl-enter";
    QTest::newRow("Ctrl+Return in the folder field") << "ctrl-return-in-field";
    QTest::newRow("Tab to the start button, Space") << "space";
    QTest::newRow("Tab to the start button, Return") << "return";
}

void TestConversionRun::keyboardStartsTheRun()
{
    QFETCH(QString, how);
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    // An older file of the output's name: replaced only by the finished output.
    writeFile(f.saved(QStringLiteral("a.mp4")), QByteArray(321, 'o'));
    f.list({f.input(QStringLiteral("a.avi"))});
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QWidget* field = f.form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->lineEdit();
    // A number typed and not confirmed is read as typed, whatever starts the run.
    QLineEdit* second = f.form.findChild<TLMDSpinEdit*>(QStringLiteral("SpinEdit1"))->findChild<QLineEdit*>();
    f.thumbnail(true);
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, QStringLiteral("7"));
    f.press = [&] {
        if (how == QLatin1String("ctrl-return"))
            QTest::keyClick(second, Qt::Key_Return, Qt::ControlModifier);
        else if (how == QLatin1String("ctrl-enter"))
            QTest::keyClick(second, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        else if (how == QLatin1String("ctrl-return-in-field")) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        } else {
            f.form.findChild<QWidget*>(QStringLiteral("Button5"))->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), f.startButton());
            QTest::keyClick(f.startButton(), how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
        }
    };
    QVERIFY(f.run());
    QStringList seconds;
    const auto starts = f.encoder.starts();
    for (const FakeEncoder::Start& start : starts) {
        if (start.isPicture())
            seconds << start.arguments.value(start.arguments.indexOf(QStringLiteral("-ss")) + 1);
    }
    QCOMPARE(seconds, QStringList({"5", "7"})); // the preview still, then the thumbnail
    QCOMPARE(f.encoder.encoderStarts().size(), 1);
    QCOMPARE(sizeOf(f.saved(QStringLiteral("a.mp4"))), 10);
}

void TestConversionRun::keysDoNothingDuringARun()
{
    // During a run Ctrl+Return, Ctrl+O and a double-click on the list start nothing and open
    // nothing; the run goes on to its end.
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    f.list({f.input(QStringLiteral("a.avi"))});
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TConversionRun* first = nullptr;
    bool quiet = false;
    QVERIFY(f.run(
        [&](int) {
            QWidget* focus = f.form.focusWidget() ? f.form.focusWidget() : &f.form;
            QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
            QTest::mouseDClick(f.form.findChild<TListBox*>(QStringLiteral("ListBox1"))->viewport(), Qt::LeftButton, {},
                               QPoint(200, 100));
            quiet = currentRun(f.form) == first && !f.form.AddFilesDialog();
        },
        [&](TConversionRun& run) { first = &run; }));
    QVERIFY(quiet);
    QCOMPARE(f.encoder.encoderStarts().size(), 1);
    QVERIFY(f.boxes.texts().isEmpty());
}

void TestConversionRun::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("input vanishes mid-run") << "vanish";
    QTest::newRow("save folder cannot be created") << "folder";
}

void TestConversionRun::badInput()
{
    QFETCH(QString, kind);
    RunFixture f;
    f.holdEncoders();
    qputenv("KFAKE_BYTES", "10");
    const QString a = f.input(QStringLiteral("a.avi"));
    const QString b = f.input(QStringLiteral("b.avi"), 777);
    const QString blocker = f.input(QStringLiteral("plain"));
    if (kind == QStringLiteral("folder"))
        f.setSaveFolder(blocker + QStringLiteral("/out"));
    f.list({a, b});
    QVERIFY(f.run([&](int count) {
        if (count == 0 && kind == QStringLiteral("vanish"))
            QFile::remove(b);
    }));
    QVERIFY(f.form.isEnabled());
    QTRY_VERIFY(!progressWindow());
    const QString report = f.boxes.texts().value(0);
    if (kind == QStringLiteral("vanish")) {
        QCOMPARE(report, QString::fromUtf8("変換できなかったファイルがあります。\nb.avi: 終了コード 1\n") + logLine());
    } else {
        const QStringList lines = report.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[1].startsWith(QStringLiteral("a.avi: ")) && lines[2].startsWith(QStringLiteral("b.avi: ")));
        QCOMPARE(QFileInfo(blocker).size(), 100); // the file in the way is untouched
    }
    QCOMPARE(QFileInfo(a).size(), 100);
}

void TestConversionRun::tenThousandRows()
{
    RunFixture f;
    // An encoder that ends at once and writes nothing: every row runs and is reported.
    QFile::remove(f.encoder.program());
    QVERIFY(QFile::link(QStringLiteral("/bin/true"), f.encoder.program()));
    QStringList rows;
    for (int i = 0; i < 10000; ++i)
        rows << f.inputs.filePath(QStringLiteral("clip%1.avi").arg(i, 5, 10, QLatin1Char('0')));
    f.list(rows);
    // Twenty thousand child processes: as long as the test itself may take, less a margin.
    const int functionTimeout = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT");
    f.timeoutMs = (functionTimeout > 0 ? functionTimeout : 300000) - 20000;
    QVERIFY(f.run());
    QVERIFY(f.form.isEnabled());
    QCOMPARE(f.boxes.texts().size(), 1);
    QVERIFY(f.boxes.texts().first().contains(QString::fromUtf8("\nほか 9990 件\n")));
    QCOMPARE(f.form.findChild<TListBox*>(QStringLiteral("ListBox1"))->count(), 10000);
}

KAVETTA_TEST_MAIN(TestConversionRun)
#include "test_conversion_run.moc"
