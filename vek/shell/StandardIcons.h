#pragma once
// The style's standard icons read as the style reads them, from the same resource pictures, but each picture only
// when a size of it is first drawn, and as the PNG it is: Qt's own icons decode every size of every picture when
// the icon is made, and guessing the format makes Qt load each image-format plugin first (all of them, at the
// start, for the menu bar's and the toolbar's icons). Where an icon theme is in use, or the layout runs right to
// left, the style's own icons are given unchanged.

#include <QProxyStyle>

class TStandardIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap Icon, const QStyleOption *Option = nullptr,
                       const QWidget *Widget = nullptr) const override;

    // The icon from the resource pictures, or a null icon for one the style makes otherwise.
    static QIcon ResourceIcon(StandardPixmap Icon);
};
