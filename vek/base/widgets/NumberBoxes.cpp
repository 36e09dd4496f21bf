#include "vek/base/widgets/NumberBoxes.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace NumberBoxes {

namespace {

// Shows the note and gives the box back its text to put right; a box already being refused is left alone (the
// note itself takes the focus from it).
void Refuse(QLineEdit *Box)
{
    if (Box->property("vekRefusing").toBool())
        return;
    Box->setProperty("vekRefusing", true);
    const QPointer<QLineEdit> box(Box);
    VekMessage::ShowMessageBox(Box->window()->windowTitle(), QStringLiteral("Please Note"),
                               QStringLiteral("'%1' is not a valid floating point value").arg(Box->text().trimmed()),
                               VekMessage::mkNote, VekMessage::taCenter);
    if (!box)
        return;
    box->setFocus();
    box->selectAll();
    box->setProperty("vekRefusing", false);
    box->setProperty("vekRefused", box->text());
}

// Hands a box's events to a handler; true from the handler keeps the event from the box.
class TBoxWatcher : public QObject {
public:
    TBoxWatcher(QLineEdit *Box, std::function<bool(QLineEdit *, QEvent *)> Handler)
        : QObject(Box), FHandler(std::move(Handler))
    {
        Box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        return FHandler(static_cast<QLineEdit *>(Watched), Event);
    }

private:
    std::function<bool(QLineEdit *, QEvent *)> FHandler;
};

// Leaving the box, by the focus going elsewhere or by Enter, with text that is no number. Enter is kept from the
// window then, so that it presses no default button after the note.
bool RefuseOnLeaving(QLineEdit *Box, QEvent *Event)
{
    const bool enter = Event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Enter);
    // The focus going to another window (a menu, another program) is no leaving of the box.
    const bool left = Event->type() == QEvent::FocusOut &&
                      static_cast<QFocusEvent *>(Event)->reason() != Qt::ActiveWindowFocusReason &&
                      static_cast<QFocusEvent *>(Event)->reason() != Qt::PopupFocusReason;
    if ((enter || left) && Box->isEnabled() && !Box->isReadOnly() && !HoldsNumber(Box)) {
        Refuse(Box);
        return enter;
    }
    return false;
}

const char *const MoneyNumber = "vekMoneyNumber";

bool IsMoneyBox(const QLineEdit *Box)
{
    return Box->property(MoneyNumber).isValid();
}

QString MoneyText(const QString &Number)
{
    double value = 0;
    return SysUtils::TryStrToFloat(Number.trimmed(), value) ? SysUtils::Format(QStringLiteral("%m"), {value})
                                                            : Number;
}

// Swaps a money box's money for its number as the box takes the focus, and back as it loses it.
bool SwapMoney(QLineEdit *Box, QEvent *Event)
{
    if (Event->type() == QEvent::FocusIn)
        Box->setText(Box->property(MoneyNumber).toString());
    else if (Event->type() == QEvent::FocusOut) {
        Box->setProperty(MoneyNumber, Box->text());
        Box->setText(MoneyText(Box->text()));
    }
    return false;
}

} // namespace

bool HoldsNumber(const QLineEdit *Box)
{
    const QString text = Number(Box).trimmed();
    double value = 0;
    return text.isEmpty() || SysUtils::TryStrToFloat(text, value);
}

void RefuseText(QLineEdit *Box)
{
    new TBoxWatcher(Box, RefuseOnLeaving);
}

bool CheckBoxes(const QList<QLineEdit *> &Boxes)
{
    for (QLineEdit *box : Boxes)
        if (box && box->isEnabled() && !HoldsNumber(box)) {
            // The click that asks for the save took the focus from the box and had its note then.
            if (box->property("vekRefused").toString() == box->text())
                box->setProperty("vekRefused", QVariant());
            else
                Refuse(box);
            return false;
        }
    return true;
}

void ShowMoney(QLineEdit *Box)
{
    Box->setProperty(MoneyNumber, Box->text());
    new TBoxWatcher(Box, SwapMoney);
    if (!Box->hasFocus())
        Box->setText(MoneyText(Box->text()));
}

void SetNumber(QLineEdit *Box, const QString &Number)
{
    if (!IsMoneyBox(Box) || Box->hasFocus()) {
        Box->setText(Number);
        return;
    }
    Box->setProperty(MoneyNumber, Number);
    Box->setText(MoneyText(Number));
}

QString Number(const QLineEdit *Box)
{
    // Text put in by other means than SetNumber is its own number.
    const QString number = Box->property(MoneyNumber).toString();
    return IsMoneyBox(Box) && !Box->hasFocus() && Box->text() == MoneyText(number) ? number : Box->text();
}

} // namespace NumberBoxes
