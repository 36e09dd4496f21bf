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

#include <algorithm>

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
// 28th for 31/02), so the typing is shown without telling the box.
void SetTyped(QLineEdit *Line, const QString &Text, int Caret = -1)
{
    const QSignalBlocker quiet(Line);
    // The box's validator would put the 28th in the text as it is set.
    const QPointer<const QValidator> validator(Line->validator());
    Line->setValidator(nullptr);
    Line->setText(Text);
    Line->setCursorPosition(Caret < 0 ? int(Text.size()) : Caret);
    Line->setValidator(validator);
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
        SetTyped(line, Text);
        const QSignalBlocker quiet(line);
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
    if (dateChar) {
        // Typed over the whole text, it starts afresh. Typed into the date shown (Home, or the caret moved to a
        // part), it goes into the part at the caret as the box's own parts take digits: the first digit replaces the
        // part, the next ones follow it until the part holds its width, and the caret moves on to the next part; a
        // separator moves on at once. The box's own part-by-part editing is kept out of it: it would make 31/02 the
        // 28th as the month is typed.
        QString now = whole ? QString() : typed.isValid() ? typed.toString() : line->text();
        int at = whole ? 0
                       : std::clamp(line->hasSelectedText() ? line->selectionStart() : line->cursorPosition(), 0,
                                    int(now.size()));
        const auto separator = [](QChar C) { return C == u'/' || C == u'.' || C == u'-'; };
        const auto partStart = [&](int At) {
            while (At > 0 && !separator(now[At - 1]))
                --At;
            return At;
        };
        const auto partEnd = [&](int At) {
            while (At < now.size() && !separator(now[At]))
                ++At;
            return At;
        };
        // The width of each part, from the box's format ("dd/MM/yyyy": 2, 2, 4).
        const auto width = [&](int Start) {
            int index = 0;
            for (int i = 0; i < Start; ++i)
                index += separator(now[i]) ? 1 : 0;
            const QStringList parts = Box->displayFormat().split(QRegularExpression(QStringLiteral("[/.-]")));
            return index < parts.size() ? std::max(2, int(parts[index].size())) : 4;
        };
        const QChar key = text[0];
        int end = partEnd(at);
        if (separator(key)) {
            if (end < now.size())
                at = end + 1;
            else
                now.insert(at++, key);
        } else {
            int start = partStart(at);
            if (at == end && end < now.size() && end - start >= width(start)) {
                // A full part: the digit starts the next one.
                start = at = end + 1;
                end = partEnd(at);
            }
            if (at == start) {
                now.replace(start, end - start, key);
                at = start + 1;
            } else if (end - start < width(start)) {
                now.insert(at++, key);
            } else if (at < end) {
                now[at++] = key;
            } else {
                now.insert(at++, key);
            }
            end = partEnd(at);
            if (at == end && end < now.size() && end - partStart(at) >= width(partStart(at)))
                at = end + 1;
        }
        Box->setProperty(TypedProperty, now);
        SetTyped(line, now, at);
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
        // The character before the caret goes.
        QString now = typed.toString();
        const int at = std::clamp(line->cursorPosition(), 0, int(now.size()));
        if (at > 0)
            now.remove(at - 1, 1);
        Box->setProperty(TypedProperty, now);
        SetTyped(line, now, std::max(at - 1, 0));
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The caret moves in what was typed, to put part of it right.
        if (!plain || (Event->modifiers() & Qt::ShiftModifier))
            return !Settle(Box);
        const QString now = typed.toString();
        const int at = line->cursorPosition();
        const int to = Event->key() == Qt::Key_Home  ? 0
                       : Event->key() == Qt::Key_End ? int(now.size())
                       : Event->key() == Qt::Key_Left ? std::max(at - 1, 0)
                                                      : std::min(at + 1, int(now.size()));
        SetTyped(line, now, to);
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
