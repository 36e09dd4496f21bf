#include "vek/shell/ReadOnlyLook.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ReadOnlyLookDetail {

const char *const Coloured = "vekReadOnlyColoured";

// Whether the box is read-only, and the widget whose base colour shows it (a spin box's own, not its edit's).
bool ReadOnly(QWidget *Box, QWidget *&Painted)
{
    Painted = Box;
    if (auto *edit = qobject_cast<QLineEdit *>(Box)) {
        // A spin box's or combo box's edit follows its owner.
        if (qobject_cast<QAbstractSpinBox *>(Box->parentWidget()))
            return false;
        return edit->isReadOnly();
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(Box))
        return spin->isReadOnly();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Box))
        return memo->isReadOnly();
    Painted = nullptr;
    return false;
}

} // namespace ReadOnlyLookDetail

TReadOnlyLook::TReadOnlyLook(QObject *Parent) : QObject(Parent) {}

void TReadOnlyLook::Apply(QWidget *Box)
{
    using namespace ReadOnlyLookDetail;
    QWidget *painted = nullptr;
    const bool readOnly = ReadOnly(Box, painted);
    if (!painted)
        return;
    const bool coloured = painted->property(Coloured).toBool();
    QPalette palette = painted->palette();
    // A colour the form gave the box itself stands.
    if (!coloured && (palette.resolveMask() & (quint64(1) << QPalette::Base)))
        return;
    if (readOnly) {
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        painted->setPalette(palette);
        painted->setProperty(Coloured, true);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(painted))
            memo->viewport()->setPalette(palette);
    } else if (coloured) {
        palette.setColor(QPalette::Base, QApplication::palette(painted).color(QPalette::Base));
        painted->setPalette(palette);
        painted->setProperty(Coloured, false);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(painted))
            memo->viewport()->setPalette(palette);
    }
}

bool TReadOnlyLook::eventFilter(QObject *Watched, QEvent *Event)
{
    if ((Event->type() == QEvent::Polish || Event->type() == QEvent::ReadOnlyChange) && Watched->isWidgetType())
        Apply(static_cast<QWidget *>(Watched));
    return QObject::eventFilter(Watched, Event);
}
