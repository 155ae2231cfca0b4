/*
 * Keeps an integer field whose text may hold any digits and signs while typed, and settles it into
 * MinValue..MaxValue when focus leaves. Value() parses the current text without changing it, and
 * setValue() clamps, rewrites the text and raises changed() only when the stored m_value moves.
 * validate() never rejects a digit-and-sign text, so the base class leaves unfinished or
 * out-of-range input standing. stepEnabled() and stepBy() both work from the parsed text, not from
 * m_value.
 */
#include "spin_edit.h"

#include "application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionSpinBox>

#include <optional>

namespace {

bool isNumberCharacter(QChar ch)
{
    // A sign passes here at any position; parseNumber accepts one only in front.
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+') || ch == QLatin1Char('-');
}

// An optional sign followed by decimal digits that fit an int; anything else is no number.
std::optional<int> parseNumber(const QString& text)
{
    // "-" alone, "1-2" and a number too large for an int all give no number; "+12" gives 12.
    const int digitsFrom = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (int i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TLMDSpinEdit::TLMDSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    // The base class would otherwise try to interpret every keystroke as a value of its own.
    setKeyboardTracking(false);
    // m_value starts at 0, so the first text agrees with it without raising changed().
    lineEdit()->setText(QString::number(m_value));
}

int TLMDSpinEdit::Value() const
{
    return parseNumber(lineEdit()->text()).value_or(0);
}

int TLMDSpinEdit::readValue()
{
    if (const auto value = parseNumber(lineEdit()->text()))
        return *value;
    // Only the text is reset; m_value and changed() are left to setValue().
    lineEdit()->setText(QStringLiteral("0"));
    return 0;
}

void TLMDSpinEdit::setValue(int value)
{
    // The text is rewritten even when the value stays: typed "+7" with m_value 7 becomes "7" with
    // no changed().
    const int newValue = clamped(value);
    const QString text = QString::number(newValue);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    if (newValue == m_value)
        return;
    m_value = newValue;
    emit changed();
}

void TLMDSpinEdit::setMinValue(int value)
{
    m_minValue = value;
    // The current value is not brought into the new range; the repaint only shows the arrows
    // against it.
    update();
}

void TLMDSpinEdit::setMaxValue(int value)
{
    m_maxValue = value;
    update();
}

void TLMDSpinEdit::stepBy(int steps)
{
    // Adding in 64 bits keeps Value() + steps from overflowing at the int limits; with MaxValue 60
    // and text "75", one step up gives 60.
    setValue(clamped(qint64(Value()) + steps));
}

QValidator::State TLMDSpinEdit::validate(QString& input, int&) const
{
    for (const QChar ch : std::as_const(input)) {
        if (!isNumberCharacter(ch))
            return QValidator::Invalid;
    }
    // Out-of-range and unfinished numbers may stand while the user types; leaving the field
    // settles them.
    const auto value = parseNumber(input);
    // With MaxValue 60, "75" and "-" are Intermediate and "+5" is Acceptable.
    return value && *value == clamped(*value) ? QValidator::Acceptable : QValidator::Intermediate;
}

QSize TLMDSpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    // The field is wide enough for the wider limit as text, so "-100" counts when MinValue is
    // -100.
    for (const int limit : {m_minValue, m_maxValue})
        width = qMax(width, metrics.horizontalAdvance(QString::number(limit)));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(width + 4, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QAbstractSpinBox::StepEnabled TLMDSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int value = Value();
    StepEnabled enabled = StepNone;
    // The arrows follow the text as typed: "75" with MaxValue 60 enables only the down arrow.
    if (value < m_maxValue)
        enabled |= StepUpEnabled;
    if (value > m_minValue)
        enabled |= StepDownEnabled;
    return enabled;
}

void TLMDSpinEdit::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts (Ctrl+C, Alt+letter) and editing keys carry no printable text and pass on.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A printable character that is not a digit or sign beeps and is swallowed; keys with no text,
    // such as arrows, go to the base class.
    if (!shortcut) {
        const QString text = event->text();
        for (const QChar ch : text) {
            if (ch.isPrint() && !isNumberCharacter(ch)) {
                Framework::beep();
                event->accept();
                return;
            }
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TLMDSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // Leaving settles the text: "-" reads as 0 and is then clamped, shown and announced if m_value
    // moves.
    setValue(Value());
}

// With MinValue 10 and MaxValue 5, a value of 7 becomes 10 and then 5.
int TLMDSpinEdit::clamped(qint64 value) const
{
    // The upper bound wins should the program have set MinValue above MaxValue.
    return int(qMin<qint64>(qMax<qint64>(value, m_minValue), m_maxValue));
}
