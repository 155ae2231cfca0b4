/*
 * Checks Framework's StrToInt and TryStrToInt, which read a whole string as an int, in decimal or
 * in hexadecimal after a $, x, X, 0x or 0X prefix. TryStrToInt gives an empty optional for bad
 * text, while StrToInt throws EConvertError with a Japanese message quoting the text; one table of
 * rows drives both. A second test runs StrToInt inside Framework::runHandler and checks that each
 * failure shows up as a modal error box.
 */
#include "application.h"
#include "conversions.h"
#include "recorders.h"
#include "test_main.h"

#include <QtTest>

#include <optional>

class TestConversions : public QObject
{
    Q_OBJECT
private slots:
    void strToInt_data();
    void strToInt();
    void conversionErrorReachesTheErrorBox();
};

void TestConversions::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("value");
    // An empty optional in the value column marks text that must be refused.
    const std::optional<int> error;

    QTest::newRow("decimal") << "30" << std::optional<int>(30);
    QTest::newRow("zero") << "0" << std::optional<int>(0);
    QTest::newRow("leading zeros") << "007" << std::optional<int>(7);
    // Only leading spaces and one sign may come before the digits, and any hex prefix follows the
    // sign, as in " -$10" giving -16.
    QTest::newRow("leading blanks") << "   25" << std::optional<int>(25);
    QTest::newRow("plus sign") << "+12" << std::optional<int>(12);
    QTest::newRow("minus sign") << "-12" << std::optional<int>(-12);
    QTest::newRow("dollar hex") << "$1E" << std::optional<int>(30);
    QTest::newRow("dollar hex lower case") << "$1e" << std::optional<int>(30);
    QTest::newRow("x hex") << "x1E" << std::optional<int>(30);
    QTest::newRow("capital X hex") << "X1e" << std::optional<int>(30);
    QTest::newRow("0x hex") << "0x1E" << std::optional<int>(30);
    QTest::newRow("0X hex") << "0XfF" << std::optional<int>(255);
    QTest::newRow("negative hex") << " -$10" << std::optional<int>(-16);
    QTest::newRow("largest") << "2147483647" << std::optional<int>(2147483647);
    // Written as -2147483647 - 1 because 2147483648 does not fit an int literal before negation.
    QTest::newRow("smallest") << "-2147483648" << std::optional<int>(-2147483647 - 1);
    QTest::newRow("largest hex") << "$7FFFFFFF" << std::optional<int>(2147483647);

    QTest::newRow("empty") << "" << error;
    QTest::newRow("blanks only") << "   " << error;
    QTest::newRow("decimal point") << "29.97" << error;
    // Nothing may follow the digits, not even a blank.
    QTest::newRow("trailing blank") << "30 " << error;
    QTest::newRow("blank inside") << "3 0" << error;
    // Only a space counts as a leading blank; a tab makes the text fail.
    QTest::newRow("tab is not a blank") << "\t30" << error;
    QTest::newRow("sign only") << "-" << error;
    QTest::newRow("two signs") << "+-3" << error;
    QTest::newRow("blank after sign") << "- 3" << error;
    QTest::newRow("dollar only") << "$" << error;
    QTest::newRow("0x only") << "0x" << error;
    QTest::newRow("x only") << "x" << error;
    // Without a prefix the digits are decimal, so e is not a digit.
    QTest::newRow("hex letter in decimal") << "1e3" << error;
    QTest::newRow("not a hex digit") << "$1G" << error;
    QTest::newRow("sign after prefix") << "0x-1" << error;
    QTest::newRow("unit left on") << "30fps" << error;
    QTest::newRow("full-width digits") << QString::fromUtf8("３０") << error;
    // One past either end of the int range must fail rather than wrap.
    QTest::newRow("too large") << "2147483648" << error;
    QTest::newRow("too small") << "-2147483649" << error;
    QTest::newRow("hex too large") << "$80000000" << error;
    QTest::newRow("very long") << QString(40, QLatin1Char('9')) << error;
}

void TestConversions::strToInt()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, value);

    // TryStrToInt must match the row; StrToInt then returns the same value, or throws for every
    // refused text.
    QCOMPARE(Framework::TryStrToInt(text), value);
    if (value) {
        QCOMPARE(Framework::StrToInt(text), *value);
        return;
    }
    try {
        Framework::StrToInt(text);
        QFAIL("no error");
    } catch (const EConvertError& error) {
        // The message quotes the text as given, so an empty text shows as ''.
        QCOMPARE(error.Message(), QString::fromUtf8("'%1' は整数ではありません").arg(text));
    }
}

void TestConversions::conversionErrorReachesTheErrorBox()
{
    ModalBoxRecorder boxes;
    // runHandler returns false when its handler throws, and the conversion error is shown as a
    // box.
    QVERIFY(!Framework::runHandler([] { Framework::StrToInt(QStringLiteral("29.97")); }));
    QVERIFY(!Framework::runHandler([] { Framework::StrToInt(QString()); }));
    // One box per failure, in order, each text being the message with a period added.
    QCOMPARE(boxes.texts(), (QStringList{QString::fromUtf8("'29.97' は整数ではありません."),
                                         QString::fromUtf8("'' は整数ではありません.")}));
    QCOMPARE(boxes.boxes().first().kind, Framework::ModalBox::Kind::Error);
}

KAVETTA_TEST_MAIN(TestConversions)
#include "test_conversions.moc"
