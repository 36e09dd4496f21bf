// The standard icons read from their pictures when drawn look as the style's own do, at every size, mode and state.
#include "vek/shell/StandardIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMetaEnum>
#include <QPainter>

namespace {

// Draws the same standard icon twice, once from TStandardIconStyle and once from the running
// application style, and requires equal images. The first test walks Qt's list of standard pixmaps
// and compares the reported sizes, the pixmaps and the direct painting of those that ResourceIcon
// can supply; the second asks an instance of the proxy style instead. Picture and Painted both
// give premultiplied ARGB32, so a difference between images is one of pixels and not of format.
QImage Picture(const QIcon &Icon, int Size, QIcon::Mode Mode, QIcon::State State)
{
    return Icon.pixmap(QSize(Size, Size), Mode, State).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Goes through QIcon::paint, so placement is compared as well: a 40 by 20 rectangle is wider than
// a square icon, and another alignment would move its pixels.
QImage Painted(const QIcon &Icon, const QSize &Size)
{
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels; without the fill two equal icons
    // could differ around their edges.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Icon.paint(&painter, QRect(QPoint(), Size));
    return image;
}

} // namespace

TEST(StandardIcons, EachIconFromItsPicturesLooksAsTheStylesOwn)
{
    const QMetaEnum pixmaps = QMetaEnum::fromType<QStyle::StandardPixmap>();
    QStringList handled;
    for (int i = 0; i < pixmaps.keyCount(); ++i) {
        const auto which = QStyle::StandardPixmap(pixmaps.value(i));
        const QIcon ours = TStandardIconStyle::ResourceIcon(which);
        // A null icon means there are no pictures for this value. The names gathered in handled
        // keep the test from passing by skipping everything.
        if (ours.isNull())
            continue;
        handled << QString::fromLatin1(pixmaps.key(i));
        SCOPED_TRACE(pixmaps.key(i));
        const QIcon style = QApplication::style()->standardIcon(which);
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            EXPECT_EQ(ours.availableSizes(QIcon::Normal, state), style.availableSizes(QIcon::Normal, state));
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                for (const int size : {5, 8, 12, 16, 20, 24, 31, 32, 48, 100, 128, 200}) {
                    SCOPED_TRACE(size);
                    EXPECT_EQ(ours.actualSize(QSize(size, size), mode, state),
                              style.actualSize(QSize(size, size), mode, state));
                    EXPECT_EQ(Picture(ours, size, mode, state), Picture(style, size, mode, state))
                        << "mode " << mode << " state " << state;
                }
        }
        for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(40, 20)})
            EXPECT_EQ(Painted(ours, size), Painted(style, size));
    }
    // The menu bar's and the toolbar's at least.
    for (const char *name : {"SP_ToolBarHorizontalExtensionButton", "SP_ToolBarVerticalExtensionButton",
                             "SP_FileDialogDetailedView", "SP_DirHomeIcon", "SP_DriveNetIcon", "SP_BrowserReload",
                             "SP_DialogHelpButton"})
        EXPECT_TRUE(handled.contains(QString::fromLatin1(name))) << name;
}

TEST(StandardIcons, TheProxyGivesThePicturesOnlyWithoutAnIconThemeAndLeftToRight)
{
    TStandardIconStyle proxy;
    const QImage ours = Picture(proxy.standardIcon(QStyle::SP_DirIcon), 24, QIcon::Normal, QIcon::Off);
    EXPECT_EQ(ours, Picture(QApplication::style()->standardIcon(QStyle::SP_DirIcon), 24, QIcon::Normal, QIcon::Off));
    // What the style makes without pictures stays the style's.
    EXPECT_TRUE(TStandardIconStyle::ResourceIcon(QStyle::SP_MessageBoxWarning).isNull());
    EXPECT_FALSE(proxy.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}
