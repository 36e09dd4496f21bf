#pragma once
// Progress and cancel of long work, without widgets: the work reports its maximum, position and operation text
// here and reads whether the user cancelled; a progress window (or nothing, in tools and tests) follows the
// signals and calls cancel().

#include <QObject>
#include <QString>

class TProgress : public QObject {
    Q_OBJECT
public:
    explicit TProgress(QObject *parent = nullptr);

    int maximum() const { return m_maximum; }
    int progress() const { return m_position; }
    QString text() const { return m_text; }
    bool isCancelled() const { return m_cancelled; }

    // A new maximum starts the position at 0.
    void setMaximum(int maximum);
    void setProgress(int position);
    // One step further.
    void step();
    void setText(const QString &text);
    // The user's cancel; the work sees it at its next isCancelled().
    void cancel();
    // A cancel the user took back: the work goes on.
    void clearCancel() { m_cancelled = false; }
    // The three-kind progress of database work: 0 sets the maximum, 1 the position, 2 steps by one.
    void ProgressEvent(int Kind, int Value);

Q_SIGNALS:
    void progressChanged(int position, int maximum);
    void textChanged(const QString &text);
    void cancelled();

private:
    int m_maximum = 100;
    int m_position = 0;
    QString m_text;
    bool m_cancelled = false;
};
