#pragma once
// Every file chooser of the program (the non-native QFileDialog the screens open) opens where a person expects and
// shows its columns whole: one event filter on the application, as each chooser is shown. A chooser the screen did
// not point at a folder opens in the folder a file was last chosen in during this run, else in the user's documents,
// never in the folder the program was started from; the details' size, type and date columns are as wide as their
// texts, and the chooser wide enough for them.

#include <QObject>

class TFileDialogLook : public QObject {
    Q_OBJECT
public:
    explicit TFileDialogLook(QObject *Parent = nullptr);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
