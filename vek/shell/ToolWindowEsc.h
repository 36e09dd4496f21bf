#pragma once
// Esc closes a tool window (a palette or a small window that stays beside its owner, such as the map's drawing tools
// and checkpoints) as its close box does, as Esc closes every dialog: one event filter on the application sees the
// Esc that no control of the window took (an editor's own Esc, cancelling its edit, comes first).

#include <QObject>

class TToolWindowEsc : public QObject {
    Q_OBJECT
public:
    explicit TToolWindowEsc(QObject *Parent = nullptr);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
