#include "vek/base/widgets/DateTyping.h"

#include "vek/base/VekMessage.h"
#include "vek/base/widgets/NumberBoxes.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QValidator>

namespace {

// The typing so far, on the box while it is typed over.
const char *const TypedProperty = "vekTypedDate";
// The box took the focus by a click: the click's release selects its text.
const char *const ClickedProperty = "vekDateClicked";

QLineEdit *LineOf(QDateEdit *Box)
{
    return Box->findChild<QLineEdit *>();
}

// Day, month and year in the order of the box's format; a year of two digits is one of the hundred from 1950.
QDate ReadDate(const QString &Text, const QString &Format)
{
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = parts.match(Text);
    if (!m.hasMatch())
        return {};
    const QString order = Format.trimmed().left(1).toLower();
    int day = m.captured(1).toInt(), month = m.captured(2).toInt();
    QString year = m.captured(3);
    if (order == QLatin1String("m"))
        std::swap(day, month);
    else if (order == QLatin1String("y")) {
        year = m.captured(1);
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    if (year.size() == 3)
        return {};
    int y = year.toInt();
    if (year.size() <= 2)
        y += y < 50 ? 2000 : 1900;
    return QDate(y, month, day);
}

// The box's own reading of its text would put a day of its choosing in place of a text that is no date yet (the
// 28th for 31/02): its check of the text (the line's validator, which rewrites what it is given) is passed by and
// the box is not told, so the text shown is the one typed.
void ShowText(QLineEdit *Line, const QString &Text)
{
    const QSignalBlocker quiet(Line);
    const QValidator *check = Line->validator();
    Line->setValidator(nullptr);
    Line->setText(Text);
    Line->setValidator(check);
}

void SetTyped(QLineEdit *Line, const QString &Text)
{
    ShowText(Line, Text);
    Line->setCursorPosition(int(Text.size()));
}

void ShowDate(QDateEdit *Box)
{
    if (QLineEdit *line = LineOf(Box))
        line->setText(Box->date().toString(Box->displayFormat()));
}

// A date that is no date (31/02/2026, an emptied box) is refused with a note naming the box; the box keeps what
// was typed, selected, and the focus, and its date is not changed.
void Refuse(QDateEdit *Box, const QString &Text)
{
    if (Box->property("vekRefusing").toBool())
        return;
    Box->setProperty("vekRefusing", true);
    const QPointer<QDateEdit> box(Box);
    const QString column = NumberBoxes::ColumnName(Box);
    const QString note =
        Text.trimmed().isEmpty()
            ? QStringLiteral("%1 needs a date.").arg(column)
            : QStringLiteral("'%1' is not a valid date for %2.").arg(Text.trimmed(), column);
    VekMessage::ShowMessageBox(Box->window()->windowTitle(), QStringLiteral("Please Note"), note, VekMessage::mkNote,
                               VekMessage::taCenter);
    if (!box)
        return;
    box->setProperty(TypedProperty, Text);
    box->setFocus();
    if (QLineEdit *line = LineOf(box)) {
        ShowText(line, Text);
        line->selectAll();
    }
    box->setProperty("vekRefusing", false);
}

// The typed text becomes the box's date, when it is one the box takes; false when it is refused.
bool Settle(QDateEdit *Box)
{
    const QVariant typed = Box->property(TypedProperty);
    if (!typed.isValid())
        return true;
    // Rubbed out where the box may show no date: it shows none.
    if (typed.toString().trimmed().isEmpty() && !Box->specialValueText().isEmpty()) {
        Box->setProperty(TypedProperty, QVariant());
        Box->setDate(Box->minimumDate());
        return true;
    }
    const QDate date = ReadDate(typed.toString(), Box->displayFormat());
    if (!date.isValid() || date < Box->minimumDate() || date > Box->maximumDate()) {
        Refuse(Box, typed.toString());
        return false;
    }
    Box->setProperty(TypedProperty, QVariant());
    Box->setDate(date);
    ShowDate(Box);
    return true;
}

bool Key(QDateEdit *Box, QKeyEvent *Event)
{
    QLineEdit *line = LineOf(Box);
    if (!line || Box->isReadOnly())
        return false;
    const QVariant typed = Box->property(TypedProperty);
    const QString text = Event->text();
    const bool plain = !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool dateChar =
        plain && text.size() == 1 && (text[0].isDigit() || text[0] == u'/' || text[0] == u'.' || text[0] == u'-');
    // A box that shows no date (its blank, where a date may be left out) is typed into whole as well.
    const bool blank = !Box->specialValueText().isEmpty() && Box->dateTime() == Box->minimumDateTime();
    const bool whole = (line->hasSelectedText() && line->selectedText() == line->text()) || (blank && !typed.isValid());
    if (dateChar && (typed.isValid() || whole)) {
        const QString now = (typed.isValid() && !whole ? typed.toString() : QString()) + text;
        Box->setProperty(TypedProperty, now);
        SetTyped(line, now);
        line->setCursorPosition(int(now.size()));
        return true;
    }
    if (!typed.isValid()) {
        // The whole date rubbed out is a box left empty, to be refused when it is left.
        if (whole && plain && (Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete)) {
            Box->setProperty(TypedProperty, QString());
            SetTyped(line, QString());
            return true;
        }
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
            return !Settle(Box);
        return false;
    }
    switch (Event->key()) {
    case Qt::Key_Backspace: {
        QString now = typed.toString();
        now.chop(1);
        Box->setProperty(TypedProperty, now);
        SetTyped(line, now);
        return true;
    }
    case Qt::Key_Escape:
        Box->setProperty(TypedProperty, QVariant());
        ShowDate(Box);
        return true;
    default:
        // Enter, Tab and the keys that step or move the date take the typed date first.
        return !Settle(Box);
    }
}

class TDateTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        try {
            return Filter(Watched, Event);
        } catch (...) {
            return false;
        }
    }

private:
    static bool Filter(QObject *Watched, QEvent *Event)
    {
        const QEvent::Type type = Event->type();
        if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut &&
            type != QEvent::MouseButtonRelease)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            // The click lands on the box's line edit.
            auto *box = Watched->parent() ? qobject_cast<QDateEdit *>(Watched->parent()) : nullptr;
            if (box && qobject_cast<QLineEdit *>(Watched) && box->property(ClickedProperty).toBool()) {
                box->setProperty(ClickedProperty, false);
                if (QLineEdit *line = LineOf(box); line && !line->hasSelectedText())
                    line->selectAll();
            }
            return false;
        }
        auto *box = qobject_cast<QDateEdit *>(Watched);
        if (!box)
            return false;
        switch (type) {
        case QEvent::FocusIn:
            box->setProperty(ClickedProperty, static_cast<QFocusEvent *>(Event)->reason() == Qt::MouseFocusReason);
            return false;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(Event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || Settle(box))
                return false;
            if (reason == Qt::MouseFocusReason)
                NumberBoxes::HoldLeavingClick();
            return true;
        }
        default:
            return Key(box, static_cast<QKeyEvent *>(Event));
        }
    }
};

} // namespace

namespace DateTyping {

void Install()
{
    static QPointer<TDateTyping> installed;
    if (!qApp || installed)
        return;
    installed = new TDateTyping(qApp);
    qApp->installEventFilter(installed);
}

} // namespace DateTyping
