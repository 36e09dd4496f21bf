/*
 * Builds a small tool window that shows calculator lines in a list, with a button below that
 * empties it. Add appends to the list and Lines reads it back in order, so the list widget itself
 * is the store of the tape.
 */
#include "lib/ovcont/Wwcalc3.h"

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

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCalculatorTicker::TCalculatorTicker(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Calculator Ticker"));
    resize(193, 282);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    Ticker = new QListWidget(this);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Ticker->setFont(fixed);
    // Lines can be dragged out, but DragOnly keeps drops from changing the tape.
    Ticker->setDragEnabled(true);
    Ticker->setDragDropMode(QAbstractItemView::DragOnly);
    Panel1 = new QFrame(this);
    Panel1->setFixedHeight(33);
    // The button sits in no layout, so resizeEvent has to place it.
    ClearTicker = new QPushButton(QStringLiteral("Clear &Ticker"), Panel1);
    ClearTicker->resize(90, 25);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Ticker);
    layout->addWidget(Panel1);
    connect(ClearTicker, &QPushButton::clicked, Ticker, &QListWidget::clear);
}

void TCalculatorTicker::Add(const QString &line)
{
    Ticker->addItem(line);
    Ticker->setCurrentRow(Ticker->count() - 1);
}

QStringList TCalculatorTicker::Lines() const
{
    QStringList lines;
    for (int i = 0; i < Ticker->count(); ++i)
        lines << Ticker->item(i)->text();
    return lines;
}

void TCalculatorTicker::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // The layout has no margins, so Panel1 is as wide as the dialog and the dialog's width centres
    // the button: 193 gives (193 - 90) / 2 = 51. The 4 is half the spare height, (33 - 25) / 2.
    ClearTicker->move((width() - ClearTicker->width()) / 2, 4);
}
