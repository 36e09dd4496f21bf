#pragma once
// The calculator's ticker tape: every operand and total, one per line.

#include <QDialog>

class QListWidget;
class QPushButton;
class QFrame;

class TCalculatorTicker : public QDialog {
    Q_OBJECT
public:
    explicit TCalculatorTicker(QWidget *parent = nullptr);

    void Add(const QString &line);
    QStringList Lines() const;
    QListWidget *Ticker = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *ClearTicker = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
};
