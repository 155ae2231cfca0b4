#include "file_names.h"
#include "list_box_model.h"
#include "standard_controls.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QtTest>

class TestListBox : public QObject
{
    Q_OBJECT
private slots:
    void sortedOrder_data();
    void sortedOrder();
    void batchMergesLikeSingleAdditions();
    void orderAgreesWithComparingPartByPart();
    void asciiNamesInEachLanguagesOrder_data();
    void asciiNamesInEachLanguagesOrder();
    void largeBatchesInOrder();
    void unsortedKeepsArrivalOrder();
    void listBoxReadsRowsByIndex();
};

void TestListBox::sortedOrder_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("b then a") << QStringList{"/c/b.avi", "/c/a.avi"} << QStringList{"/c/a.avi", "/c/b.avi"};
    QTest::newRow("letter case ignored") << QStringList{"C.avi", "a.avi", "B.avi"}
                                         << QStringList{"a.avi", "B.avi", "C.avi"};
    QTest::newRow("numbers by value") << QStringList{"clip10.mp4", "clip2.mp4", "clip1.mp4"}
                                      << QStringList{"clip1.mp4", "clip2.mp4", "clip10.mp4"};
    QTest::newRow("a folder before its entries") << QStringList{"/top/x.mp4", "/top/sub/y.mp4", "/top/sub"}
                                                 << QStringList{"/top/sub", "/top/sub/y.mp4", "/top/x.mp4"};
    QTest::newRow("a folder's rows follow it directly")
        << QStringList{"/top/a.avi", "/top/a b.avi", "/top/a/x.avi", "/top/a"}
        << QStringList{"/top/a", "/top/a/x.avi", "/top/a b.avi", "/top/a.avi"};
    QTest::newRow("folders equal but for case")
        << QStringList{"/Top/b", "/top/a", "/top/c", "/Top/a"} << QStringList{"/top/a", "/Top/a", "/Top/b", "/top/c"};
    QTest::newRow("relative after absolute") << QStringList{"rel.avi", "/z.avi"} << QStringList{"/z.avi", "rel.avi"};
    QTest::newRow("accents beside their letter")
        << QStringList{"f", QString::fromUtf8("é"), "e", "z"} << QStringList{"e", QString::fromUtf8("é"), "f", "z"};
    QTest::newRow("duplicates kept") << QStringList{"b", "a", "b", "a"} << QStringList{"a", "a", "b", "b"};
    QTest::newRow("equal but for case: first come first")
        << QStringList{"A.avi", "a.avi", "b"} << QStringList{"A.avi", "a.avi", "b"};
    // Shift-JIS bytes travel escaped in the text; the rows sort as they read: あ, い, う.
    const QString sjisA = Platform::decodeFileName("/d/\x82\xa0.avi");
    const QString sjisU = Platform::decodeFileName("/d/\x82\xa4.avi");
    const QString utf8I = QString::fromUtf8("/d/い.avi");
    QTest::newRow("names not UTF-8 as they read")
        << QStringList{sjisU, utf8I, sjisA} << QStringList{sjisA, utf8I, sjisU};
    const QString sjisFolder = Platform::decodeFileName("/\x82\xa4/x.avi");
    const QString utf8Folder = QString::fromUtf8("/い/y.avi");
    const QString utf8Row = QString::fromUtf8("/あ");
    QTest::newRow("folders not UTF-8 as they read")
        << QStringList{sjisFolder, utf8Folder, utf8Row} << QStringList{utf8Row, utf8Folder, sjisFolder};
}

void TestListBox::sortedOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    TListBoxModel singles;
    singles.setSorted(true);
    for (const QString& text : added)
        singles.add(text);
    QCOMPARE(singles.texts(), expected);

    TListBoxModel batch;
    batch.setSorted(true);
    batch.add(added);
    QCOMPARE(batch.texts(), expected);

    for (qsizetype i = 1; i < expected.size(); ++i)
        QVERIFY(!batch.lessThan(expected.at(i), expected.at(i - 1)));
}

void TestListBox::batchMergesLikeSingleAdditions()
{
    // Names of mixed case, digits and folders, in a scrambled order.
    QStringList names;
    for (int i = 0; i < 600; ++i) {
        const int n = (i * 7919) % 600;
        names << QStringLiteral("/clips/%1/Take%2 %3.avi")
                     .arg(n % 3 ? QStringLiteral("Trip") : QStringLiteral("trip"))
                     .arg(n % 37)
                     .arg(QChar(u'a' + n % 26));
    }
    TListBoxModel singles;
    singles.setSorted(true);
    for (const QString& name : names)
        singles.add(name);

    TListBoxModel merged;
    merged.setSorted(true);
    merged.add(names.mid(0, 100));
    for (const QString& name : names.mid(100, 50))
        merged.add(name);
    QSignalSpy resets(&merged, &QAbstractItemModel::modelReset);
    merged.add(names.mid(150));
    QCOMPARE(resets.size(), 1);

    QCOMPARE(merged.texts(), singles.texts());
    for (int i = 1; i < merged.count(); ++i)
        QVERIFY(!merged.lessThan(merged.text(i), merged.text(i - 1)));
}

void TestListBox::orderAgreesWithComparingPartByPart()
{
    // Paths from parts that differ in case, numbers, accents, prefixes and bytes, relative and
    // absolute, some twice; added in batches of every size and one by one into folders that
    // already hold rows.
    const QStringList folders{"Day", "day", "Day 2", "day10", "a",
                              "A b", "sub", "é",     "e",     Platform::decodeFileName("\x82\xa0")};
    const QStringList names{"a",           "A",          "a b", "a.avi", "Clip 2.avi",
                            "clip 10.avi", "clip 1.avi", "é",   "e.avi", Platform::decodeFileName("\x82\xa2.avi"),
                            "sub",         "Day"};
    quint32 seed = 12345;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    QStringList arrivals;
    for (int i = 0; i < 500; ++i) {
        QString path = next(4) == 0 ? QString() : QStringLiteral("/top");
        for (quint32 depth = next(4); depth > 0; --depth)
            path += (path.isEmpty() ? QString() : QStringLiteral("/")) + folders.at(next(quint32(folders.size())));
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + names.at(next(quint32(names.size())));
        arrivals << path;
    }

    TListBoxModel model;
    model.setSorted(true);
    for (qsizetype at = 0; at < arrivals.size();) {
        const qsizetype size = std::min<qsizetype>(arrivals.size() - at, qsizetype(next(3) == 0 ? 1 : 2 + next(120)));
        if (size == 1)
            model.add(arrivals.at(at));
        else
            model.add(arrivals.mid(at, size));
        at += size;
    }

    QStringList expected = arrivals;
    std::stable_sort(expected.begin(), expected.end(),
                     [&model](const QString& a, const QString& b) { return model.lessThan(a, b); });
    QCOMPARE(model.texts(), expected);
}

void TestListBox::asciiNamesInEachLanguagesOrder_data()
{
    QTest::addColumn<QString>("locale");
    // English (also what the C locale sorts by), the program's own users, German and Turkish
    // (whose capital I is not the capital of i), and languages whose collation joins letters
    // (Czech "ch" after "h", Danish "aa" after "z", Hungarian "dz", Welsh "ll").
    for (const char* name : {"C", "en_US", "ja_JP", "de_DE", "tr_TR", "cs_CZ", "da_DK", "hu_HU", "cy_GB"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestListBox::asciiNamesInEachLanguagesOrder()
{
    QFETCH(QString, locale);
    struct DefaultLocale
    {
        QLocale before;
        ~DefaultLocale() { QLocale::setDefault(before); }
    } restore;
    QLocale::setDefault(QLocale(locale));

    // Names of every printable character, numbers with and without leading zeros (equal by
    // value), letters that some languages join, in both cases; in a few folders, so each holds
    // many of them.
    const QStringList pieces{"a", "A", "b", "ch", "Ch",  "h",    "i",    "I",    "aa",   "z",   "dz", "ll",
                             "l", "y", "0", "00", "007", "7",    "10",   "2",    "099",  " ",   "  ", "-",
                             "_", ".", ",", "'",  "!",   "#",    "$",    "%",    "&",    "(",   ")",  "+",
                             "=", "@", "[", "]",  "^",   "`",    "{",    "}",    "~",    ";",   "\\", "\"",
                             "*", "?", "<", ">",  "|",   "clip", "Clip", "take", ".avi", ".AVI"};
    quint32 seed = 2024;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    const auto name = [&] {
        QString text;
        for (quint32 parts = 1 + next(4); parts > 0; --parts)
            text += pieces.at(next(quint32(pieces.size())));
        return text;
    };
    const QStringList folders{"Ch", "h", "aa", "z", "ll", "l", "I", "i", "dz", "d"};
    QStringList arrivals;
    for (int i = 0; i < 1200; ++i) {
        QString path = QStringLiteral("/top");
        for (quint32 depth = next(3); depth > 0; --depth)
            path += QLatin1Char('/') + folders.at(next(quint32(folders.size())));
        arrivals << path + QLatin1Char('/') + name();
    }
    // Names that share a long beginning: each shortened, each with one character changed.
    const QString take = QStringLiteral("Clip take 12 scene 3 part 4.avi");
    for (qsizetype at = 0; at < take.size(); ++at) {
        arrivals << QStringLiteral("/top/takes/") + take.left(at + 1);
        QString changed = take;
        changed[at] = pieces.at(next(quint32(pieces.size()))).at(0);
        arrivals << QStringLiteral("/top/takes/") + changed;
    }
    // Numbers of more digits than the collation weighs at once, beside numbers and names that
    // are not; one folder where that is one digit more, one where it is many more.
    for (const QString& number : {QString(255, u'1') + QStringLiteral("0"), QString(254, u'8'), QString(3, u'9')})
        arrivals << QStringLiteral("/top/long/") + number;
    arrivals << QStringLiteral("/top/longer/") + QString(300, u'9') << QStringLiteral("/top/longer/") + name();

    TListBoxModel model;
    model.setSorted(true);
    model.add(arrivals.mid(0, 900));
    for (const QString& text : arrivals.mid(900, 20))
        model.add(text);
    model.add(arrivals.mid(920));

    QStringList expected = arrivals;
    std::stable_sort(expected.begin(), expected.end(),
                     [&model](const QString& a, const QString& b) { return model.lessThan(a, b); });
    QCOMPARE(model.texts(), expected);
}

void TestListBox::largeBatchesInOrder()
{
    // Tens of thousands of rows, as a folder tree gives them: each folder's row, then its files
    // in the file system's order (scrambled here); "clip" and "Clip" of one number are equal
    // and keep the order they came in. Their order is known from how they are made.
    struct Entry
    {
        int folder;
        int number; // -1 for the folder's own row
        QString text;
    };
    std::vector<Entry> arrivals;
    quint32 seed = 77;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int folder = 0; folder < 40; ++folder) {
        const int at = int(next(quint32(folder + 1))); // folders come in no order either
        const QString path = QStringLiteral("/top/f%1").arg(at * 100 + folder);
        arrivals.push_back(Entry{at * 100 + folder, -1, path});
        std::vector<Entry> files;
        for (int number = 0; number < 700; ++number) {
            const QString name = next(2) ? QStringLiteral("clip %1.avi") : QStringLiteral("Clip %1.avi");
            files.push_back(Entry{at * 100 + folder, number, path + QLatin1Char('/') + name.arg(number)});
        }
        for (size_t i = files.size() - 1; i > 0; --i)
            std::swap(files[i], files[next(quint32(i + 1))]);
        arrivals.insert(arrivals.end(), files.begin(), files.end());
    }
    QStringList texts;
    for (const Entry& entry : arrivals)
        texts << entry.text;

    TListBoxModel model;
    model.setSorted(true);
    const qsizetype half = texts.size() / 2;
    model.add(texts.mid(0, half));
    model.add(texts.mid(half)); // merged into the rows there are

    std::vector<Entry> expected = arrivals;
    std::stable_sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) {
        return a.folder != b.folder ? a.folder < b.folder : a.number < b.number;
    });
    QStringList expectedTexts;
    for (const Entry& entry : expected)
        expectedTexts << entry.text;
    QCOMPARE(model.texts(), expectedTexts);
}

void TestListBox::unsortedKeepsArrivalOrder()
{
    TListBoxModel model;
    model.add(QStringList{"b", "c"});
    model.add(QStringLiteral("a"));
    QCOMPARE(model.texts(), (QStringList{"b", "c", "a"}));
    model.setSorted(true);
    QCOMPARE(model.texts(), (QStringList{"a", "b", "c"}));
    model.clear();
    QCOMPARE(model.count(), 0);
}

void TestListBox::listBoxReadsRowsByIndex()
{
    TListBox list;
    list.setItemHeight(11);
    list.setSortingEnabled(true);
    list.resize(200, 100);
    list.show();
    list.addItem(QStringLiteral("/b.avi"));
    list.addItems({QStringLiteral("/c.avi"), QStringLiteral("/a.avi")});
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.itemText(0), QStringLiteral("/a.avi"));
    QCOMPARE(list.items(), (QStringList{"/a.avi", "/b.avi", "/c.avi"}));
    QCOMPARE(list.model()->rowCount(), 3);
    QCOMPARE(list.visualRect(list.model()->index(1, 0)).height(), 11);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    list.clear();
    QCOMPARE(list.count(), 0);
}

KAVETTA_TEST_MAIN(TestListBox)
#include "test_list_box.moc"
