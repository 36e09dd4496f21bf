#pragma once
// The program's application object. Its notify is the last safety net for exceptions: one that a slot or an event
// handler let through reaches the error trap there, and the program goes on with the next event, instead of
// unwinding through Qt (which ends the program).

#include <QApplication>

class TVekApplication : public QApplication {
    Q_OBJECT
public:
    TVekApplication(int &Argc, char **Argv);

    bool notify(QObject *Receiver, QEvent *Event) override;

    // What the trap names for a failure while Receiver handled an event.
    static QString RoutineName(const QObject *Receiver);
};
