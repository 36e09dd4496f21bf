/*
 * Draws list items whose text holds tab characters as columns. The delegate lets the style paint
 * the row without its text, then draws the tab-separated parts itself at the offsets that
 * SegmentOffsets works out from the list's font and stops. Stops are kept in dialog units and
 * turned into pixels at each use, so a changed font moves the columns with it.
 */
#include "lib/ovcont/ovTabListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Without stops the list box tabs every 32 dialog units.
constexpr int DefaultStop = 32;

class TTabDelegate : public QStyledItemDelegate {
public:
    explicit TTabDelegate(TTabListBox *box) : QStyledItemDelegate(box), m_box(box) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        // The style paints background, selection and focus with the text emptied; otherwise the
        // raw string would show beneath the separate parts.
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        const QStringList parts = text.split(QLatin1Char('\t'));
        const QList<int> offsets = m_box->SegmentOffsets(text);
        p->save();
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = opt.rect.adjusted(2, 0, 0, 0);
        for (int i = 0; i < parts.size(); ++i)
            p->drawText(r.adjusted(offsets[i], 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        parts[i]);
        p->restore();
    }

private:
    TTabListBox *m_box;
};
}  // namespace

TTabListBox::TTabListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new TTabDelegate(this));
}

void TTabListBox::SetTabStops(const QList<quint16> &stops)
{
    m_stops = stops;
    viewport()->update();
}

// The average character width is the alphabet's width over 52, rounded. If the 52 letters measure
// 364 pixels, the average is (14 + 1) / 2 = 7, and 32 units become 32 * 7 / 4 = 56 pixels.
int TTabListBox::DialogUnitsToPixels(int units) const
{
    const QFontMetrics fm(font());
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int average = (letters / 26 + 1) / 2;
    return units * average / 4;
}

QList<int> TTabListBox::SegmentOffsets(const QString &text) const
{
    const QFontMetrics fm(font());
    const QStringList parts = text.split(QLatin1Char('\t'));
    QList<int> offsets;
    int x = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // The next stop beyond the end of the previous part.
            int stop = -1;
            // The first stop in list order beyond x wins, so several stops must be in ascending
            // order. Past the last one, the default spacing takes over.
            if (m_stops.size() > 1) {
                for (quint16 s : m_stops)
                    if (DialogUnitsToPixels(s) > x) {
                        stop = DialogUnitsToPixels(s);
                        break;
                    }
            }
            if (stop < 0) {
                const int every = DialogUnitsToPixels(m_stops.size() == 1 ? m_stops[0] : DefaultStop);
                // With 56 pixels between stops, a part ending at 60 puts the next at (60 / 56 + 1)
                // * 56 = 112. A spacing of zero moves on by one space and avoids dividing by zero.
                stop = every > 0 ? (x / every + 1) * every : x + fm.horizontalAdvance(QLatin1Char(' '));
            }
            x = stop;
        }
        offsets << x;
        x += fm.horizontalAdvance(parts[i]);
    }
    return offsets;
}
