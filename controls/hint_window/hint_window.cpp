#include "hint_window.h"

#include <QPalette>
#include <QToolTip>

static TAppHint* s_activeAppHint = nullptr;

TAppHint::TAppHint(QObject* parent) : QObject(parent)
{
    s_activeAppHint = this;
}

TAppHint::~TAppHint()
{
    if (s_activeAppHint == this)
        s_activeAppHint = nullptr;
}

TAppHint* TAppHint::ActiveAppHint()
{
    return s_activeAppHint;
}

void TAppHint::setBrushColor(const QColor& color)
{
    m_brushColor = color;
    apply();
}

void TAppHint::setFont(const QFont& font)
{
    m_font = font;
    apply();
}

void TAppHint::setFontColor(const QColor& color)
{
    m_fontColor = color;
    apply();
}

void TAppHint::apply()
{
    if (s_activeAppHint != this)
        return;
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, m_brushColor);
    palette.setColor(QPalette::ToolTipText, m_fontColor);
    QToolTip::setPalette(palette);
    QToolTip::setFont(m_font);
}
