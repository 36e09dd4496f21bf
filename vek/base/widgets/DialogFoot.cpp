#include "vek/base/widgets/DialogFoot.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>

namespace DialogFoot {
namespace {

// Whether Widget is one of the controls a person works a dialog by: a button, a box to type into or choose from.
// Views that fill a window to its edge (a chart, a page preview, a grid) and the panels that hold controls are not.
bool IsControl(const QWidget *Widget)
{
    return qobject_cast<const QAbstractButton *>(Widget) || qobject_cast<const QLineEdit *>(Widget) ||
           qobject_cast<const QComboBox *>(Widget) || qobject_cast<const QAbstractSpinBox *>(Widget);
}

// The lowest edge, in Dialog's coordinates, of the controls shown in it (a combo box's own line edit with its box).
int LowestControl(const QWidget *Widget, const QDialog *Dialog, int Lowest)
{
    for (QObject *child : Widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->isHidden() || qobject_cast<QSizeGrip *>(w) ||
            qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QStatusBar *>(w))
            continue;
        const QRect box(w->mapTo(Dialog, QPoint(0, 0)), w->size());
        // A control laid past the window's foot is no part of the foot it shows.
        if (box.top() >= Dialog->height() || box.isEmpty())
            continue;
        Lowest = IsControl(w) ? std::max(Lowest, box.bottom() + 1) : LowestControl(w, Dialog, Lowest);
    }
    return Lowest;
}

class TFootFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Show && Watched->isWidgetType())
            if (auto *dialog = qobject_cast<QDialog *>(Watched); dialog && dialog->isWindow()) {
                try {
                    Fit(dialog);
                } catch (...) {
                    // A dialog left as it was laid out is still shown.
                }
            }
        return false;
    }
};

} // namespace

int Margin(const QDialog *Dialog)
{
    return Dialog->style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, Dialog);
}

int Shortfall(const QDialog *Dialog)
{
    const int lowest = LowestControl(Dialog, Dialog, 0);
    if (lowest <= 0)
        return 0;
    return std::max(0, lowest + Margin(Dialog) - Dialog->height());
}

void Fit(QDialog *Dialog)
{
    const int shortfall = Shortfall(Dialog);
    // Only a foot pressed against the edge is mended: a control far below it was put there on purpose.
    if (shortfall <= 0 || shortfall > 2 * Margin(Dialog))
        return;
    const bool fixed = Dialog->minimumHeight() == Dialog->maximumHeight();
    const int height = Dialog->height() + shortfall;
    if (QLayout *layout = Dialog->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setBottom(margins.bottom() + shortfall);
        layout->setContentsMargins(margins);
    }
    if (fixed)
        Dialog->setFixedHeight(height);
    else {
        Dialog->setMaximumHeight(std::max(Dialog->maximumHeight(), height));
        Dialog->resize(Dialog->width(), height);
    }
}

void Install()
{
    static QPointer<TFootFilter> filter;
    if (filter || !qApp)
        return;
    filter = new TFootFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace DialogFoot
