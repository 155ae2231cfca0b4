#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

// Restyles every hint of the program: fill, text colour and font. The one in force is the one
// created last.
class TAppHint : public QObject
{
    Q_OBJECT
public:
    explicit TAppHint(QObject* parent = nullptr);
    ~TAppHint() override;

    void setBrushColor(const QColor& color);
    void setFont(const QFont& font);
    void setFontColor(const QColor& color);

    static TAppHint* ActiveAppHint();

private:
    void apply();

    QColor m_brushColor{0, 0, 128};
    QColor m_fontColor{0, 255, 0};
    QFont m_font;
};
