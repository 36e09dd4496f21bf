#pragma once
// The pop-up calculator: an accumulator, a memory, one pending operator and a ticker tape.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TCalculatorTicker;

class TCalculator : public QDialog {
    Q_OBJECT
public:
    explicit TCalculator(QWidget *parent = nullptr);

    // Shows the calculator next to sender starting from text; result is the display, trimmed.
    void UseCalculator(QWidget *sender, const QString &text, QString &result);
    void AddChar(QChar ch);
    void UseOperator(QChar op);
    // A tape line dropped on the display: its number, from the third character on, is shown.
    void DisplayDragDrop(const QString &line);

    QString DisplayText() const;
    double Accumulator = 0;
    double Memory = 0;
    QChar PendingOperator = QLatin1Char(' ');
    bool NewEntry = true;
    int ShowLeft = 0, ShowTop = 0;
    TCalculatorTicker *Ticker = nullptr;
    QLabel *Display = nullptr;
    QCheckBox *TickerStatus = nullptr;
    QPushButton *Button(const QString &caption) const;

    void FormKeyPress(QChar key);
    void FormKeyDown(int key);
    void ClearClick();
    void MemoryClick(const QString &caption);
    void TickerStatusClick();

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QList<QPushButton *> m_buttons;
};
