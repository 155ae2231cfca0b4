#include "fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QWidget>

#include <fontconfig/fontconfig.h>

namespace Framework {

QString gothicFace()
{
    return QString::fromUtf8("ＭＳ Ｐゴシック");
}

namespace {

// The faces the program's own font configuration added, so Qt needs no substitutes for them.
struct OwnFaces
{
    bool tahoma = false;
    bool gothicName = false;
};

OwnFaces& ownFaces()
{
    static OwnFaces faces;
    return faces;
}

// Wine's Tahoma faces, which are not in the desktop's font folders.
QStringList tahomaFiles()
{
    const QDir wineFonts(QStringLiteral("/usr/share/wine/fonts"));
    QStringList files;
    const auto names = wineFonts.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files);
    for (const QString& name : names)
        files.append(wineFonts.filePath(name));
    return files;
}

bool addTahoma(FcConfig* config)
{
    bool added = false;
    const auto files = tahomaFiles();
    for (const QString& file : files) {
        const QByteArray path = QFile::encodeName(file);
        added = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.constData())) || added;
    }
    return added;
}

// IPAPGothic also answers to "ＭＳ Ｐゴシック": Qt then finds the face by the name the windows ask
// for, where a name it does not know costs a sort of every face on the system as fallbacks.
bool nameGothic(FcConfig* config)
{
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    FcFontSet* own = FcConfigGetFonts(config, FcSetApplication);
    if (!system || !own)
        return false;
    const QByteArray name = gothicFace().toUtf8();
    bool named = false;
    for (int i = 0; i < system->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(system->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch ||
            qstrcmp(reinterpret_cast<const char*>(family), "IPAPGothic") != 0)
            continue;
        FcPattern* face = FcPatternDuplicate(system->fonts[i]);
        if (!face)
            continue;
        // A further family name with no language of its own is an alias to Qt.
        if (FcPatternAddString(face, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData())) &&
            FcFontSetAdd(own, face))
            named = true;
        else
            FcPatternDestroy(face);
    }
    return named;
}

bool loadOnce()
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    // A configuration without a cache folder is one fontconfig completes with its defaults.
    bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue);
    if (usable) {
        FcStrList* cacheFolders = FcConfigGetCacheDirs(config);
        usable = cacheFolders && FcStrListNext(cacheFolders);
        if (cacheFolders)
            FcStrListDone(cacheFolders);
    }
    if (!usable || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return false;
    }
    OwnFaces faces;
    faces.tahoma = addTahoma(config);
    faces.gothicName = nameGothic(config);
    if (!FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    // fontconfig holds the current configuration by a reference of its own since 2.13.1 and lets
    // it go at its end (FcFini); an older one takes ours, which then stays for the process.
    if (FcGetVersion() >= 21301)
        FcConfigDestroy(config);
    ownFaces() = faces;
    return true;
}

} // namespace

bool loadFontConfiguration()
{
    // Once only: after a start left to fontconfig, Qt works with the configuration it made.
    static const bool loaded = loadOnce();
    return loaded;
}

void installFontSubstitutes()
{
    if (!ownFaces().tahoma) {
        const auto files = tahomaFiles();
        for (const QString& file : files)
            QFontDatabase::addApplicationFont(file);
    }
    // A character Tahoma lacks ("◆" in the title) is drawn by DejaVu Sans, whatever else the
    // desktop has.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    // Qt knows the gothic face by its Windows name once the program's configuration has named
    // it; a substitute would cost a sort of every face for each of its sizes and weights.
    if (!ownFaces().gothicName)
        QFont::insertSubstitutions(gothicFace(), {QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")});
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
