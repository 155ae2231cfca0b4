#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QWidget>

namespace Framework {

QString gothicFace()
{
    return QString::fromUtf8("ＭＳ Ｐゴシック");
}

void installFontSubstitutes()
{
    const QDir wineFonts(QStringLiteral("/usr/share/wine/fonts"));
    const auto tahomaFiles = wineFonts.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files);
    for (const QString& file : tahomaFiles)
        QFontDatabase::addApplicationFont(wineFonts.filePath(file));

    QFont::insertSubstitutions(gothicFace(), {QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
}

QFont fittedFont(const QFont& font)
{
    QFont fitted = font;
    fitted.setStretch(font.family() == gothicFace() ? kGothicStretch : int(QFont::Unstretched));
    return fitted;
}

QFont pixelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return fittedFont(font);
}

void usePixelSizes(QWidget* root)
{
    // Parents come before their children here, so a child that inherits its size already has
    // the parent's pixel size and is left alone.
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        if (font.pointSize() > 0)
            font.setPixelSize(font.pointSize());
        widget->setFont(fittedFont(font));
    }
}

} // namespace Framework
