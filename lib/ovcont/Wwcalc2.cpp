/*
 * Runs a chained calculator whose display text doubles as the number being entered. Buttons and
 * keys lead to AddChar, which builds the operand, or to UseOperator, which applies the operator
 * still waiting, shows the total and keeps the new operator for the next operand. NewEntry tells
 * AddChar to start over instead of appending. UseOperator also writes its steps to the ticker
 * tape. UseCalculator resets the sum, works out the position, runs the dialog modally and returns
 * the display text.
 */
#include "lib/ovcont/Wwcalc2.h"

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

#include "lib/ovcont/Wwcalc3.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

TCalculator::TCalculator(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Calculator"));
    setFixedSize(198, 175);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    Display = new QLabel(this);
    Display->setGeometry(8, 8, 121, 20);
    Display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Display->setAutoFillBackground(true);
    QPalette dp = Display->palette();
    dp.setColor(QPalette::Window, Qt::black);
    dp.setColor(QPalette::WindowText, QColor(0, 255, 0));
    Display->setPalette(dp);
    QFont df = f;
    df.setPixelSize(15);
    Display->setFont(df);
    Display->setAcceptDrops(true);
    Display->installEventFilter(this);
    Display->setText(QStringLiteral("0"));

    auto add = [this](const QString &caption, int x, int y, int w, int h) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(x, y, w, h);
        // With no focus on the buttons, typed keys reach the dialog's keyPressEvent, and Space
        // does not press the button clicked last.
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons << b;
        return b;
    };
    const int cols[] = {8, 40, 72, 104, 136, 166};
    const int rows[] = {36, 64, 92, 120};
    // Captions double as input: the handlers pass on the text or its first character, so changing
    // a caption changes what its button does. UseOperator matches "X", not "*".
    const char *memory[] = {"MC", "MR", "M-", "M+"};
    const char *digits[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", ".", "="}};
    const char *ops[] = {"/", "X", "-", "+"};
    for (int r = 0; r < 4; ++r) {
        QPushButton *m = add(QString::fromLatin1(memory[r]), cols[0], rows[r], 28, 26);
        connect(m, &QPushButton::clicked, this, [this, m] { AppHooks::Guarded([&] { MemoryClick(m->text()); }); });
        for (int c = 0; c < 3; ++c) {
            const QString cap = QString::fromLatin1(digits[r][c]);
            QPushButton *b = add(cap, cols[c + 1], rows[r], 30, 26);
            if (cap == QLatin1String("="))
                connect(b, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { UseOperator(QLatin1Char('=')); }); });
            else
                connect(b, &QPushButton::clicked, this, [this, b] { AppHooks::Guarded([&] { AddChar(b->text().at(0)); }); });
        }
        QPushButton *o = add(QString::fromLatin1(ops[r]), cols[4], rows[r], 28, 26);
        connect(o, &QPushButton::clicked, this, [this, o] { AppHooks::Guarded([&] { UseOperator(o->text().at(0)); }); });
    }
    QPushButton *clear = add(QStringLiteral("C"), cols[5], rows[0], 26, 54);
    connect(clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    QPushButton *ok = add(QStringLiteral("&OK"), cols[5], rows[2], 26, 54);
    connect(ok, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            // Finishes a waiting operation first, so 5 + 3 followed by OK returns 8.0000. A
            // division by zero throws before accept, and the dialog stays open.
            UseOperator(QLatin1Char('='));
            accept();
        });
    });
    TickerStatus = new QCheckBox(QStringLiteral("Show Ticker Tape?"), this);
    TickerStatus->setGeometry(8, 150, 180, 20);
    TickerStatus->setFocusPolicy(Qt::NoFocus);
    QPalette tp = TickerStatus->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    TickerStatus->setPalette(tp);
    connect(TickerStatus, &QCheckBox::clicked, this, [this] { AppHooks::Guarded([this] { TickerStatusClick(); }); });

    Ticker = new TCalculatorTicker(this);
}

QPushButton *TCalculator::Button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

QString TCalculator::DisplayText() const
{
    return Display->text();
}

void TCalculator::AddChar(QChar ch)
{
    QString d = Display->text();
    if (ch == QLatin1Char('.') && d.contains(QLatin1Char('.')))
        return;
    // A lone 0 is replaced, not extended: 0 then 7 shows "7", while 0 then a point shows "0.".
    if (NewEntry || d == QLatin1String("0"))
        d.clear();
    if (d.isEmpty() && ch == QLatin1Char('.'))
        d = QStringLiteral("0");
    d += ch;
    Display->setText(d);
    NewEntry = false;
}

// The operator passed in is only stored; the one applied is the one waiting. For 5 + 3 =, the +
// finds none waiting and takes 5 as the total, then the = adds 3 and shows 8.0000. An operand that
// cannot be read counts as 0.
void TCalculator::UseOperator(QChar op)
{
    double operand = 0;
    if (!SysUtils::TryStrToFloat(SysUtils::Trim(Display->text()), operand))
        operand = 0;
    switch (PendingOperator.unicode()) {
    case '+':
        Accumulator += operand;
        break;
    case '-':
        Accumulator -= operand;
        break;
    case 'X':
        Accumulator *= operand;
        break;
    case '/':
        // Thrown before the display, the tape and the waiting operator change, so another divisor
        // can be entered and the division tried again.
        if (operand == 0)
            throw Exception(QStringLiteral("Floating point division by zero"));
        Accumulator /= operand;
        break;
    default:
        Accumulator = operand;
        break;
    }
    Ticker->Add(QStringLiteral(" ") + PendingOperator + QStringLiteral(" ") +
                SysUtils::Format(QStringLiteral("%12.4f"), operand));
    // The display is rounded to four decimals, Accumulator is not: 1 / 3 X 3 = shows 1.0000, but 1
    // / 3 = X 3 = shows 0.9999, because after = the display text becomes the next operand.
    Display->setText(SysUtils::Format(QStringLiteral("%8.4f"), Accumulator));
    NewEntry = true;
    PendingOperator = op;
    if (op == QLatin1Char('=')) {
        Ticker->Add(QStringLiteral("---------------"));
        Ticker->Add(QStringLiteral(" = ") + SysUtils::Format(QStringLiteral("%12.4f"), Accumulator));
        Ticker->Add(QString());
        // A blank matches no case above, so the next operand starts a new total.
        PendingOperator = QLatin1Char(' ');
    }
}

void TCalculator::ClearClick()
{
    Display->setText(QStringLiteral("0"));
    Accumulator = 0;
    PendingOperator = QLatin1Char(' ');
}

void TCalculator::MemoryClick(const QString &caption)
{
    const double v = SysUtils::StrToFloat(SysUtils::Trim(Display->text()));
    // The second character picks the action: "M+" gives + and "MC" gives C.
    switch (caption.size() > 1 ? caption.at(1).unicode() : 0) {
    case '+':
        Memory += v;
        break;
    case '-':
        Memory -= v;
        break;
    case 'C':
        Memory = 0;
        break;
    case 'R':
        Display->setText(SysUtils::FloatToStr(Memory));
        break;
    default:
        break;
    }
    NewEntry = true;
}

void TCalculator::DisplayDragDrop(const QString &line)
{
    // A tape line is a blank, an operator, a blank and a padded number, so reading starts at the
    // third character. If StrToFloat throws, as for the line of dashes, the display keeps its
    // text.
    Display->setText(SysUtils::FloatToStr(SysUtils::StrToFloat(line.mid(2, 99))));
    NewEntry = true;
}

// The tape is placed at the left of the calculator, level with its middle, when the box is ticked.
// UseOperator adds lines to it while it is hidden too.
void TCalculator::TickerStatusClick()
{
    if (TickerStatus->isChecked()) {
        const QRect g = frameGeometry();
        Ticker->move(g.left() - Ticker->frameGeometry().width(), g.center().y() - Ticker->frameGeometry().height() / 2);
        Ticker->show();
    } else {
        Ticker->hide();
    }
}

void TCalculator::FormKeyPress(QChar key)
{
    switch (key.unicode()) {
    case 13:
    case '+':
    case '-':
    case '/':
    case '=':
        UseOperator(key);
        break;
    case '*':
    case 'x':
    case 'X':
        UseOperator(QLatin1Char('X'));
        break;
    default:
        if (key.isDigit() || key == QLatin1Char('.'))
            AddChar(key);
        break;
    }
}

void TCalculator::FormKeyDown(int key)
{
    if (key == Qt::Key_Backspace) {
        QString d = Display->text();
        d.chop(1);
        Display->setText(d);
    } else if (key == Qt::Key_Escape) {
        reject();
    }
}

// The base class is not called, so QDialog's own handling of Enter and Escape does not run; Enter
// calculates instead of closing the dialog.
void TCalculator::keyPressEvent(QKeyEvent *e)
{
    AppHooks::Guarded([&] {
        const int k = e->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Escape)
            FormKeyDown(k);
        else if (k == Qt::Key_Return || k == Qt::Key_Enter)
            FormKeyPress(QChar(13));
        else if (!e->text().isEmpty())
            FormKeyPress(e->text().at(0));
    });
    e->accept();
}

bool TCalculator::eventFilter(QObject *o, QEvent *e)
{
    if (o == Display) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // Drag enter and move events both derive from QDropEvent, so this cast holds for
            // either.
            auto *de = static_cast<QDropEvent *>(e);
            if (qobject_cast<QListWidget *>(de->source())) {
                de->acceptProposedAction();
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto *de = static_cast<QDropEvent *>(e);
            if (auto *list = qobject_cast<QListWidget *>(de->source()); list && list->currentItem()) {
                AppHooks::Guarded([&] { DisplayDragDrop(list->currentItem()->text()); });
                de->acceptProposedAction();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// The dialog has no window frame, so it draws a raised edge itself: light at the top and left,
// dark at the bottom and right.
void TCalculator::paintEvent(QPaintEvent *e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Moves the dialog after the base class has run, since QDialog may place it by its own rules when
// shown. UseCalculator must have set ShowLeft and ShowTop before.
void TCalculator::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    move(ShowLeft, ShowTop);
}

void TCalculator::UseCalculator(QWidget *sender, const QString &text, QString &result)
{
    Display->setText(text);
    QPoint pos;
    QRect screen(0, 0, 1024, 768);
    if (sender) {
        pos = QPoint(sender->x() + sender->width() - 19, sender->y() - 1);
        // x() and y() are relative to the parent, so they need mapping; without a parent they are
        // screen coordinates already.
        if (QWidget *parent = sender->parentWidget())
            pos = parent->mapToGlobal(pos);
        if (QScreen *s = sender->screen())
            screen = s->geometry();
    } else if (QScreen *s = QGuiApplication::primaryScreen()) {
        screen = s->geometry();
    }
    // Keeps the dialog on the screen: at 1024 by 768, its 198 by 175 pixels allow at most 826 and
    // 593. On a screen too small for it, the outer max keeps the left and top edges visible.
    ShowLeft = std::max(screen.left(), std::min(pos.x(), screen.right() + 1 - width()));
    ShowTop = std::max(screen.top(), std::min(pos.y(), screen.bottom() + 1 - height()));
    // Memory is not reset, so it lasts as long as the calculator object does. With NewEntry set, a
    // first digit replaces the text passed in, while a first operator takes that text as its
    // operand.
    PendingOperator = QLatin1Char(' ');
    Accumulator = 0;
    NewEntry = true;
    exec();
    result = SysUtils::Trim(Display->text());
}
