/*
 * Qt Test suite that drives TMultiColComboBox through its public requests and checks the results,
 * mostly by painting into off-screen images and reading pixels. It covers how comma-separated
 * lines split into fields, the start state and range clamping, and how item requests keep stored
 * lines and per-item own texts in step. It also covers how columns follow the combo's colour and
 * font, and copying of columns and column collections. The anonymous-namespace helpers build a
 * fixed three-column layout, paint one owner-draw request onto a black image and find the leftmost
 * or rightmost column of a given colour. Painting tests compare pixels against the known column
 * colours, the grey font colour and the untouched black background. Tests that need a shown window
 * wait for it to be exposed before grabbing, clicking or typing.
 */
#include "cb_columns.h"
#include "conversions.h"
#include "exceptions.h"
#include "field_rule.h"
#include "fonts.h"
#include "multi_col_combo.h"
#include "test_main.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Converts a framework colour, including system colours such as clHighlight, into a QColor so it
// can be compared directly with pixels read from an image.
QColor rgb(TColor color)
{
    return Framework::ColorToRGB(color);
}

// Every painted image starts in this colour, so a pixel still black after painting was not touched
// by the draw call.
const QColor kBackground(0, 0, 0);
// Matches the font colour that setThreeColumns gives each column, so pixels of this colour are
// counted as text.
const QColor kFontColor(70, 70, 70);

// A stretch of one drawn row: its colour, and whether text was written in it.
struct Cell
{
    // Offsets are relative to the row's left edge, not image coordinates; drawRow adds the row's
    // left before reading pixels.
    int from;
    int to; // exclusive
    QColor colour;
    // True when at least one pixel in the stretch has the text colour.
    bool text;
};
using Cells = QList<Cell>;

// A combo with three columns of widths 100, 50 and 50 in red, green and blue, grey text.
void setThreeColumns(TMultiColComboBox& combo)
{
    // Clearing first removes the single default column a new combo starts with, so exactly three
    // columns remain, 200 pixels wide in total.
    TCBColumns& columns = *combo.Columns();
    columns.Clear();
    const TColor colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    const int widths[] = {100, 50, 50};
    for (int i = 0; i < 3; ++i) {
        TCBColumn* column = columns.Add();
        column->setWidth(widths[i]);
        column->setColor(colours[i]);
        column->setFontColor(RGB(70, 70, 70));
    }
}

// Paints one owner-draw request into an image that starts out black.
QImage paintRequest(TMultiColComboBox& combo, const TMultiColComboBox::TOwnerDrawRequest& request, QSize size)
{
    // Format_RGB32 stores no alpha, so pixelColor returns opaque colours that compare equal to the
    // plain QColor constants.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    combo.CNDrawItem(painter, request);
    return image;
}

// Only index, rect and selected are set; tests that need the focused or comboBoxEdit flags set
// them on the returned request.
TMultiColComboBox::TOwnerDrawRequest rowRequest(int index, const QRect& rect, bool selected = false)
{
    TMultiColComboBox::TOwnerDrawRequest request;
    request.index = index;
    request.rect = rect;
    request.selected = selected;
    return request;
}

// The x of the first (or last) pixel in the colour, within the rectangle; -1 when there is none.
int inkEdge(const QImage& image, const QRect& area, const QColor& colour, bool last)
{
    // Scans column by column from left to right; within a column it stops at the first matching
    // pixel. Without last it returns that column at once, with last it records it and goes on, so
    // the result is the rightmost matching column. Example: ink in columns 4 to 9 gives 4 or 9.
    int found = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixelColor(x, y) == colour) {
                if (!last)
                    return x;
                found = x;
                break;
            }
        }
    }
    return found;
}

} // namespace

// Registering Cell and its list as metatypes lets drawRow_data use them as a test data column.
Q_DECLARE_METATYPE(Cell)
Q_DECLARE_METATYPE(Cells)

class TestMultiColComboBox : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot supplies the rows for the slot of the same name, which QtTest then runs
    // once per row.
    void fieldRule_data();
    void fieldRule();
    void startState();
    void itemRequests_data();
    void itemRequests();
    void itemRequestsOutsideTheList_data();
    void itemRequestsOutsideTheList();
    void selectedText_data();
    void selectedText();
    void parentColour();
    void parentFont();
    void assignColumn_data();
    void assignColumn();
    void assignRefusesOtherKinds();
    void columnsPropertyCopiesTheCollection();
    void drawRow_data();
    void drawRow();
    void selectedRowKeepsSelectionColoursAndTakesColumnFonts_data();
    void selectedRowKeepsSelectionColoursAndTakesColumnFonts();
    void indentMovesTheTextEdge_data();
    void indentMovesTheTextEdge();
    void ampersandUnderlinesTheNextCharacter();
    void closedBoxShowsTheTargetField_data();
    void closedBoxShowsTheTargetField();
    void closedBoxOnScreen();
    void focusRectangle();
    void openList_data();
    void openList();
    void userPickRaisesChange();
    void editableBox();
};

void TestMultiColComboBox::fieldRule_data()
{
    // Rows set out the splitting rules: commas separate and keep empty fields, blanks and control
    // characters also separate but merge with neighbouring separators, and double quotes protect
    // blanks and commas.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // Builds QStrings from UTF-8 literals for the rows with non-ASCII text.
    const auto u = [](const char* text) { return QString::fromUtf8(text); };

    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("blanks only") << " \t " << QStringList{};
    QTest::newRow("one field") << "a" << QStringList{"a"};
    QTest::newRow("three fields") << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("empty middle field") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("leading comma") << ",x" << QStringList{"", "x"};
    QTest::newRow("comma at the very end") << "a," << QStringList{"a", ""};
    // Unlike the row before, a comma followed only by a blank at the end yields no empty last
    // field.
    QTest::newRow("comma and blank at the end") << "a, " << QStringList{"a"};
    QTest::newRow("comma only") << "," << QStringList{"", ""};
    QTest::newRow("two commas") << ",," << QStringList{"", "", ""};
    // A blank alone separates fields just as a comma does; in the next row blanks around a comma
    // merge with it into one separator.
    QTest::newRow("blank separates") << "a b" << QStringList{"a", "b"};
    QTest::newRow("blanks around comma") << "a , b" << QStringList{"a", "b"};
    QTest::newRow("leading and trailing blanks") << " \t a,b  " << QStringList{"a", "b"};
    // The literal is split into adjacent pieces because a C++ hex escape takes every following hex
    // digit, so without the break the letters b and c would become part of the escapes.
    QTest::newRow("control characters separate") << QStringLiteral("a\x01"
                                                                   "b\x1f"
                                                                   "c")
                                                 << QStringList{"a", "b", "c"};
    QTest::newRow("line break inside") << "a\r\nb" << QStringList{"a", "b"};
    // Same split for the DEL character; unlike the lower control characters it stays inside the
    // field.
    QTest::newRow("delete character is text") << QStringLiteral("a\x7f"
                                                                "b")
                                              << QStringList{QStringLiteral("a\x7f"
                                                                            "b")};
    QTest::newRow("quoted keeps blanks and commas") << "\"a b, c\",d" << QStringList{"a b, c", "d"};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
    QTest::newRow("empty quoted field") << "\"\",x" << QStringList{"", "x"};
    // After a closing quote, text that follows directly starts a new field, so the quoted a and
    // the bare b are two fields.
    QTest::newRow("text after closing quote") << "\"a\"b,c" << QStringList{"a", "b", "c"};
    // A quote that does not start a field is kept as an ordinary character.
    QTest::newRow("quote inside a field") << "a\"b,c" << QStringList{"a\"b", "c"};
    QTest::newRow("unterminated quote runs to the end") << "\"abc, d" << QStringList{"abc, d"};
    // A doubled quote inside an unterminated quoted field still yields one quote before the field
    // runs to the end.
    QTest::newRow("unterminated after doubled quote") << "\"a\"\"" << QStringList{"a\""};
    QTest::newRow("double-byte text") << u("動画,ﾃｽﾄ") << QStringList{u("動画"), u("ﾃｽﾄ")};
    // The ideographic space is kept as text, not treated as a blank.
    QTest::newRow("ideographic space is text") << u("動　画,x") << QStringList{u("動　画"), "x"};
    // The first character is a surrogate pair in QString; the row checks it stays whole in the
    // first field.
    QTest::newRow("character outside the basic plane") << u("𠮷野家,x") << QStringList{u("𠮷野家"), "x"};
    QTest::newRow("preset line") << u("\"TV 標準 (H.264 960x720)\",mp4,960x720,X264,30fps,2048kbps,aac,44100Hz,128kbps")
                                 << QStringList{u("TV 標準 (H.264 960x720)"),
                                                "mp4",
                                                "960x720",
                                                "X264",
                                                "30fps",
                                                "2048kbps",
                                                "aac",
                                                "44100Hz",
                                                "128kbps"};
    // The blank in "30 fps" splits that value into two fields, so the line gives seven fields and
    // every later field moves one place right.
    QTest::newRow("blank before the unit shifts the fields")
        << "n,mp4,640x480,X264,30 fps,1024kbps" << QStringList{"n", "mp4", "640x480", "X264", "30", "fps", "1024kbps"};
}

void TestMultiColComboBox::fieldRule()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    // SplitFields must give the whole list and FieldOf each single field; the loop also asks for
    // one index past the end, where QStringList::value returns an empty string. Example: "a,b"
    // gives "a", "b", then "" for index 2.
    QCOMPARE(SplitFields(line), fields);
    for (int i = 0; i <= fields.size(); ++i)
        QCOMPARE(FieldOf(line, i), fields.value(i));
}

void TestMultiColComboBox::startState()
{
    TMultiColComboBox combo;
    QVERIFY(combo.CanEdit());
    QCOMPARE(combo.TargetColumn(), 0);
    QCOMPARE(combo.Indent(), 2);
    QCOMPARE(combo.ItemHeight(), 15);
    QCOMPARE(combo.DropDownCount(), 8);
    QCOMPARE(combo.ItemIndex(), -1);
    // A new combo has one column, width 60, that follows the combo's colour, font and alignment
    // default.
    QCOMPARE(combo.Columns()->Count(), 1);
    const TCBColumn* column = combo.Columns()->GetItem(0);
    QCOMPARE(column->Width(), 60);
    QCOMPARE(column->Color(), combo.Color());
    QCOMPARE(column->Alignment(), TCBColumn::taLeftJustify);
    QCOMPARE(column->Font(), combo.font());
    QVERIFY(column->ParentColor());
    QVERIFY(column->ParentFont());
    // The column collection reports the combo as its owner, which is how following columns reach
    // the combo's colour and font.
    QCOMPARE(combo.Columns()->GetOwner(), &combo);

    combo.setCanEdit(false);
    QVERIFY(!combo.isEditable());
    // The target column is clamped into 0 to 255: 300 reads back as 255 and -1 as 0.
    combo.setTargetColumn(300);
    QCOMPARE(combo.TargetColumn(), 255);
    combo.setTargetColumn(-1);
    QCOMPARE(combo.TargetColumn(), 0);
}

// Requests, one per step: "add:<line>", "insert:<index>:<line>", "delete:<index>", "reset",
// "target:<column>", and the platform combo's own "qtadd:<line>", "qtremove:<index>", "qtclear".
void TestMultiColComboBox::itemRequests_data()
{
    // lines holds the full stored lines in order; ownTexts holds each item's own text, the target
    // field taken when that item was added.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("ownTexts");

    QTest::newRow("own text is the target field")
        << QStringList{"target:1", "add:a,b,c"} << QStringList{"a,b,c"} << QStringList{"b"};
    QTest::newRow("target beyond the fields")
        << QStringList{"target:5", "add:a,b,c"} << QStringList{"a,b,c"} << QStringList{""};
    QTest::newRow("empty first field") << QStringList{"add:,x"} << QStringList{",x"} << QStringList{""};
    // Trace: "a,b" is added with target 0, so its own text is "a"; the target then becomes 1 and
    // "c,d" gets "d", while the first item keeps "a".
    QTest::newRow("own text fixed when added")
        << QStringList{"add:a,b", "target:1", "add:c,d"} << QStringList{"a,b", "c,d"} << QStringList{"a", "d"};
    // Trace: [b], insert at 0 gives [a,b], insert at 2 (equal to the count) appends d, insert at 2
    // again puts c before d.
    QTest::newRow("insert at front, middle and end")
        << QStringList{"add:b,2", "insert:0:a,1", "insert:2:d,4", "insert:2:c,3"}
        << QStringList{"a,1", "b,2", "c,3", "d,4"} << QStringList{"a", "b", "c", "d"};
    QTest::newRow("delete keeps lines and items together") << QStringList{"add:a,1", "add:b,2", "add:c,3", "delete:1"}
                                                           << QStringList{"a,1", "c,3"} << QStringList{"a", "c"};
    QTest::newRow("reset") << QStringList{"add:a", "add:b", "reset", "add:c"} << QStringList{"c"} << QStringList{"c"};
    // Platform requests go through the same bookkeeping: with target 1, qtadd "a,b" gets own text
    // "b", and qtremove 1 removes "c,d" from both lines and items.
    QTest::newRow("platform requests keep the lines too")
        << QStringList{"target:1", "qtadd:a,b", "add:c,d", "qtadd:e,f", "qtremove:1"} << QStringList{"a,b", "e,f"}
        << QStringList{"b", "f"};
    QTest::newRow("platform clear") << QStringList{"add:a", "qtclear", "add:b"} << QStringList{"b"} << QStringList{"b"};
}

void TestMultiColComboBox::itemRequests()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, ownTexts);

    TMultiColComboBox combo;
    combo.setCanEdit(false);
    for (const QString& step : steps) {
        // The verb is the text before the first colon and rest is everything after it; insert
        // splits rest once more into index and line.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString rest = step.section(QLatin1Char(':'), 1);
        if (verb == "add")
            combo.CBAddString(rest);
        else if (verb == "insert")
            combo.CBInsertString(rest.section(QLatin1Char(':'), 0, 0).toInt(), rest.section(QLatin1Char(':'), 1));
        else if (verb == "delete")
            combo.CBDeleteString(rest.toInt());
        else if (verb == "reset")
            combo.CBResetContent();
        else if (verb == "target")
            combo.setTargetColumn(rest.toInt());
        else if (verb == "qtadd")
            combo.addItem(rest);
        else if (verb == "qtremove")
            combo.removeItem(rest.toInt());
        else if (verb == "qtclear")
            combo.clear();
        else
            QFAIL(qPrintable(step));
    }

    // Stored lines and the platform model must hold the same number of entries in the same order.
    QCOMPARE(combo.Items(), lines);
    QCOMPARE(combo.count(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(combo.OwnText(i), ownTexts.at(i));
        // Reading an item through the platform combo gives the whole line.
        QCOMPARE(combo.itemText(i), lines.at(i));
        // CBGetLBText returns the whole line wrapped in an optional, and nullopt for an index
        // outside 0 to count-1, checked just after the loop with count and -1.
        QCOMPARE(combo.CBGetLBText(i), std::optional<QString>(lines.at(i)));
    }
    QCOMPARE(combo.CBGetLBText(lines.size()), std::nullopt);
    QCOMPARE(combo.CBGetLBText(-1), std::nullopt);
    // Our own requests never choose an item.
    if (!steps.join(QLatin1Char(' ')).contains("qt"))
        QCOMPARE(combo.ItemIndex(), -1);
}

void TestMultiColComboBox::itemRequestsOutsideTheList_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("index");
    // With two items, insert accepts 0 to 2 (2 appends) and delete accepts 0 to 1, so each row
    // lies one step or more outside its range.
    QTest::newRow("insert before the start") << "insert" << -1;
    QTest::newRow("insert beyond the end") << "insert" << 3;
    QTest::newRow("delete before the start") << "delete" << -1;
    QTest::newRow("delete at the end") << "delete" << 2;
    QTest::newRow("delete far beyond") << "delete" << 1000;
}

void TestMultiColComboBox::itemRequestsOutsideTheList()
{
    QFETCH(QString, request);
    QFETCH(int, index);
    TMultiColComboBox combo;
    combo.setTargetColumn(1);
    combo.CBAddString("a,1");
    combo.CBAddString("b,2");
    // Either request must throw EListError whose message includes the refused index; reaching
    // QFAIL means nothing was thrown.
    try {
        if (request == "insert")
            combo.CBInsertString(index, "x,9");
        else
            combo.CBDeleteString(index);
        QFAIL("no error");
    } catch (const EListError& error) {
        QCOMPARE(error.Message(), QString::fromUtf8("リストのインデックスが範囲を超えています (%1)").arg(index));
    }
    // Nothing changed: lines and items still go together.
    QCOMPARE(combo.Items(), (QStringList{"a,1", "b,2"}));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.OwnText(0), QStringLiteral("1"));
    QCOMPARE(combo.OwnText(1), QStringLiteral("2"));
}

void TestMultiColComboBox::selectedText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("select");
    QTest::addColumn<int>("target");
    // Rows with typed text make the box editable; the others leave it non-editable.
    QTest::addColumn<QString>("typed"); // typed into an editable box; empty: not editable
    QTest::addColumn<QString>("expected");

    QTest::newRow("field 0") << "a,b,c" << 0 << 0 << ""
                             << "a";
    QTest::newRow("field 2") << "a,b,c" << 0 << 2 << ""
                             << "c";
    // Target 5 and the largest target 255 both lie beyond the three fields and give an empty
    // result.
    QTest::newRow("target beyond the fields") << "a,b,c" << 0 << 5 << ""
                                              << "";
    QTest::newRow("largest target") << "a,b,c" << 0 << 255 << ""
                                    << "";
    // Index -1 and index 7 select no item, so both the selected text and the column text are
    // empty.
    QTest::newRow("nothing selected") << "a,b,c" << -1 << 0 << ""
                                      << "";
    QTest::newRow("index beyond the list") << "a,b,c" << 7 << 0 << ""
                                           << "";
    QTest::newRow("empty first field") << ",x" << 0 << 0 << ""
                                       << "";
    QTest::newRow("after an empty first field") << ",x" << 0 << 1 << ""
                                                << "x";
    QTest::newRow("typed text wins") << "a,b,c" << 0 << 1 << "typed"
                                     << "typed";
}

void TestMultiColComboBox::selectedText()
{
    QFETCH(QString, line);
    QFETCH(int, select);
    QFETCH(int, target);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    TMultiColComboBox combo;
    combo.setCanEdit(!typed.isEmpty());
    combo.CBAddString(line);
    // The target is set after the item is chosen, yet the expected text is the field at the new
    // target, so the selected text is read from the line with the current target rather than from
    // the own text fixed when the line was added.
    combo.setItemIndex(select);
    combo.setTargetColumn(target);
    if (!typed.isEmpty()) {
        // Chosen, the edit field holds the own text and counts as unchanged.
        QCOMPARE(combo.GetSelectedText(), FieldOf(line, target));
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), typed);
    }
    QCOMPARE(combo.GetSelectedText(), expected);
    // GetColumnText reads the field from the stored line for the given index and ignores typed
    // text: with "typed" entered it still gives "b".
    QCOMPARE(combo.GetColumnText(select), typed.isEmpty() ? expected : FieldOf(line, target));
}

void TestMultiColComboBox::parentColour()
{
    TMultiColComboBox combo;
    TCBColumn* follower = combo.Columns()->GetItem(0);
    TCBColumn* own = combo.Columns()->Add();

    // The default column follows the combo, so a new combo colour reaches it and the flag stays
    // set.
    combo.setColor(RGB(1, 2, 3));
    QCOMPARE(follower->Color(), RGB(1, 2, 3));
    QVERIFY(follower->ParentColor());

    own->setColor(RGB(1, 2, 3)); // the same value: still following
    QVERIFY(own->ParentColor());
    // Only a value different from the combo's colour clears the flag and makes the colour stored;
    // the follower stays unstored.
    own->setColor(RGB(9, 9, 9));
    QVERIFY(!own->ParentColor());
    QVERIFY(own->isColorStored());
    QVERIFY(!follower->isColorStored());

    combo.setColor(RGB(4, 5, 6));
    QCOMPARE(follower->Color(), RGB(4, 5, 6));
    QCOMPARE(own->Color(), RGB(9, 9, 9));

    // Turning following back on copies the combo's current colour at once, and later combo
    // changes, including a system colour, reach the column again.
    own->setParentColor(true); // takes the combo's colour at once
    QCOMPARE(own->Color(), RGB(4, 5, 6));
    combo.setColor(clBtnFace);
    QCOMPARE(own->Color(), clBtnFace);
}

void TestMultiColComboBox::parentFont()
{
    QWidget window;
    // The combo is a child widget so that a font set on the window reaches it through Qt's font
    // inheritance.
    auto* combo = new TMultiColComboBox(&window);
    TCBColumn* follower = combo->Columns()->GetItem(0);
    TCBColumn* ownFace = combo->Columns()->Add();
    TCBColumn* ownColour = combo->Columns()->Add();

    const QFont big = Framework::pixelFont(QStringLiteral("DejaVu Sans"), 20);
    combo->setFont(big);
    QCOMPARE(follower->Font(), combo->font());
    QVERIFY(follower->ParentFont());

    // One attribute changed from outside is a change of the column's font.
    QFont bold = follower->Font();
    bold.setBold(true);
    ownFace->setFont(bold);
    // Setting only the font colour also ends following, so the font colour counts as part of the
    // column's font.
    ownColour->setFontColor(RGB(70, 70, 70));
    QVERIFY(!ownFace->ParentFont());
    QVERIFY(!ownColour->ParentFont());

    // The window's font reaches the combo and, through it, only the follower.
    const QFont small = Framework::pixelFont(QStringLiteral("DejaVu Sans"), 9);
    // A default-constructed QFont sets no attributes, so the combo goes back to inheriting its
    // parent's font and takes the window's 9-pixel font next.
    combo->setFont(QFont());
    window.setFont(small);
    QCOMPARE(follower->Font().pixelSize(), 9);
    QVERIFY(follower->ParentFont());
    QCOMPARE(ownFace->Font(), bold);
    // A new combo font colour reaches only the following column; the column with its own colour
    // keeps grey.
    combo->setFontColor(RGB(0, 0, 255));
    QCOMPARE(follower->FontColor(), RGB(0, 0, 255));
    QCOMPARE(ownColour->FontColor(), RGB(70, 70, 70));

    // Following again pulls both the combo's font and its font colour into the column in one step.
    ownFace->setParentFont(true);
    QCOMPARE(ownFace->Font().pixelSize(), 9);
    QCOMPARE(ownFace->FontColor(), RGB(0, 0, 255));
    QVERIFY(ownFace->ParentFont());
}

void TestMultiColComboBox::assignColumn_data()
{
    QTest::addColumn<bool>("sourceFollows");
    QTest::newRow("own look") << false;
    QTest::newRow("following its combo") << true;
}

void TestMultiColComboBox::assignColumn()
{
    QFETCH(bool, sourceFollows);
    TMultiColComboBox from;
    TMultiColComboBox to;
    from.setColor(RGB(10, 20, 30));
    to.setColor(RGB(50, 60, 70));
    TCBColumn* source = from.Columns()->GetItem(0);
    TCBColumn* target = to.Columns()->GetItem(0);
    const QFont font = Framework::pixelFont(QStringLiteral("DejaVu Sans"), 17, true);
    source->setWidth(77);
    source->setAlignment(TCBColumn::taRightJustify);
    if (!sourceFollows) {
        source->setColor(RGB(1, 1, 1));
        source->setFont(font);
        source->setFontColor(RGB(2, 2, 2));
    }

    // Width and alignment are always copied. A source that follows its combo yields a target that
    // follows its own combo and takes that combo's colour, font and font colour instead of the
    // source's values.
    target->Assign(source);

    QCOMPARE(target->Width(), 77);
    QCOMPARE(target->Alignment(), TCBColumn::taRightJustify);
    QCOMPARE(target->ParentColor(), sourceFollows);
    QCOMPARE(target->ParentFont(), sourceFollows);
    // A column that follows its combo follows the receiving combo after the copy.
    QCOMPARE(target->Color(), sourceFollows ? RGB(50, 60, 70) : RGB(1, 1, 1));
    QCOMPARE(target->Font(), sourceFollows ? to.font() : font);
    QCOMPARE(target->FontColor(), sourceFollows ? to.FontColor() : RGB(2, 2, 2));
}

void TestMultiColComboBox::assignRefusesOtherKinds()
{
    TMultiColComboBox combo;
    TCBColumn* column = combo.Columns()->GetItem(0);
    column->setWidth(33);
    // Returns the EConvertError message, or "no error" when Assign does not throw.
    const auto refusal = [&](const QObject* source) {
        try {
            column->Assign(source);
        } catch (const EConvertError& error) {
            return error.Message();
        }
        return QStringLiteral("no error");
    };
    // The message names the refused source's class, or a fixed word for a null source; after both
    // refusals the column keeps its width of 33.
    QCOMPARE(refusal(&combo), QString::fromUtf8("TMultiColComboBox を TCBColumn に代入することはできません"));
    QCOMPARE(refusal(nullptr), QString::fromUtf8("nil を TCBColumn に代入することはできません"));
    QCOMPARE(column->Width(), 33);

    // The combo has only its default column, so index 1 is out of range.
    QVERIFY_THROWS_EXCEPTION(EListError, combo.Columns()->GetItem(1));
}

void TestMultiColComboBox::columnsPropertyCopiesTheCollection()
{
    TMultiColComboBox from;
    setThreeColumns(from);
    from.Columns()->GetItem(2)->setAlignment(TCBColumn::taCenter);
    TMultiColComboBox to;
    // The receiving combo has four columns before the copy; exactly three afterwards shows the
    // copy replaces rather than appends.
    to.Columns()->Add();
    to.Columns()->Add();
    to.Columns()->Add();

    to.setColumns(*from.Columns());

    QCOMPARE(to.Columns()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TCBColumn* a = from.Columns()->GetItem(i);
        const TCBColumn* b = to.Columns()->GetItem(i);
        // Distinct pointers show the receiving collection holds its own column objects, not the
        // source's.
        QVERIFY(a != b);
        QCOMPARE(b->Width(), a->Width());
        QCOMPARE(b->Color(), a->Color());
        QCOMPARE(b->Alignment(), a->Alignment());
        QCOMPARE(b->FontColor(), a->FontColor());
    }
    // 100 + 50 + 50 = 200.
    QCOMPARE(to.Columns()->TotalWidth(), 200);
}

void TestMultiColComboBox::drawRow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("lastRightAligned");
    QTest::addColumn<Cells>("cells");

    const QColor red(200, 0, 0), green(0, 200, 0), blue(0, 0, 200), highlight = rgb(clHighlight);
    // The 230-pixel row is wider than the 200 pixels of columns, so pixels 200 to 229 take the
    // last column's blue; the third column has no field and stays free of text.
    QTest::newRow("two fields, third cell empty, rest in the last colour")
        << "a,b" << 230 << false << false
        << Cells{{0, 100, red, true}, {100, 150, green, true}, {150, 200, blue, false}, {200, 230, blue, false}};
    // A selected row is filled with the selection colour across all columns and beyond them.
    QTest::newRow("selected row") << "a,b" << 230 << true << false
                                  << Cells{{0, 100, highlight, true},
                                           {100, 150, highlight, true},
                                           {150, 230, highlight, false}};
    // A 170-pixel row cuts the third column to pixels 150 to 169, and its text still appears
    // there.
    QTest::newRow("row narrower than the columns")
        << "a,b,c" << 170 << false << false
        << Cells{{0, 100, red, true}, {100, 150, green, true}, {150, 170, blue, true}};
    // With the last column right-aligned and cut by the row, its text still lands in the 20
    // visible pixels.
    QTest::newRow("right-aligned last column cut by the row")
        << "a,b,c" << 170 << false << true
        << Cells{{0, 100, red, true}, {100, 150, green, true}, {150, 170, blue, true}};
    QTest::newRow("empty first field") << ",x" << 200 << false << false
                                       << Cells{{0, 100, red, false}, {100, 150, green, true}, {150, 200, blue, false}};
    QTest::newRow("empty line") << "" << 200 << false << false
                                << Cells{{0, 100, red, false}, {100, 150, green, false}, {150, 200, blue, false}};
    // The quoted comma stays inside the first field, so only two cells get text.
    QTest::newRow("quoted comma stays in its cell")
        << "\"a,b\",c" << 200 << false << false
        << Cells{{0, 100, red, true}, {100, 150, green, true}, {150, 200, blue, false}};
}

void TestMultiColComboBox::drawRow()
{
    QFETCH(QString, line);
    QFETCH(int, width);
    QFETCH(bool, selected);
    QFETCH(bool, lastRightAligned);
    QFETCH(Cells, cells);

    TMultiColComboBox combo;
    setThreeColumns(combo);
    if (lastRightAligned)
        combo.Columns()->GetItem(2)->setAlignment(TCBColumn::taRightJustify);
    combo.CBAddString(line);
    // The row sits inside a larger image, so anything drawn outside it shows.
    const QRect row(5, 3, width, 15);
    const QImage image = paintRequest(combo, rowRequest(0, row, selected), QSize(260, 21));
    // Selected rows draw text in the system highlight-text colour, others in the columns' grey.
    const QColor textColour = selected ? rgb(clHighlightText) : kFontColor;

    for (const Cell& cell : cells) {
        bool text = false;
        for (int x = cell.from; x < cell.to; ++x) {
            for (int y = 0; y < row.height(); ++y) {
                // Each pixel in a cell must be either text or the cell's colour; any other colour
                // fails and reports its position.
                const QColor pixel = image.pixelColor(row.left() + x, row.top() + y);
                if (pixel == textColour) {
                    text = true;
                    continue;
                }
                if (pixel != cell.colour)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel.name())));
            }
        }
        QCOMPARE(text, cell.text);
    }
    // The pixel rows just above and below the row, and the pixels just left and right of it, must
    // stay black, so painting stays inside the request rectangle.
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(image.pixelColor(x, row.top() - 1), kBackground);
        QCOMPARE(image.pixelColor(x, row.bottom() + 1), kBackground);
    }
    QCOMPARE(image.pixelColor(row.left() - 1, row.top()), kBackground);
    QCOMPARE(image.pixelColor(row.right() + 1, row.top()), kBackground);
}

void TestMultiColComboBox::selectedRowKeepsSelectionColoursAndTakesColumnFonts_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("selected") << true;
    QTest::newRow("not selected") << false;
}

void TestMultiColComboBox::selectedRowKeepsSelectionColoursAndTakesColumnFonts()
{
    QFETCH(bool, selected);
    TMultiColComboBox combo;
    setThreeColumns(combo);
    const QFont serif = Framework::pixelFont(QStringLiteral("DejaVu Serif"), 19);
    const QFont sans = Framework::pixelFont(QStringLiteral("DejaVu Sans"), 9);
    combo.Columns()->GetItem(0)->setFont(serif);
    combo.Columns()->GetItem(1)->setFont(sans);

    // The image is never filled or read; only the canvas state after each DrawColumn call is
    // checked.
    QImage image(200, 15, QImage::Format_RGB32);
    QPainter painter(&image);
    // The canvas starts with selection colours; for an unselected row it is switched to the
    // combo's colours, so any column colours seen afterwards were set by DrawColumn.
    TComboCanvas canvas{&painter, rgb(clHighlight), combo.font(), rgb(clHighlightText)};
    if (!selected) {
        canvas.brush = rgb(combo.Color());
        canvas.fontColor = rgb(combo.FontColor());
    }
    for (int k = 0; k < 2; ++k) {
        const TCBColumn* column = combo.Columns()->GetItem(k);
        column->DrawColumn(canvas, combo, QRect(k * 100, 0, 100, 15), selected, "x");
        // After drawing, the canvas holds the column's font; the brush and font colour stay the
        // selection colours when selected, and otherwise become the column's colour and grey.
        QCOMPARE(canvas.font, column->Font());
        QCOMPARE(canvas.brush, selected ? rgb(clHighlight) : rgb(column->Color()));
        QCOMPARE(canvas.fontColor, selected ? rgb(clHighlightText) : kFontColor);
    }
}

void TestMultiColComboBox::indentMovesTheTextEdge_data()
{
    QTest::addColumn<TCBColumn::TAlignment>("alignment");
    // The text edge moves right by 8 for left alignment, left by 8 for right alignment and right
    // by 4, half of 8, for centred text.
    QTest::addColumn<int>("shift"); // of the text, going from indent 1 to indent 9
    QTest::newRow("left") << TCBColumn::taLeftJustify << 8;
    QTest::newRow("right") << TCBColumn::taRightJustify << -8;
    QTest::newRow("centre") << TCBColumn::taCenter << 4;
}

void TestMultiColComboBox::indentMovesTheTextEdge()
{
    QFETCH(TCBColumn::TAlignment, alignment);
    QFETCH(int, shift);
    TMultiColComboBox combo;
    setThreeColumns(combo);
    combo.Columns()->GetItem(0)->setAlignment(alignment);
    combo.CBAddString("WW");
    const QRect row(0, 0, 200, 15);
    const QRect cell(0, 0, 100, 15);

    combo.setIndent(1);
    const QImage one = paintRequest(combo, rowRequest(0, row), row.size());
    combo.setIndent(9);
    const QImage nine = paintRequest(combo, rowRequest(0, row), row.size());

    // Both ink edges of "WW" are measured inside the first column at indent 1 and again at indent
    // 9; both must move by the same shift, so the text moves without changing width.
    const int left = inkEdge(one, cell, kFontColor, false);
    const int right = inkEdge(one, cell, kFontColor, true);
    QVERIFY(left >= 0);
    QCOMPARE(inkEdge(nine, cell, kFontColor, false), left + shift);
    QCOMPARE(inkEdge(nine, cell, kFontColor, true), right + shift);
    // The text keeps clear of the edge it is aligned to by at least the indent.
    if (alignment == TCBColumn::taRightJustify)
        QVERIFY(right <= cell.right() - 1);
    else
        QVERIFY(left >= cell.left() + 1);
}

void TestMultiColComboBox::ampersandUnderlinesTheNextCharacter()
{
    TMultiColComboBox combo;
    setThreeColumns(combo);
    combo.CBAddString("R&D");
    combo.CBAddString("RD");
    const QRect row(0, 0, 200, 15);
    const QImage marked = paintRequest(combo, rowRequest(0, row), row.size());
    const QImage plain = paintRequest(combo, rowRequest(1, row), row.size());

    // The ampersand itself is not drawn: the only difference is extra ink in one or two rows,
    // under the second letter only.
    const int secondLetter = inkEdge(plain, QRect(0, 0, 100, 15), kFontColor, false) +
                             QFontMetrics(combo.Columns()->GetItem(0)->Font()).horizontalAdvance(QLatin1Char('R')) - 1;
    QSet<int> rows;
    int differences = 0;
    // Each pixel that differs between the two renderings must be grey ink at or right of the
    // second letter; at least three such pixels in no more than two pixel rows means a short
    // underline under D and no drawn ampersand.
    for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
            if (marked.pixelColor(x, y) == plain.pixelColor(x, y))
                continue;
            ++differences;
            QCOMPARE(marked.pixelColor(x, y), kFontColor);
            QVERIFY2(x >= secondLetter, qPrintable(QString::number(x)));
            rows.insert(y);
        }
    }
    QVERIFY(differences >= 3);
    QVERIFY(rows.size() <= 2);
}

void TestMultiColComboBox::closedBoxShowsTheTargetField_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("shown");
    QTest::newRow("field 0") << 0 << "a";
    QTest::newRow("field 1") << 1 << "bb";
    QTest::newRow("no such field") << 5 << "";
}

void TestMultiColComboBox::closedBoxShowsTheTargetField()
{
    QFETCH(int, target);
    QFETCH(QString, shown);
    TMultiColComboBox combo;
    combo.setCanEdit(false);
    combo.setColor(RGB(255, 255, 0));
    combo.setFontColor(RGB(70, 70, 70));
    combo.CBAddString("a,bb,c");
    combo.CBAddString(shown);
    combo.setItemIndex(0);
    combo.setTargetColumn(target);
    // comboBoxEdit asks for the closed box's own area, which shows the selected item's target
    // field. Example: target 1 on "a,bb,c" shows "bb".
    TMultiColComboBox::TOwnerDrawRequest request = rowRequest(0, QRect(2, 2, 120, 15));
    request.comboBoxEdit = true;
    const QImage image = paintRequest(combo, request, QSize(124, 19));

    // The same as a box whose selected line holds only that field.
    combo.setTargetColumn(0);
    combo.setItemIndex(1);
    request.index = 1;
    QCOMPARE(image, paintRequest(combo, request, QSize(124, 19)));
    // Pixel (110, 10) lies right of any text and must be the combo's yellow; no black pixel
    // anywhere inside the rectangle means the whole area was filled.
    QCOMPARE(image.pixelColor(110, 10), QColor(255, 255, 0));
    QCOMPARE(inkEdge(image, QRect(2, 2, 120, 15), kBackground, false), -1);
    const bool text = inkEdge(image, QRect(2, 2, 120, 15), kFontColor, false) >= 0;
    // Text is drawn exactly when the shown field is not empty.
    QCOMPARE(text, !shown.isEmpty());
}

void TestMultiColComboBox::closedBoxOnScreen()
{
    QWidget window;
    auto* combo = new TMultiColComboBox(&window);
    combo->setCanEdit(false);
    combo->setGeometry(10, 10, 140, 19);
    combo->setColor(RGB(255, 255, 0));
    combo->CBAddString("a,b");
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage unchosen = combo->grab().toImage();
    // With no item chosen, the middle of the closed box shows the combo's yellow.
    QCOMPARE(unchosen.pixelColor(combo->width() / 2, combo->height() / 2), QColor(255, 255, 0));

    combo->setItemIndex(0);
    combo->setFocus();
    // Focus arrives through the event loop, so QTRY_VERIFY waits for it before grabbing; a focused
    // box with a chosen item shows the selection colour in its middle.
    QTRY_VERIFY(combo->hasFocus());
    const QImage focused = combo->grab().toImage();
    QCOMPARE(focused.pixelColor(combo->width() / 2, combo->height() / 2), rgb(clHighlight));
}

void TestMultiColComboBox::focusRectangle()
{
    TMultiColComboBox combo;
    setThreeColumns(combo);
    // An empty line draws no text, so only the focus outline can differ between the two images.
    combo.CBAddString("");
    const QRect row(0, 0, 200, 15);
    TMultiColComboBox::TOwnerDrawRequest request = rowRequest(0, row);
    const QImage plain = paintRequest(combo, request, row.size());
    request.focused = true;
    const QImage focused = paintRequest(combo, request, row.size());

    // Every other pixel of the outline is inverted; the inside is untouched.
    const auto inverted = [](QColor c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); };
    QCOMPARE(focused.pixelColor(0, 0), inverted(plain.pixelColor(0, 0)));
    QCOMPARE(focused.pixelColor(1, 0), plain.pixelColor(1, 0));
    QCOMPARE(focused.pixelColor(2, 0), inverted(plain.pixelColor(2, 0)));
    QCOMPARE(focused.pixelColor(0, 2), inverted(plain.pixelColor(0, 2)));
    QCOMPARE(focused.pixelColor(50, 7), plain.pixelColor(50, 7));
}

void TestMultiColComboBox::openList_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("listWidth");
    // The list is as wide as the larger of the total column width and the box: 200 against 120
    // gives 200, 60 against 120 gives 120, and the preset widths add up to 180 + 70 + 7 × 60 =
    // 670.
    QTest::newRow("columns wider than the box") << QList<int>{100, 50, 50} << 120 << 200;
    QTest::newRow("never narrower than the box") << QList<int>{60} << 120 << 120;
    QTest::newRow("preset list") << QList<int>{180, 60, 60, 70, 60, 60, 60, 60, 60} << 286 << 670;
}

void TestMultiColComboBox::openList()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, boxWidth);
    QFETCH(int, listWidth);

    QWidget window;
    auto* combo = new TMultiColComboBox(&window);
    combo->setCanEdit(false);
    combo->Columns()->Clear();
    for (int width : widths)
        combo->Columns()->Add()->setWidth(width);
    combo->setGeometry(0, 0, boxWidth, 19);
    // Each item row is 13 pixels and five rows show at once, so the viewport must be at least 65
    // and less than 78 pixels high.
    combo->setItemHeight(13);
    combo->setDropDownCount(5);
    for (int i = 0; i < 20; ++i)
        combo->CBAddString(QStringLiteral("row %1,x").arg(i));
    window.resize(300, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(combo->DroppedWidth(), listWidth);

    // The droppedDown signal must be emitted once for one showPopup.
    QSignalSpy dropped(combo, &TMultiColComboBox::droppedDown);
    combo->showPopup();
    // The view's top-level window is the popup container, whose width is compared with the
    // expected list width.
    QWidget* list = combo->view()->window();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(list->width(), listWidth);
    QCOMPARE(combo->view()->visualRect(combo->model()->index(0, 0)).height(), 13);
    // Five rows show at once.
    const int viewport = combo->view()->viewport()->height();
    QVERIFY2(viewport >= 5 * 13 && viewport < 6 * 13, qPrintable(QString::number(viewport)));
    combo->hidePopup();
}

void TestMultiColComboBox::userPickRaisesChange()
{
    QWidget window;
    auto* combo = new TMultiColComboBox(&window);
    combo->setCanEdit(false);
    combo->CBAddString("\"Apple pie\",1");
    combo->CBAddString("\"Banana\",2");
    combo->CBAddString("\"Cherry\",3");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(combo, &TMultiColComboBox::changed);

    // Choosing an item from code emits no changed signal; the key presses and the mouse click that
    // follow each emit exactly one.
    combo->setItemIndex(0); // set by the program: no change event
    QCOMPARE(changes.count(), 0);

    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->ItemIndex(), 1);
    QCOMPARE(changes.count(), 1);

    // Typing a name finds the row by its own text, not by the start of its line.
    QTest::keyClick(combo, Qt::Key_C);
    QCOMPARE(combo->ItemIndex(), 2);
    QCOMPARE(changes.count(), 2);

    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    const QRect first = combo->view()->visualRect(combo->model()->index(0, 0));
    // Clicking the first row's centre picks it and closes the popup, which the loop waits for
    // before checking the index.
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, first.center());
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->ItemIndex(), 0);
    QCOMPARE(changes.count(), 3);
}

void TestMultiColComboBox::editableBox()
{
    TMultiColComboBox combo;
    // A new combo is editable, and with target 1 the own text of "a,b" is "b".
    combo.setTargetColumn(1);
    combo.CBAddString("a,b");
    QSignalSpy changes(&combo, &TMultiColComboBox::changed);
    combo.setItemIndex(0);
    // The edit field shows the item's own text.
    QCOMPARE(combo.Text(), QStringLiteral("b"));
    // One typed character changes the edit text to "bx" and emits changed once; the selected text
    // follows the typed text.
    QTest::keyClicks(combo.lineEdit(), "x");
    QCOMPARE(changes.count(), 1);
    QCOMPARE(combo.Text(), QStringLiteral("bx"));
    QCOMPARE(combo.GetSelectedText(), QStringLiteral("bx"));
    // Typing adds nothing to the list.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    QCOMPARE(combo.count(), 1);

    // Leaving edit mode shows the selected item's own text again, dropping the typed "x".
    combo.setCanEdit(false);
    QVERIFY(!combo.CanEdit());
    QCOMPARE(combo.Text(), QStringLiteral("b"));
}

// The Q_OBJECT test class is declared in this source file, so the moc output generated from it is
// included at the end.
KAVETTA_TEST_MAIN(TestMultiColComboBox)
#include "test_multi_col_combo.moc"
