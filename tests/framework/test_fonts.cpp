#include "fonts.h"
#include "test_main.h"

#include <QGlyphRun>
#include <QProcess>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>
#include <QtTest>

#include <fontconfig/fontconfig.h>

namespace {

// The face's family as its own name table gives it (in US English): a raw font's family name
// is the one the font was asked for.
QString ownFamilyName(const QRawFont& font)
{
    const QByteArray table = font.fontTable("name");
    const auto number = [&table](qsizetype at) {
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
    };
    const int records = number(2);
    const int strings = number(4);
    for (int i = 0; i < records; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const bool windowsUnicode = number(record) == 3 && number(record + 2) == 1;
        if (!windowsUnicode || number(record + 4) != 0x409 || number(record + 6) != 1)
            continue;
        const QByteArray utf16 = table.mid(strings + number(record + 10), number(record + 8));
        QString name;
        for (qsizetype at = 0; at + 1 < utf16.size(); at += 2)
            name.append(QChar(qFromBigEndian<quint16>(utf16.constData() + at)));
        return name;
    }
    return {};
}

// The faces that draw the text, each once, by name.
QStringList facesDrawing(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    const auto runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs)
        faces.append(ownFamilyName(run.rawFont()));
    faces.sort();
    faces.removeDuplicates();
    return faces;
}

// What matching the pattern gives, in the words of fontconfig's own tool.
const char* const kMatchFormat =
    "%{file}|%{index}|%{hintstyle}|%{hinting}|%{antialias}|%{autohint}|%{lcdfilter}|%{rgba}";

QString matchInProcess(const QByteArray& pattern)
{
    FcPattern* request = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.constData()));
    if (!request)
        return {};
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    if (!match)
        return {};
    FcChar8* text = FcPatternFormat(match, reinterpret_cast<const FcChar8*>(kMatchFormat));
    FcPatternDestroy(match);
    const QString formatted = QString::fromUtf8(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return formatted;
}

} // namespace

// The program loads the desktop's font configuration itself and adds its faces to it; the
// same tests run a second time with a configuration that fontconfig must complete, where Qt
// adds the faces instead. Either way the windows' faces are the same.
class TestFonts : public QObject
{
    Q_OBJECT
private slots:
    void configurationLoadedByTheProgramWhereItCanBe()
    {
        // A configuration without a cache folder is left to fontconfig's own start.
        QCOMPARE(Framework::loadFontConfiguration(), !qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
    }

    void facesDrawTheirText_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("faces");
        const QString gothic = Framework::gothicFace();
        const QString ipa = QStringLiteral("IPAPGothic");
        const QString tahoma = QStringLiteral("Tahoma");
        QTest::newRow("gothic, Japanese") << gothic << false << QString::fromUtf8("変換開始") << QStringList{ipa};
        QTest::newRow("gothic, bold half-width kana")
            << gothic << true << QString::fromUtf8("ﾌｧｲﾙ保存") << QStringList{ipa};
        QTest::newRow("gothic, Latin and digits")
            << gothic << false << QStringLiteral("1920x1080 %") << QStringList{ipa};
        QTest::newRow("Tahoma") << tahoma << true << QStringLiteral("info.") << QStringList{tahoma};
        QTest::newRow("Tahoma, a sign it has") << tahoma << true << QString::fromUtf8("×") << QStringList{tahoma};
        // The title's diamond is not in Tahoma: DejaVu Sans draws it, whatever else is installed.
        QTest::newRow("Tahoma, the title") << tahoma << true << QString::fromUtf8("◆ Kavetta")
                                           << QStringList{QStringLiteral("DejaVu Sans"), tahoma}; // by name
    }

    void facesDrawTheirText()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        QFETCH(QStringList, faces);
        if (family == QLatin1String("Tahoma") &&
            QDir(QStringLiteral("/usr/share/wine/fonts")).entryList({QStringLiteral("tahoma*.ttf")}).isEmpty())
            QSKIP("Wine's Tahoma faces are not installed");
        for (const int size : {11, 12, 16}) {
            QFont font = Framework::pixelFont(family, size, bold);
            QCOMPARE(facesDrawing(font, text), faces);
            font.setStyleStrategy(QFont::NoAntialias);
            QCOMPARE(facesDrawing(font, text), faces);
        }
    }

    void desktopConfigurationKept_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::newRow("sans-serif") << QByteArray("sans-serif");
        QTest::newRow("serif") << QByteArray("serif");
        QTest::newRow("monospace, bold") << QByteArray("monospace:bold");
        QTest::newRow("Japanese") << QByteArray("sans-serif:lang=ja");
        QTest::newRow("the gothic face at a window's size") << QByteArray("IPAPGothic:pixelsize=12");
        QTest::newRow("the fallback face, small") << QByteArray("DejaVu Sans:pixelsize=9");
    }

    // The desktop's rules hold in the program as in fontconfig's own start: the same face and
    // the same hinting and smoothing for each request.
    void desktopConfigurationKept()
    {
        QFETCH(QByteArray, pattern);
        QProcess fcMatch;
        fcMatch.start(QStringLiteral("fc-match"),
                      {QStringLiteral("-f"), QString::fromLatin1(kMatchFormat), QString::fromLatin1(pattern)});
        QVERIFY2(fcMatch.waitForFinished(30000) && fcMatch.exitCode() == 0, "fc-match runs");
        const QString desktop = QString::fromUtf8(fcMatch.readAllStandardOutput());
        QVERIFY(!desktop.isEmpty());
        QCOMPARE(matchInProcess(pattern), desktop);
    }
};

KAVETTA_TEST_MAIN(TestFonts)
#include "test_fonts.moc"
