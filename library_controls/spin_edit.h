#pragma once

#include <QAbstractSpinBox>

// An integer field with up and down buttons. Only digits and signs can be typed; what is typed
// stays as typed, even out of range, until the field is left, when it is brought into
// MinValue..MaxValue. Reading Value() takes the text as it stands.
class TLMDSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
public:
    explicit TLMDSpinEdit(QWidget* parent = nullptr);

    // The typed number, not clamped. An empty or malformed text reads as 0 and is replaced
    // by "0", so the field shows what the program got.
    // The value as typed, not clamped; an empty or malformed text reads as 0. Looks only.
    int Value() const;
    // Reads the value as the program does when it uses it: a malformed text is also put back to 0.
    int readValue();
    // Clamps into MinValue..MaxValue and shows the result in decimal.
    void setValue(int value);

    int MinValue() const { return m_minValue; }
    void setMinValue(int value);
    int MaxValue() const { return m_maxValue; }
    void setMaxValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;

signals:
    // The value the field holds changed: set by the program, stepped, or typed and then left.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int clamped(qint64 value) const;

    int m_minValue = 0;
    int m_maxValue = 60;
    // The last value written by setValue(), to raise changed() only when it moves.
    int m_value = 0;
};
