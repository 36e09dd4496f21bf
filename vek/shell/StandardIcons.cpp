/*
 * Makes standard icons out of the PNG pictures inside Qt's resources, decoding a picture only when
 * it is needed. standardIcon asks ResourceIcon, which lists the pictures through PicturesOf and
 * gives the list to a TResourceIconEngine; no file is read up to that point. When the icon is
 * drawn or measured, the engine's Best chooses a picture, Read fetches it through the shared
 * QPixmapCache, and the engine shrinks it if needed. An icon without a list falls through to
 * QProxyStyle.
 */
#include "vek/shell/StandardIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>

#include <algorithm>
#include <vector>

namespace {

// Qt's internal resource folder. A name that is not found there is no error: reading it gives a
// null pixmap, and the icon draws nothing.
const QString kImages = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// One candidate picture of an icon, known by name and not yet loaded.
struct TPicture {
    QString File;
    // The size the picture is chosen by. An invalid size means that it is unknown and must be read
    // from the picture itself.
    QSize Size;
    QIcon::State State = QIcon::Off;
};

// The pictures of each icon, as the common style adds them, named by their width. An icon of one picture without the sizes is one the
// style makes from that picture alone (it is drawn at its own size, never larger). Icons with a picture of another
// size than it is added as (the yes, no and apply buttons') are left to the style.
struct TIconFiles {
    QStyle::StandardPixmap Icon;
    const char *Name;
    std::initializer_list<int> Sizes;  // square pictures "name-N.png"
};

// Keep one row per icon: the rows are searched in order, and a second row with sizes would add its
// pictures to the first one's. An icon without a row, and without a case in PicturesOf, is left to
// the style.
const TIconFiles kIcons[] = {
    {QStyle::SP_TrashIcon, "trash", {16, 32, 128}},
    {QStyle::SP_DriveCDIcon, "cdr", {16, 32, 128}},
    {QStyle::SP_DriveDVDIcon, "dvd", {16, 32, 128}},
    {QStyle::SP_FileIcon, "file", {16, 32, 128}},
    {QStyle::SP_FileLinkIcon, "filelink", {16, 32, 128}},
    {QStyle::SP_FileDialogNewFolder, "newdirectory", {16, 32, 128}},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {16, 32, 128}},
    {QStyle::SP_FileDialogInfoView, "fileinfo", {16, 32, 128}},
    {QStyle::SP_FileDialogContentsView, "filecontents", {16, 32, 128}},
    {QStyle::SP_FileDialogListView, "viewlist", {16, 32, 128}},
    {QStyle::SP_DialogOkButton, "standardbutton-ok", {16, 32, 128}},
    {QStyle::SP_DialogCancelButton, "standardbutton-cancel", {16, 32, 128}},
    {QStyle::SP_DialogHelpButton, "standardbutton-help", {16, 32, 128}},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32, 128}},
    {QStyle::SP_DialogCloseButton, "standardbutton-close", {16, 32, 128}},
    {QStyle::SP_DialogResetButton, "standardbutton-clear", {16, 32, 128}},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", {16, 32, 128}},
    {QStyle::SP_ArrowUp, "up", {16, 32, 128}},
    {QStyle::SP_ArrowDown, "down", {16, 32, 128}},
    {QStyle::SP_ArrowLeft, "left", {16, 32, 128}},
    {QStyle::SP_ArrowRight, "right", {16, 32, 128}},
    {QStyle::SP_BrowserReload, "refresh", {24, 32}},
    {QStyle::SP_BrowserStop, "stop", {24, 32}},
    {QStyle::SP_DesktopIcon, "desktop", {}},
    {QStyle::SP_ComputerIcon, "computer", {}},
    {QStyle::SP_DriveFDIcon, "floppy", {}},
    {QStyle::SP_DriveHDIcon, "harddrive", {}},
    {QStyle::SP_DriveNetIcon, "networkdrive", {}},
    {QStyle::SP_DirOpenIcon, "diropen", {}},
    {QStyle::SP_DirClosedIcon, "dirclosed", {}},
    {QStyle::SP_DirLinkIcon, "dirlink", {}},
    {QStyle::SP_LineEditClearButton, "cleartext", {}},
};

// Lists the candidates without touching a file. An empty result tells ResourceIcon that the style
// must make this icon.
std::vector<TPicture> PicturesOf(QStyle::StandardPixmap Icon)
{
    std::vector<TPicture> pictures;
    // The file name carries the width only: {16, 10} of "toolbar-ext-h" becomes
    // "toolbar-ext-h-16.png" and is chosen as 16 by 10.
    const auto add = [&](const char *Name, std::initializer_list<QSize> Sizes, QIcon::State State = QIcon::Off) {
        for (const QSize &size : Sizes)
            pictures.push_back({kImages + QString::fromLatin1(Name) + QLatin1Char('-') +
                                    QString::number(size.width()) + QStringLiteral(".png"),
                                size, State});
    };
    switch (Icon) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
        add("toolbar-ext-h", {{8, 5}, {16, 10}, {32, 20}});
        return pictures;
    case QStyle::SP_ToolBarVerticalExtensionButton:
        add("toolbar-ext-v", {{5, 8}, {10, 16}, {20, 32}});
        return pictures;
    case QStyle::SP_DirIcon:
    case QStyle::SP_DirHomeIcon:
        // A folder is drawn closed in the Off state and open in the On state, for instance for an
        // expanded tree item.
        add("dirclosed", {{16, 16}, {32, 32}, {128, 128}});
        add("diropen", {{16, 16}, {32, 32}, {128, 128}}, QIcon::On);
        return pictures;
    default:
        break;
    }
    for (const TIconFiles &icon : kIcons) {
        if (icon.Icon != Icon)
            continue;
        if (icon.Sizes.size() == 0) {
            // The file always ends in "-16.png", but the size stays unset, so that SizeOf asks the
            // picture for its real one.
            pictures.push_back({kImages + QString::fromLatin1(icon.Name) + QStringLiteral("-16.png"), QSize(), QIcon::Off});
            return pictures;
        }
        for (const int size : icon.Sizes)
            add(icon.Name, {QSize(size, size)});
    }
    return pictures;
}

// A picture read as the PNG it is, once for the process.
QPixmap Read(const QString &File)
{
    QPixmap pixmap;
    // The cache is shared by the whole process; the prefix keeps these entries apart from those of
    // others. An entry the full cache has dropped is simply decoded again.
    const QString key = QStringLiteral("vek-std-icon:") + File;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImageReader reader(File, "png");
    // With detection off, the reader keeps to the named format instead of asking other image
    // plugins about the data.
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Drawn as a pixmap icon draws the same pictures: the smallest at least the size asked for, else the largest,
// scaled down to fit; the modes other than normal made by the style from the normal picture.
class TResourceIconEngine : public QIconEngine {
public:
    explicit TResourceIconEngine(std::vector<TPicture> Pictures) : m_pictures(std::move(Pictures)) {}

    QPixmap pixmap(const QSize &Size, QIcon::Mode Mode, QIcon::State State) override
    {
        const TPicture *picture = Best(Size, State);
        if (!picture)
            return QPixmap();
        QPixmap pm = Read(picture->File);
        if (pm.isNull())
            return pm;
        QSize actual = pm.size();
        // Pictures are only ever shrunk: a 32 by 32 picture asked for at 24 by 16 becomes 16 by
        // 16, while one asked for at 64 by 64 stays as it is.
        if (actual.width() > Size.width() || actual.height() > Size.height())
            actual.scale(Size, Qt::KeepAspectRatio);
        // The target size already has the right proportions, so the ratio can be ignored here.
        if (pm.size() != actual)
            pm = pm.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (Mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(Mode, pm, &option);
            // A style that makes nothing for the mode leaves the normal picture in use.
            if (!generated.isNull())
                pm = generated;
        }
        return pm;
    }

    // Must choose and shrink just as pixmap does, or the size reported would differ from the one
    // delivered. The mode plays no part, as it does not influence the choice.
    QSize actualSize(const QSize &Size, QIcon::Mode, QIcon::State State) override
    {
        const TPicture *picture = Best(Size, State);
        if (!picture)
            return QSize();
        // The picture's own size, which may differ from the one it is chosen by.
        QSize actual = Read(picture->File).size();
        if (!actual.isNull() && (actual.width() > Size.width() || actual.height() > Size.height()))
            actual.scale(Size, Qt::KeepAspectRatio);
        return actual;
    }

    void paint(QPainter *Painter, const QRect &Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        const qreal ratio = Painter->device() ? Painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        // Rect is in logical pixels, the pictures in device pixels: a 16 by 16 rectangle at ratio
        // 2 asks for 32 by 32 and gets the sharper picture.
        QPixmap pm = pixmap(Rect.size() * ratio, Mode, State);
        // This detaches the local copy, so the pixmap held by the cache keeps its own ratio.
        pm.setDevicePixelRatio(ratio);
        Painter->drawPixmap(Rect, pm);
    }

    // Lists the given state's own pictures only; there is no fallback to the other state as in
    // Best. The other modes are generated, so they have no sizes to report.
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override
    {
        QList<QSize> sizes;
        if (Mode != QIcon::Normal)
            return sizes;
        for (const TPicture &p : m_pictures)
            if (p.State == State)
                sizes << SizeOf(p);
        return sizes;
    }

    bool isNull() override { return m_pictures.empty(); }
    QString key() const override { return QStringLiteral("TResourceIconEngine"); }
    // Copies only the list; the decoded pictures are shared through the cache.
    QIconEngine *clone() const override { return new TResourceIconEngine(m_pictures); }

private:
    static QSize SizeOf(const TPicture &Picture)
    {
        // A declared size spares reading the file, so choosing among 16, 32 and 128 decodes none
        // of them.
        return Picture.Size.isValid() ? Picture.Size : Read(Picture.File).size();
    }

    // The state's pictures, or the other state's when it has none.
    const TPicture *Best(const QSize &Size, QIcon::State State) const
    {
        const TPicture *best = nullptr;
        // The other state is tried only when the first pass found nothing: the trash icon has Off
        // pictures alone, so On draws the same ones.
        for (const QIcon::State state : {State, State == QIcon::On ? QIcon::Off : QIcon::On}) {
            const long wanted = long(Size.width()) * Size.height();
            long bestArea = 0;
            for (const TPicture &p : m_pictures) {
                if (p.State != state)
                    continue;
                const QSize size = SizeOf(p);
                const long area = long(size.width()) * size.height();
                // While the best is too small, a larger one wins; once it is large enough, only a
                // smaller one that still suffices does. For 24 by 24 (576) the areas 256, 1024 and
                // 16384 give 1024, the 32 picture; for 200 by 200 none suffices and the 128 one
                // remains.
                const bool better = !best || (bestArea < wanted ? area > bestArea : area >= wanted && area < bestArea);
                if (better) {
                    best = &p;
                    bestArea = area;
                }
            }
            if (best)
                return best;
        }
        return best;
    }

    // Not changed after construction, which keeps the pointers returned by Best valid.
    std::vector<TPicture> m_pictures;
};

// The option's direction goes before the widget's, and the application's decides only when neither
// is given.
bool RightToLeft(const QStyleOption *Option, const QWidget *Widget)
{
    if (Option)
        return Option->direction == Qt::RightToLeft;
    if (Widget)
        return Widget->layoutDirection() == Qt::RightToLeft;
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

} // namespace

QIcon TStandardIconStyle::ResourceIcon(StandardPixmap Icon)
{
    std::vector<TPicture> pictures = PicturesOf(Icon);
    if (pictures.empty())
        return QIcon();
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new TResourceIconEngine(std::move(pictures)));
}

QIcon TStandardIconStyle::standardIcon(StandardPixmap Icon, const QStyleOption *Option, const QWidget *Widget) const
{
    if (QIcon::themeName().isEmpty() && !RightToLeft(Option, Widget))
        if (QIcon icon = ResourceIcon(Icon); !icon.isNull())
            return icon;
    return QProxyStyle::standardIcon(Icon, Option, Widget);
}
