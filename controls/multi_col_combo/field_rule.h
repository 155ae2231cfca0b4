#pragma once

#include <QString>
#include <QStringList>

// How a line of the multi-column combo box is split into its fields:
// - blanks and control characters (codes 1 to 32) before a field and after it are skipped;
// - a field starting with a double quote runs to the closing quote, two quotes standing for one,
//   and keeps its blanks and commas; without a closing quote it runs to the end of the line;
// - any other field runs to the next comma, blank or control character;
// - a comma separates two fields, so ",x" starts with an empty field, and a comma that is the
//   very last character ends the line with one more empty field;
// - the empty line has no fields.
QStringList SplitFields(const QString& line);

// Field number `index` of the line; empty text when the line has fewer fields.
QString FieldOf(const QString& line, int index);
