#pragma once
// Boxes a person cannot type into are drawn in the window's colour, as the platform draws its read-only boxes, so
// that where to type and where not is seen at a glance: one event filter on the application colours every line
// edit, spin box and memo as it is polished and whenever its read-only state changes.

#include <QObject>

class QWidget;

class TReadOnlyLook : public QObject {
    Q_OBJECT
public:
    explicit TReadOnlyLook(QObject *Parent = nullptr);
    // Colours Box as its read-only state says (a box coloured by its form keeps its own colour).
    static void Apply(QWidget *Box);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
