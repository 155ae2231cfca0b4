#include "startup.h"

#include "application.h"
#include "close_signals.h"
#include "file_names.h"
#include "files.h"
#include "main_form.h"
#include "output_journal.h"
#include "paths.h"
#include "pictures.h"
#include "preset_file.h"
#include "settings.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

#include <cstdio>

QStringList commandLineArguments(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(Platform::decodeArgument(argv[i]));
    return arguments;
}

QIcon programIcon()
{
    Q_INIT_RESOURCE(kavetta_icon);
    QIcon builtIn;
    for (const int size : {16, 32, 48, 64, 128, 256})
        builtIn.addPixmap(
            QPixmap::fromImage(Framework::readPicture(QStringLiteral(":/icons/kavetta-%1.png").arg(size), "PNG")));
    return QIcon::fromTheme(QStringLiteral("kavetta"), builtIn);
}

QTranslator* loadQtTranslation(QCoreApplication& application, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QString versionText()
{
    return QStringLiteral("Kavetta ") + QString::fromUtf8(KAVETTA_VERSION) + QLatin1Char('\n');
}

QString usageText(const QString& applicationDirectory)
{
    return QStringLiteral("Usage: kavetta [FILE or FOLDER]...\n"
                          "Converts video files for game consoles and portable players with ffmpeg.\n"
                          "The files and folders named are listed in the window (a folder with everything\n"
                          "beneath it); pick a preset and press a start button.\n"
                          "\n"
                          "  -h, --help     show this text and end\n"
                          "      --version  show the version and end\n"
                          "Either is taken as an option only when it is the one argument and no file of\n"
                          "that name is in the current folder.\n"
                          "\n"
                          "Settings: %1\n"
                          "  (beside the program when it is not installed and its folder can be written,\n"
                          "  else in $XDG_CONFIG_HOME/kavetta, by default ~/.config/kavetta)\n"
                          "Presets:  %2\n"
                          "  (installed, ~/.config/kavetta/profile.txt is read instead when it exists)\n"
                          "User guide: %3\n")
        .arg(settingsFilePath(applicationDirectory), presetFilePath(applicationDirectory),
             Platform::joinPath(applicationDirectory, QStringLiteral("Readme.txt")));
}

std::optional<QString> commandLineText(const QStringList& arguments, const QString& applicationDirectory)
{
    if (arguments.size() != 2 || Platform::fileExists(arguments.at(1)))
        return std::nullopt;
    const QString& option = arguments.at(1);
    if (option == QLatin1String("--help") || option == QLatin1String("-h"))
        return usageText(applicationDirectory);
    if (option == QLatin1String("--version"))
        return versionText();
    return std::nullopt;
}

QStringList absoluteArguments(const QStringList& arguments, const QString& currentFolder)
{
    QStringList result = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i)
        result.append(Platform::resolvedAbsolutePath(arguments.at(i), currentFolder));
    return result;
}

int runKavetta(const QString& programFile, const QStringList& arguments, const MainWindowWatch& watch)
{
    try {
        // Older outputs that a copy killed in the middle of a run had set aside come back first.
        TOutputJournal::replayAbandoned();
        TMainForm1 form(programFile);
        form.setCommandLine(arguments);
        // Window managers and task bars show the icon; the window's first look does without it.
        Framework::afterFirstPaint(&form, [] { QApplication::setWindowIcon(programIcon()); });
        // Logout, shutdown, kill and Ctrl+C close the program as the window's "×" does: a run
        // stops as a cancel would, and the settings are written.
        Platform::CloseSignals closeSignals;
        QObject::connect(&closeSignals, &Platform::CloseSignals::closeRequested, &form,
                         [&form](int signalNumber) { form.closeBySignal(signalNumber); });
        if (watch)
            watch(form);
        form.show();
        // A program's first window starts active; without a window manager nobody else would
        // activate it, and its first activation is what brings in settings and command line.
        form.activateWindow();
        QApplication::exec();
    } catch (const std::exception& error) {
        // The main window never came: the error box carries the icon instead.
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(programIcon());
        Framework::handleException(error);
    }
    return 0;
}

int runProgram(int argc, char** argv, const MainWindowWatch& watch)
{
    const QStringList arguments = commandLineArguments(argc, argv);
    const QString programFile = Platform::applicationFilePath();
    if (const auto text = commandLineText(arguments, Platform::applicationDirectoryOf(programFile))) {
        // Paths in the text go out by their own bytes.
        const QByteArray bytes = Platform::encodeFileName(*text).value_or(text->toUtf8());
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Every argument is a path to take in, whatever it looks like ("-reverse", "-display"): Qt
    // sees the program name alone and takes its settings from the environment.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    TApplication application(qtArgc, qtArgv);
    loadQtTranslation(application);
    return runKavetta(programFile, absoluteArguments(arguments, Platform::currentFolder()), watch);
}
