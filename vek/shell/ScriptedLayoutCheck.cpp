/*
 * Measures whether a person could read each text of a shown window whole, and hands a "Cut:" line
 * to the caller's writer for each one that fails. CutTexts works from geometry: it sets the box a
 * label or button may draw in against the room its text needs, then looks for holders that clip it
 * and, for labels, neighbours that overlap it; table headers and string grid titles are measured
 * cell by cell. On an X11 display ScreenPicture and ScreenCuts add a pixel comparison between the
 * screen and the window's own painting. CheckWindow runs both on a window already shown and drops
 * lines it has written before; CheckDialog shows a dialog just for the check, and CheckMessage
 * builds a message form to pass to it. Geometry is only valid once layouts have run, which is why
 * CheckWindow processes events before it measures.
 */
#include "vek/shell/ScriptedLayoutCheck.h"

#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/base/widgets/VekMessageForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace ScriptedLayoutCheck {
namespace LayoutCheckDetail {

// What the eye forgives: a pixel of a glyph's side bearing, two of a line's leading.
constexpr int SlackX = 1, SlackY = 2;

// Moves a rectangle without resizing it. Window must be Widget itself or one of its ancestors, as
// mapTo requires.
QRect InWindow(const QWidget *Widget, const QRect &Local, const QWidget *Window)
{
    return Local.translated(Widget->mapTo(Window, QPoint(0, 0)));
}

// A scroll area's viewport hides what scrolling shows: it does not cut.
bool IsViewport(const QWidget *Widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(Widget->parentWidget());
    return area && area->viewport() == Widget;
}

// The part of Local (Widget's coordinates) that Widget and its holders leave to be seen, in window coordinates.
QRect Seen(const QWidget *Widget, const QRect &Local, const QWidget *Window)
{
    // Clipping to the widget's own rectangle comes first, then each holder narrows the result on
    // the way up. An empty rectangle means nothing of Local is left to see.
    QRect seen = InWindow(Widget, Local & Widget->rect(), Window);
    for (const QWidget *holder = Widget; holder && holder != Window && !IsViewport(holder);) {
        holder = holder->parentWidget();
        if (!holder)
            break;
        seen &= InWindow(holder, holder->rect(), Window);
        if (holder->isWindow())
            break;
    }
    return seen;
}

// Gives a name that can be found in the transcript even for unnamed parts: an unnamed QHeaderView
// inside "grdList" becomes "grdList/QHeaderView". The recursion ends at the first named widget, or
// at one whose parent is a window or absent, so the window's own name is not part of it.
QString Name(const QWidget *Widget)
{
    const QString own =
        Widget->objectName().isEmpty() ? QString::fromLatin1(Widget->metaObject()->className()) : Widget->objectName();
    const QWidget *parent = Widget->parentWidget();
    // Unnamed parts (a view's header, a box's viewport) are named by what holds them.
    if (Widget->objectName().isEmpty() && parent && !parent->isWindow())
        return Name(parent) + QLatin1Char('/') + own;
    return own;
}

// A widget counts as containing itself, so a caller that skips related widgets skips the widget
// too.
bool Contains(const QWidget *Ancestor, const QWidget *Widget)
{
    for (const QWidget *w = Widget; w; w = w->parentWidget())
        if (w == Ancestor)
            return true;
    return false;
}

// Whether A is painted over B: at their nearest common holder, A's branch comes later among its children.
bool Above(const QWidget *A, const QWidget *B)
{
    // Both chains run from the outermost ancestor down to the widget, so the first index at which
    // they differ marks the two branches below the nearest common holder. For window/P/a and
    // window/Q/b that index is 1, and P is compared with Q.
    QList<const QWidget *> chainA, chainB;
    for (const QWidget *w = A; w; w = w->parentWidget())
        chainA.prepend(w);
    for (const QWidget *w = B; w; w = w->parentWidget())
        chainB.prepend(w);
    qsizetype i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i])
        ++i;
    // Index 0 means no common ancestor; running off the end of a chain means one widget holds the
    // other or both are the same. Neither case has sibling branches to compare.
    if (i == 0 || i >= chainA.size() || i >= chainB.size())
        return false;
    // Qt paints siblings in the order of the children list, and raise() and lower() move a widget
    // within it, so the later index lies on top.
    const QObjectList &children = chainA[i - 1]->children();
    return children.indexOf(chainA[i]) > children.indexOf(chainB[i]);
}

// One text as shown: where its widget may draw it and where it would need to be drawn whole.
struct TShownText {
    QWidget *Widget = nullptr;
    QString Text;
    // Box and Need are both in the widget's own coordinates. Need may be larger than Box and may
    // begin outside it.
    QRect Box;
    QRect Need;
    // Set by LabelText only; CutTexts looks for overlapping neighbours just for texts that have
    // it.
    bool Label = false;
};

// Keeps a cut on one line. HeaderCuts and StringGridCuts join their results with line feeds and
// CutTexts splits them again, so a line feed left inside a title would turn one result into two.
QString Flat(QString Text)
{
    return Text.replace(QLatin1Char('\n'), QStringLiteral(" / ")).replace(QLatin1Char('\r'), QString());
}

QString PlainButtonText(QString Text)
{
    // "&&" is one ampersand, a single "&" marks the shortcut and takes no room.
    Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled ampersands are parked as a control character first, otherwise this removal would
    // take them as well. "Save && &Close" becomes "Save & Close".
    Text.remove(QLatin1Char('&'));
    return Text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Fills Shown and returns true when the label has text to measure. A label without text, such as
// one showing a picture, or one squeezed to a single pixel returns false and leaves Shown
// untouched.
bool LabelText(QLabel *Label, TShownText &Shown)
{
    if (Label->text().isEmpty() || Label->width() <= 1 || Label->height() <= 1)
        return false;
    const int m = Label->margin();
    QRect box = Label->contentsRect().adjusted(m, m, -m, -m);
    const bool rich = Label->textFormat() == Qt::RichText ||
                      (Label->textFormat() == Qt::AutoText && Qt::mightBeRichText(Label->text()));
    QSize need;
    if (rich) {
        // Rich text is laid out in a document of its own to learn its size. The document's margin
        // is set to 0 because the default one would be counted as room the text needs.
        QTextDocument document;
        document.setDefaultFont(Label->font());
        document.setDocumentMargin(0);
        document.setHtml(Label->text());
        if (Label->wordWrap())
            document.setTextWidth(box.width());
        // Adding 0.999 before the cut to int rounds up: 41.2 becomes 42, while 41.0 stays 41.
        need = QSize(int(document.idealWidth() + 0.999), int(document.size().height() + 0.999));
        Shown.Text = document.toPlainText();
    } else {
        // With word wrap the text is broken at the width of the box, so a text that is too long
        // shows up as too much height; only a word wider than the box still exceeds the width.
        int flags = int(Label->alignment()) | (Label->wordWrap() ? Qt::TextWordWrap : 0);
        // QLabel treats "&" as a shortcut mark only when it has a buddy. Without one the ampersand
        // is drawn and takes room, so it is measured and reported as it stands.
        if (Label->buddy())
            flags |= Qt::TextShowMnemonic;
        need = Label->fontMetrics().boundingRect(box, flags, Label->text()).size();
        Shown.Text = Label->buddy() ? PlainButtonText(Label->text()) : Label->text();
    }
    Shown.Widget = Label;
    Shown.Box = box;
    Shown.Label = true;
    // Placed as the label's alignment places it.
    const Qt::Alignment align = QStyle::visualAlignment(Label->layoutDirection(), Label->alignment());
    // Left and top are the starting values and the other alignments replace them. QRect::right()
    // is the last pixel inside, hence the + 1: in a box from 0 with width 100, a text of 30
    // aligned right starts at 99 + 1 - 30 = 70. A centred text wider than its box starts left of
    // it.
    int x = box.left(), y = box.top();
    if (align & Qt::AlignRight)
        x = box.right() + 1 - need.width();
    else if (align & Qt::AlignHCenter)
        x = box.left() + (box.width() - need.width()) / 2;
    if (align & Qt::AlignBottom)
        y = box.bottom() + 1 - need.height();
    else if (align & Qt::AlignVCenter)
        y = box.top() + (box.height() - need.height()) / 2;
    Shown.Need = QRect(QPoint(x, y), need);
    return true;
}

// Works like LabelText for buttons: Need is the caption plus its icon, and Box is the part of the
// button left for them, which depends on the kind of button. Returns false when no caption is
// shown.
bool ButtonText(QAbstractButton *Button, TShownText &Shown)
{
    const QString text = PlainButtonText(Button->text());
    if (text.isEmpty() || Button->width() <= 1 || Button->height() <= 1)
        return false;
    const QFontMetrics fm = Button->fontMetrics();
    // The icon stands beside the caption by default, with 4 pixels between them.
    const int iconWidth = Button->icon().isNull() ? 0 : Button->iconSize().width() + 4;
    QRect box = Button->rect();
    // A caption may hold line breaks: its lines are stacked.
    const QSize lines = fm.size(0, text);
    QSize need(lines.width() + iconWidth, lines.height());
    QStyleOptionButton option;
    option.initFrom(Button);
    option.text = Button->text();
    option.icon = Button->icon();
    option.iconSize = Button->iconSize();
    // The style tells how much of the button its frame takes. A button with a menu also gives up
    // the width of the menu arrow, which is taken off on the right.
    if (auto *push = qobject_cast<QPushButton *>(Button)) {
        box = Button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, Button);
        if (push->menu())
            box.setRight(box.right() - Button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, Button));
    } else if (qobject_cast<QCheckBox *>(Button)) {
        // The contents rectangle leaves out the tick box itself, so only the space beside it
        // counts as room for the caption.
        box = Button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, Button);
    } else if (qobject_cast<QRadioButton *>(Button)) {
        box = Button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, Button);
    } else if (auto *tool = qobject_cast<QToolButton *>(Button)) {
        // Such a button draws its icon alone, so its text cannot be cut. Without an icon the text
        // is measured as usual.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return false;
        box = Button->rect().adjusted(2, 2, -2, -2);
        // Under the icon the caption needs only its own width, but the heights add up: a caption
        // of 40x14 below an icon 24 high needs 40 by 14 + 24 + 2 = 40.
        if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            need = QSize(lines.width(), lines.height() + tool->iconSize().height() + 2);
        else if (tool->toolButtonStyle() == Qt::ToolButtonTextOnly)
            need = lines;
    }
    Shown.Widget = Button;
    Shown.Text = text;
    Shown.Box = box;
    Shown.Need = QRect(QPoint(box.left() + (box.width() - need.width()) / 2, box.top() + (box.height() - need.height()) / 2),
                       need);
    return true;
}

// Compares sizes only, not positions. A box of 80x16 accepts a need of 81x18 and refuses 82x18 or
// 81x19.
bool Fits(const QRect &Box, const QRect &Need)
{
    return Need.width() <= Box.width() + SlackX && Need.height() <= Box.height() + SlackY;
}

// Whether Widget paints over what lies under it where it overlaps; Area is the part it paints, in its coordinates.
bool Paints(QWidget *Widget, QRect &Area)
{
    // The whole rectangle is the default answer; only a label that shows nothing but text narrows
    // it.
    Area = Widget->rect();
    if (auto *label = qobject_cast<QLabel *>(Widget)) {
        if (!label->pixmap().isNull() || label->autoFillBackground())
            return true;
        // A label without picture or filled background covers just the glyphs' area, so its empty
        // part may lie over another text without hiding it. A label with nothing to show paints
        // nothing.
        TShownText shown;
        if (!LabelText(label, shown))
            return false;
        Area = shown.Need & shown.Box;
        return true;
    }
    // Plain container widgets without a filled background fall through to false, since what lies
    // under them stays visible.
    return Widget->autoFillBackground() || Widget->testAttribute(Qt::WA_OpaquePaintEvent) ||
           qobject_cast<QAbstractScrollArea *>(Widget) || qobject_cast<QAbstractButton *>(Widget) ||
           qobject_cast<QLineEdit *>(Widget) || qobject_cast<QComboBox *>(Widget) ||
           qobject_cast<QAbstractSpinBox *>(Widget) || qobject_cast<QTabBar *>(Widget) ||
           qobject_cast<TovCustomPanel *>(Widget);
}

// Whether Widget holds content of its own that a label laid over it would hide (not a panel behind labels).
bool HoldsContent(QWidget *Widget)
{
    // Narrower than Paints: a panel or a merely filled widget is missing here, because a label
    // lying on one is the normal case. CutTexts asks this about the widget underneath, and Paints
    // about either one.
    return qobject_cast<QAbstractScrollArea *>(Widget) || qobject_cast<QLineEdit *>(Widget) ||
           qobject_cast<QComboBox *>(Widget) || qobject_cast<QAbstractSpinBox *>(Widget) ||
           qobject_cast<QAbstractButton *>(Widget) || qobject_cast<QLabel *>(Widget) ||
           qobject_cast<QTabBar *>(Widget);
}

// Returns one line per title that does not fit, joined by line feeds, and an empty string when all
// fit. Vertical headers and headers without a model are passed over.
QString HeaderCuts(QHeaderView *Header)
{
    QStringList cut;
    QAbstractItemModel *model = Header->model();
    if (!model || Header->orientation() != Qt::Horizontal)
        return QString();
    // A data grid draws its titles itself: the field's label broken at "~", in the title font, 2 pixels each side.
    TDBGrid *grid = nullptr;
    // The header may sit several levels below the grid, so the search climbs. Requiring the same
    // model keeps a header of some other view inside a grid from being measured with that grid's
    // titles.
    for (QWidget *w = Header->parentWidget(); w && !grid; w = w->parentWidget())
        if (auto *g = qobject_cast<TDBGrid *>(w); g && g->model() == model)
            grid = g;
    for (int i = 0; i < Header->count(); ++i) {
        if (Header->isSectionHidden(i) || Header->sectionSize(i) <= 1)
            continue;
        QString text;
        QFont font = Header->font();
        // The style's margin applies on both sides, hence twice. A data grid replaces it with the
        // fixed 4 pixels further down.
        int margin = 2 * Header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header);
        if (grid) {
            TField *field = grid->ColumnField(i);
            if (!field)
                continue;
            text = TDBGrid::TitleText(field->DisplayLabel());
            font = grid->TitleAttributesFor(i).Font;
            margin = 4;
        } else {
            text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (const QVariant f = model->headerData(i, Qt::Horizontal, Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>();
            // The sort arrow shares the section with the title, so its size and a gap of half the
            // margin are added: a margin of 8 and an arrow of 12 give 8 + 12 + 4 = 24.
            if (Header->isSortIndicatorShown() && Header->sortIndicatorSection() == i)
                margin += Header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, Header) + margin / 2;
        }
        if (text.trimmed().isEmpty())
            continue;
        const QFontMetrics fm(font);
        const QStringList lines = text.split(QLatin1Char('\n'));
        int width = 0;
        for (const QString &line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        // A title 60 wide with a margin of 4 needs 64: a section of 63 passes through the slack of
        // one pixel, one of 62 is reported.
        const bool narrow = width + margin > Header->sectionSize(i) + SlackX;
        const bool low = int(lines.size()) * fm.height() > Header->height() + SlackY;
        // A title that fails both ways gives one line, and the width is the reason named.
        if (narrow || low)
            cut << QStringLiteral("%1 | %2 (%3)")
                       .arg(Name(Header), Flat(text),
                            narrow ? QStringLiteral("column %1 wide, title needs %2")
                                         .arg(Header->sectionSize(i))
                                         .arg(width + margin)
                                   : QStringLiteral("title row too low"));
    }
    return cut.join(QLatin1Char('\n'));
}

// Only the fixed rows at the top are measured, as they hold the titles; the cells below them are
// data. The second bound guards a grid with fewer rows than fixed rows.
QString StringGridCuts(TStringGrid *Grid)
{
    QStringList cut;
    const QFontMetrics fm = Grid->fontMetrics();
    for (int row = 0; row < Grid->FixedRows() && row < Grid->RowCount(); ++row)
        for (int col = 0; col < Grid->ColCount(); ++col) {
            const QString text = Grid->Cells(col, row);
            const int width = Grid->ColWidths(col);
            if (text.trimmed().isEmpty() || width <= 1)
                continue;
            // Titles break at "~" as the data grid's do.
            const QStringList lines = QString(text).replace(QLatin1Char('~'), QLatin1Char('\n')).split(QLatin1Char('\n'));
            int need = 0;
            for (const QString &line : lines)
                need = std::max(need, fm.horizontalAdvance(line) + 4);
            // Line heights add up, with 2 pixels for the cell: a title of two lines at 15 pixels
            // each needs 32, so a row of 30 just passes and one of 29 is reported.
            const int height = int(lines.size()) * fm.height() + 2;
            if (need > width + SlackX || height > Grid->RowHeights(row) + SlackY)
                cut << QStringLiteral("%1 | %2 (cell %3x%4, title needs %5x%6)")
                           .arg(Name(Grid), Flat(text))
                           .arg(width)
                           .arg(Grid->RowHeights(row))
                           .arg(need)
                           .arg(height);
        }
    return cut.join(QLatin1Char('\n'));
}

} // namespace LayoutCheckDetail

// Tests run from the text's own box outwards: size, clipping by holders, then overlap. The first
// one a label or button fails ends the work on it, so it gives at most one line, while a header or
// grid may give several. A null Window gives an empty list.
QStringList CutTexts(QWidget *Window)
{
    using namespace LayoutCheckDetail;
    QStringList cut;
    if (!Window)
        return cut;
    // findChildren also descends into dialogs owned by this window; comparing window() leaves
    // their widgets out, since their coordinates and stacking do not belong here. A widget in a
    // hidden holder is not visible either and drops out.
    QList<QWidget *> shown;
    for (QWidget *w : Window->findChildren<QWidget *>())
        if (w->isVisible() && w->window() == Window)
            shown << w;
    for (QWidget *w : shown) {
        // Headers and string grids draw many texts in one widget, so they have checks of their own
        // and skip the ones for a single text.
        if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (const QString lines = HeaderCuts(header); !lines.isEmpty())
                cut << lines.split(QLatin1Char('\n'));
            continue;
        }
        if (auto *grid = qobject_cast<TStringGrid *>(w)) {
            if (const QString lines = StringGridCuts(grid); !lines.isEmpty())
                cut << lines.split(QLatin1Char('\n'));
            continue;
        }
        TShownText text;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!LabelText(label, text))
                continue;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!ButtonText(button, text))
                continue;
        } else {
            continue;
        }
        const QString what = Name(w) + QStringLiteral(" | ") + Flat(text.Text);
        // A path label shows a path longer than itself shortened in its middle, the whole in its tip.
        const bool path = w->property("vekShowsPath").toBool() && text.Need.height() <= text.Box.height() + SlackY;
        // Setting the needed width to the box's own width makes the size test pass for a shortened
        // path. This is done only when the height fits, so a path label that is too low is still
        // reported.
        if (path)
            text.Need = QRect(text.Box.topLeft(), QSize(text.Box.width(), text.Need.height()));
        if (!Fits(text.Box, text.Need)) {
            cut << what + QStringLiteral(" (%1x%2 shown, needs %3x%4)")
                              .arg(text.Box.width())
                              .arg(text.Box.height())
                              .arg(text.Need.width())
                              .arg(text.Need.height());
            continue;
        }
        // From here on the text fits within the slack, and only the part inside the box is
        // followed outwards.
        const QRect drawn = text.Need & text.Box;
        const QRect whole = InWindow(w, drawn, Window);
        const QRect seen = Seen(w, drawn, Window);
        // A text with no visible part at all is not reported: nothing of it is half readable.
        if (seen.isEmpty())
            continue;
        // Any pixel lost to a holder makes the two rectangles differ; there is no slack here. The
        // line names the direct parent, whichever holder does the clipping.
        if (seen != whole) {
            cut << what + QStringLiteral(" (cut by the edge of ") + Name(w->parentWidget()) + QLatin1Char(')');
            continue;
        }
        if (!text.Label)
            continue;
        for (QWidget *other : shown) {
            // Holders and children of the label overlap it by nature. Without this test a label
            // inside a scroll area would be reported as lying over that area.
            if (other == w || Contains(other, w) || Contains(w, other))
                continue;
            QRect area;
            if (!Paints(other, area))
                continue;
            // Both sides are reduced to what can be seen before they are compared, so a neighbour
            // that is itself clipped away covers nothing. An overlap of 1 pixel in width or 2 in
            // height is let pass.
            const QRect overlap = Seen(other, area, Window) & seen;
            if (overlap.width() <= SlackX || overlap.height() <= SlackY)
                continue;
            // Order matters: a neighbour on top hides the label whatever it is, while one
            // underneath counts only when it has content that the label disturbs. The first
            // neighbour found is enough.
            if (Above(other, w)) {
                cut << what + QStringLiteral(" (covered by ") + Name(other) + QLatin1Char(')');
                break;
            }
            if (HoldsContent(other)) {
                cut << what + QStringLiteral(" (lies over ") + Name(other) + QLatin1Char(')');
                break;
            }
        }
    }
    return cut;
}

// "xcb" is Qt's X11 platform plugin. Under any other platform name ScreenPicture returns a null
// image, and CheckWindow is left with the geometric checks.
bool OnRealScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

namespace LayoutCheckDetail {

// The window's client area on the screen, in screen coordinates.
QRect ClientOnScreen(const QWidget *Window)
{
    return QRect(Window->mapToGlobal(QPoint(0, 0)), Window->size());
}

// What the screen shows of Area (screen coordinates), as an image of Area's size: what lies off the screen stays
// transparent, which no drawn pixel is.
QImage GrabScreen(QScreen *Screen, const QRect &Area)
{
    QImage picture(Area.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QRect shown = Area & Screen->geometry();
    if (shown.isEmpty())
        return picture;
    // grabWindow counts from the screen's corner, while shown is in desktop coordinates. With a
    // screen starting at x = 1920 and an area from 1900 that is 200 wide, the grab starts at local
    // x 0 and is painted 20 pixels into the picture; the first 20 columns stay transparent.
    const QRect local = shown.translated(-Screen->geometry().topLeft());
    const QImage grabbed =
        Screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage().convertToFormat(
            QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.drawImage(shown.topLeft() - Area.topLeft(), grabbed);
    return picture;
}

// Whether a window manager would frame the window (a tool tip, a pop-up or a frameless window has no frame).
bool Framed(const QWidget *Window)
{
    const Qt::WindowFlags flags = Window->windowFlags();
    return !(flags & Qt::FramelessWindowHint) && Window->windowType() != Qt::Popup &&
           Window->windowType() != Qt::ToolTip && Window->windowType() != Qt::SplashScreen;
}

// The part of Widget's rectangle its holders below the window leave to be seen, in window coordinates.
QRect SeenInHolders(const QWidget *Widget, const QWidget *Window)
{
    // Window's own rectangle is left out on purpose: ScreenCuts needs to see how far a widget
    // reaches beyond it. Inside a scroll area the result is empty, which ScreenCuts takes as
    // nothing to check.
    QRect seen = InWindow(Widget, Widget->rect(), Window);
    for (const QWidget *holder = Widget->parentWidget(); holder && holder != Window; holder = holder->parentWidget()) {
        if (IsViewport(holder))
            return QRect();
        seen &= InWindow(holder, holder->rect(), Window);
    }
    return seen;
}

bool DrawsEdge(QWidget *Widget)
{
    if (IsViewport(Widget))
        return false;
    // Scroll areas are frames too, so this decides for them before HoldsContent is asked: a list
    // without a frame has no edge to lose. Labels are frames as well but go on to HoldsContent,
    // which accepts them.
    if (auto *frame = qobject_cast<QFrame *>(Widget); frame && !qobject_cast<QLabel *>(Widget))
        return frame->frameShape() != QFrame::NoFrame;
    return HoldsContent(Widget) || qobject_cast<QGroupBox *>(Widget) || qobject_cast<QTabWidget *>(Widget);
}

// Counts in Counted the pixels compared and returns how many differ. Both images must be in a
// 32-bit format, as their lines are read as QRgb, and must share the same origin. Without a common
// area both numbers are 0.
int DifferentPixels(const QImage &A, const QImage &B, const QRect &Area, int &Counted)
{
    int differ = 0;
    Counted = 0;
    const QRect area = Area & A.rect() & B.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(A.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(B.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            ++Counted;
            // A channel may be off by up to 8: red 200 against 208 counts as equal, against 209 as
            // different.
            const QRgb p = a[x], q = b[x];
            // Off the screen counts as different; colours differ beyond what the display's depth rounds.
            if (qAlpha(p) != qAlpha(q) || std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differ;
        }
    }
    return differ;
}

QString Size(const QSize &S)
{
    return QStringLiteral("%1x%2").arg(S.width()).arg(S.height());
}

} // namespace LayoutCheckDetail

// Returns the client area as the screen shows it, or a null image when there is no such screen or
// the window is not on it. It runs the event loop while it waits, with user input held back, so
// timers and paint events of the program do run meanwhile.
QImage ScreenPicture(QWidget *Window)
{
    using namespace LayoutCheckDetail;
    if (!OnRealScreen() || !Window || !Window->isVisible() || Window->testAttribute(Qt::WA_DontShowOnScreen))
        return QImage();
    // The window manager frames a new window and the server draws it a moment after it is shown: the picture is
    // taken once two in a row agree.
    QElapsedTimer waited;
    waited.start();
    QImage last;
    while (waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        const QWindow *handle = Window->windowHandle();
        // A window manager's frame shows as a difference between the outer and the inner geometry.
        // Windows that get no frame would wait for it in vain, so they count as ready.
        const bool framed = !Framed(Window) || Window->frameGeometry() != Window->geometry();
        if (!handle || !handle->isExposed() || !framed) {
            QThread::msleep(20);
            continue;
        }
        // Painting, delivering it to the server and a short pause come before each grab, so that
        // two equal pictures mean a settled window and not one that has yet to be drawn.
        Window->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(30);
        QImage picture = GrabScreen(Window->screen(), ClientOnScreen(Window));
        if (!last.isNull() && picture == last)
            return picture;
        last = picture;
    }
    // After two seconds the latest picture is used even if the window keeps changing. It is null
    // when the window was not exposed and framed in that time.
    return last;
}

// Screen must be the picture ScreenPicture took of this window: pixels are compared at equal
// positions from the client area's corner. A null picture gives no lines.
QStringList ScreenCuts(QWidget *Window, const QImage &Screen)
{
    using namespace LayoutCheckDetail;
    QStringList cut;
    if (!Window || Screen.isNull())
        return cut;
    const QString title = Flat(Window->windowTitle());
    // The whole frame, title bar and borders, lies on the screen.
    const QRect screen = Window->screen()->geometry();
    if (const QRect frame = Window->frameGeometry(); !screen.contains(frame))
        cut << QStringLiteral("frame | %1 (frame %2 at %3,%4 reaches past the screen %5)")
                   .arg(title, Size(frame.size()))
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(Size(screen.size()));
    QList<QWidget *> shown;
    for (QWidget *w : Window->findChildren<QWidget *>())
        if (w->isVisible() && w->window() == Window)
            shown << w;
    // Every child that draws its edge (a button, a box, a frame) lies inside the window's edge, all of what its
    // holders show of it.
    for (QWidget *w : shown) {
        if (!DrawsEdge(w))
            continue;
        const QRect seen = SeenInHolders(w, Window);
        if (seen.isEmpty() || Window->rect().contains(seen))
            continue;
        const QRect edge = Window->rect();
        // Sides that lie inside give zero or less, so the maximum is the worst overhang: a right
        // edge at 809 in a window ending at 799 gives 10.
        const int past = std::max({edge.left() - seen.left(), edge.top() - seen.top(), seen.right() - edge.right(),
                                   seen.bottom() - edge.bottom()});
        cut << QStringLiteral("%1 | %2 (reaches %3 px past the edge of the window %4)")
                   .arg(Name(w), QString::fromLatin1(w->metaObject()->className()))
                   .arg(past)
                   .arg(Size(Window->size()));
    }
    // Each text is drawn on the screen as its widget paints it: nothing covers it, nothing of it lies off the
    // screen.
    const QImage painted = Window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (QWidget *w : shown) {
        TShownText text;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!LabelText(label, text))
                continue;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!ButtonText(button, text))
                continue;
        } else {
            continue;
        }
        const QRect area = Seen(w, text.Need & text.Box, Window);
        if (area.isEmpty())
            continue;
        int counted = 0;
        const int differ = DifferentPixels(painted, Screen, area, counted);
        // More than one pixel in fifty must differ: of 1000 pixels, 20 are let pass and 21 are
        // reported. An area with no pixels counted passes too.
        if (differ * 50 > counted)
            cut << Name(w) + QStringLiteral(" | ") + Flat(text.Text) +
                       QStringLiteral(" (%1 of its %2 pixels on the screen not as drawn)").arg(differ).arg(counted);
    }
    return cut;
}

namespace LayoutCheckDetail {
// One set for the whole run of the program, shared by every window checked.
QSet<QString> &Written()
{
    static QSet<QString> written;
    return written;
}
} // namespace LayoutCheckDetail

// Gives Write each distinct line once per run, however often the window is checked. A null Window
// is ignored.
void CheckWindow(QWidget *Window, const TWrite &Write)
{
    if (!Window)
        return;
    // Read as a person sees it: after the window has laid itself out for what just changed (a docked screen
    // hides the desk once the event loop comes round).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString window =
        Window->objectName().isEmpty() ? QString::fromLatin1(Window->metaObject()->className()) : Window->objectName();
    QStringList lines = CutTexts(Window);
    // Taking the picture waits for the window to settle, so this comes after the geometric check
    // and is skipped as a whole when no picture could be had.
    if (const QImage screen = ScreenPicture(Window); !screen.isNull()) {
        lines << ScreenCuts(Window, screen);
        if (const QString shot = qEnvironmentVariable("VEK_SCREENSHOT"); shot.contains(QStringLiteral("%1"))) {
            // The number counts on over all windows of the run, so pictures do not overwrite each
            // other: "shot-%1.png" gives "shot-screen1.png", then "shot-screen2.png".
            static int picture = 0;
            QImage(screen).save(QString(shot).replace(QStringLiteral("%1"), QStringLiteral("screen%1").arg(++picture)));
        }
    }
    for (const QString &line : lines) {
        const QString entry = QStringLiteral("Cut: ") + window + QStringLiteral(" | ") + line;
        // The key is the full line with window name and measured sizes, so the same text cut by a
        // different amount is written again.
        if (!LayoutCheckDetail::Written().contains(entry)) {
            LayoutCheckDetail::Written().insert(entry);
            Write(entry);
        }
    }
}

// Shows the dialog, checks it and hides it again without running it, so no answer comes back. The
// dialog stays the caller's and keeps the attribute and modality set here.
void CheckDialog(QWidget *Dialog, const QString &Picture, const TWrite &Write)
{
    // Laid out and painted as when shown, without taking the keyboard; on a real screen shown there for its check,
    // elsewhere without coming on screen.
    if (OnRealScreen())
        Dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    else
        Dialog->setAttribute(Qt::WA_DontShowOnScreen);
    // Must be set before show(), as a change of modality has no effect on a visible window. A
    // modal dialog would block the program's other windows during the check.
    Dialog->setWindowModality(Qt::NonModal);
    Dialog->show();
    CheckWindow(Dialog, Write);
    if (const QString shot = qEnvironmentVariable("VEK_SCREENSHOT"); shot.contains(QStringLiteral("%1"))) {
        // Each prefix has a counter of its own, giving "message1", "message2" and so on. The
        // picture is taken while the dialog is still shown.
        static QHash<QString, int> pictures;
        Dialog->grab().save(
            QString(shot).replace(QStringLiteral("%1"), Picture + QString::number(++pictures[Picture])));
    }
    Dialog->hide();
}

void CheckMessage(const VekMessage::TMessageRequest &Request, const TWrite &Write)
{
    // The form lives only for this call; it is laid out from the request and destroyed once
    // checked.
    TfmVekMessage form(Request);
    CheckDialog(&form, QStringLiteral("message"), Write);
}

} // namespace ScriptedLayoutCheck
