#include "vek/base/widgets/NumberBoxes.h"

#include "lib/ovcont/RightEdit.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace NumberBoxes {

namespace {

// What a ruled line edit may hold, kept on the box as a child.
class TBoxRule : public QObject {
public:
    TBoxRule(QLineEdit *Box, std::function<std::optional<TInputRange>()> Range, const QString &Column)
        : QObject(Box), Range(std::move(Range)), Column(Column)
    {
        setObjectName(QStringLiteral("vekNumberRule"));
    }
    std::function<std::optional<TInputRange>()> Range;
    QString Column;
};

const TBoxRule *RuleOf(const QObject *Box)
{
    for (QObject *child : Box->children())
        if (child->objectName() == QLatin1String("vekNumberRule"))
            if (auto *rule = dynamic_cast<TBoxRule *>(child))
                return rule;
    return nullptr;
}

// A spin box that takes numbers (not a date box).
const QAbstractSpinBox *NumberSpin(const QObject *Box)
{
    auto *spin = qobject_cast<const QAbstractSpinBox *>(Box);
    return spin && !qobject_cast<const QDateTimeEdit *>(spin) ? spin : nullptr;
}

QString CleanText(const QAbstractSpinBox *Spin)
{
    if (auto *s = qobject_cast<const QSpinBox *>(Spin))
        return s->cleanText();
    if (auto *d = qobject_cast<const QDoubleSpinBox *>(Spin))
        return d->cleanText();
    return Spin->text();
}

std::optional<TInputRange> ValidatorRange(const QValidator *Validator)
{
    if (auto *v = qobject_cast<const QIntValidator *>(Validator))
        return TInputRange{double(v->bottom()), double(v->top()), true};
    if (auto *v = qobject_cast<const QDoubleValidator *>(Validator))
        return TInputRange{v->bottom(), v->top(), v->decimals() == 0};
    return std::nullopt;
}

// The program's number edit, where the box is one that holds a number.
const TRightEdit *NumberEdit(const QObject *Box)
{
    auto *right = qobject_cast<const TRightEdit *>(Box);
    return right && (right->edtType() == edtInteger || right->edtType() == edtFloat) ? right : nullptr;
}

// Whether the rule holds the box, and with what range.
bool Ruled(const QObject *Box, std::optional<TInputRange> &Range)
{
    if (const QAbstractSpinBox *spin = NumberSpin(Box)) {
        if (auto *s = qobject_cast<const QSpinBox *>(spin))
            Range = TInputRange{double(s->minimum()), double(s->maximum()), true};
        else if (auto *d = qobject_cast<const QDoubleSpinBox *>(spin))
            Range = TInputRange{d->minimum(), d->maximum(), d->decimals() == 0};
        else
            return false;
        return true;
    }
    auto *line = qobject_cast<const QLineEdit *>(Box);
    if (!line || NumberSpin(line->parent()))
        return false;
    if (const TRightEdit *right = NumberEdit(line)) {
        const bool whole = right->edtType() == edtInteger || right->EdtPrecision() == 0;
        if (right->EdtMin() != 0 || right->EdtMax() != 0) {
            Range = TInputRange{right->EdtMin(), right->EdtMax(), whole};
        } else {
            // No bounds of its own: the most the edit shows in full, fifteen digits with its decimals (beyond,
            // it shows the number in another form and keeps it only roughly).
            const int decimals = whole ? 0 : std::clamp(right->EdtPrecision(), 0, 15);
            const double most = std::pow(10.0, 15 - decimals) - std::pow(10.0, -decimals);
            Range = TInputRange{right->EdtAllowNegative() ? -most : 0, most, whole};
        }
        if (!right->EdtAllowNegative())
            Range->Min = std::max(Range->Min, 0.0);
        return true;
    }
    if (const TBoxRule *rule = RuleOf(line)) {
        // A box bound to a field that holds no number is no number box.
        Range = rule->Range();
        return Range.has_value();
    }
    Range = ValidatorRange(line->validator());
    return Range.has_value();
}

QString BoxText(const QWidget *Box)
{
    if (const QAbstractSpinBox *spin = NumberSpin(Box))
        return CleanText(spin);
    auto *line = qobject_cast<const QLineEdit *>(Box);
    if (const TRightEdit *right = NumberEdit(line); right && right->EdtShowAsMoney()) {
        // A money edit shows its number with the money sign and the thousands separators.
        QString text = line->text();
        const TFormatSettings &fs = SysUtils::FormatSettings();
        if (!fs.CurrencyString.isEmpty())
            text.remove(fs.CurrencyString);
        if (!fs.ThousandSeparator.isNull())
            text.remove(fs.ThousandSeparator);
        return text.trimmed();
    }
    return line ? Number(line) : QString();
}

// Shows the note and gives the box back its text to put right; a box already being refused is left alone (the
// note itself takes the focus from it).
void Refuse(QWidget *Box, const QString &Note)
{
    if (Box->property("vekRefusing").toBool())
        return;
    Box->setProperty("vekRefusing", true);
    const QPointer<QWidget> box(Box);
    VekMessage::ShowMessageBox(Box->window()->windowTitle(), QStringLiteral("Please Note"), Note, VekMessage::mkNote,
                               VekMessage::taCenter);
    if (!box)
        return;
    const auto back = [box] {
        if (!box || !box->isVisible() || !box->isEnabled())
            return;
        box->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(box.data()))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(box.data()))
            spin->selectAll();
    };
    back();
    // Refused as the focus was going to another control (a click): once that move has ended, the focus comes back.
    QTimer::singleShot(0, box, back);
    box->setProperty("vekRefusing", false);
}

// The line a spin box is typed in.
QLineEdit *SpinLine(QAbstractSpinBox *Spin)
{
    return Spin->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

// A character typed that the box's validator would drop is put in all the same: what a person types stays to be
// seen, and refused as a whole when the box is left.
bool KeepCharacter(QWidget *Box, QKeyEvent *Event)
{
    const QString typed = Event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // The number edit would drop what it does not expect: the character goes in as typed.
    if (NumberEdit(Box)) {
        auto *edit = static_cast<QLineEdit *>(Box);
        if (edit->isReadOnly())
            return false;
        edit->insert(typed);
        return true;
    }
    auto *spin = qobject_cast<QAbstractSpinBox *>(Box);
    QLineEdit *line = spin ? SpinLine(spin) : qobject_cast<QLineEdit *>(Box);
    if (!line || line->isReadOnly() || (!spin && !line->validator()))
        return false;
    QString text = line->text();
    int at = line->cursorPosition();
    if (line->hasSelectedText()) {
        at = line->selectionStart();
        text.remove(at, line->selectedText().size());
    }
    text.insert(at, typed);
    if (text.size() > line->maxLength())
        return false;
    int pos = at + int(typed.size());
    QString check = text;
    const QValidator::State state = spin ? spin->validate(check, pos) : line->validator()->validate(check, pos);
    if (state != QValidator::Invalid)
        return false;
    line->setText(text);
    line->setCursorPosition(at + int(typed.size()));
    return true;
}

class TNumberTyping : public QObject {
public:
    using QObject::QObject;

    void HoldClick()
    {
        FSwallowPress = true;
        QTimer::singleShot(0, this, [this] { FSwallowPress = false; });
    }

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
    bool FSwallowPress = false;
    bool FSwallowRelease = false;

    bool Filter(QObject *Watched, QEvent *Event)
    {
        const QEvent::Type type = Event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (!std::exchange(FSwallowPress, false))
                return false;
            FSwallowRelease = true;
            return true;
        }
        if (type == QEvent::MouseButtonRelease)
            return std::exchange(FSwallowRelease, false);
        if (type != QEvent::KeyPress && type != QEvent::FocusOut)
            return false;
        auto *box = qobject_cast<QWidget *>(Watched);
        std::optional<TInputRange> range;
        if (!box || !Ruled(box, range) || !box->isEnabled())
            return false;
        auto *spin = qobject_cast<QAbstractSpinBox *>(box);
        auto *line = qobject_cast<QLineEdit *>(box);
        if ((spin && spin->isReadOnly()) || (line && line->isReadOnly()))
            return false;
        if (type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            const bool leaving = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                 key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (leaving)
                return Leave(box, false);
            return KeepCharacter(box, key);
        }
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(Event)->reason();
        // The focus going to another window (a menu, another program, the note itself) is no leaving of the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        return Leave(box, reason == Qt::MouseFocusReason);
    }

    // The box is left: true when it refused what it holds (the event that left it is kept from it).
    bool Leave(QWidget *Box, bool ByClick)
    {
        const QString note = Refusal(Box);
        auto *spin = qobject_cast<QAbstractSpinBox *>(Box);
        if (note.isEmpty()) {
            // A number the spin box's own reading does not take ("1e3") is its value all the same.
            double value = 0;
            QString text = spin ? CleanText(spin) : QString();
            int pos = 0;
            if (spin && !text.isEmpty() && spin->validate(text, pos) != QValidator::Acceptable &&
                InputRanges::ReadNumber(CleanText(spin), value)) {
                if (auto *d = qobject_cast<QDoubleSpinBox *>(spin))
                    d->setValue(value);
                else if (auto *s = qobject_cast<QSpinBox *>(spin))
                    s->setValue(int(std::lround(value)));
            }
            return false;
        }
        Refuse(Box, note);
        if (ByClick)
            HoldClick();
        return true;
    }
};

QPointer<TNumberTyping> &Installed()
{
    static QPointer<TNumberTyping> installed;
    return installed;
}

// Money boxes swap their money for the plain number as they take the focus, and back as they lose it.
class TMoneyWatcher : public QObject {
public:
    explicit TMoneyWatcher(QLineEdit *Box) : QObject(Box) { Box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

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

bool TMoneyWatcher::eventFilter(QObject *Watched, QEvent *Event)
{
    auto *box = static_cast<QLineEdit *>(Watched);
    // A refused box still shows what was typed, not money.
    if (Event->type() == QEvent::FocusIn && box->text() == MoneyText(box->property(MoneyNumber).toString()))
        box->setText(box->property(MoneyNumber).toString());
    else if (Event->type() == QEvent::FocusOut && !box->property("vekRefusing").toBool()) {
        box->setProperty(MoneyNumber, box->text());
        box->setText(MoneyText(box->text()));
    }
    return false;
}

} // namespace

void Install()
{
    if (!qApp || Installed())
        return;
    Installed() = new TNumberTyping(qApp);
    qApp->installEventFilter(Installed());
}

void HoldLeavingClick()
{
    Install();
    if (Installed())
        Installed()->HoldClick();
}

QString ColumnName(const QWidget *Box)
{
    if (const TBoxRule *rule = RuleOf(Box); rule && !rule->Column.isEmpty())
        return rule->Column;
    // A grid cell's editor: the column's title.
    if (auto *view = Box->parentWidget() ? qobject_cast<QAbstractItemView *>(Box->parentWidget()->parentWidget())
                                         : nullptr) {
        const QModelIndex index = view->currentIndex();
        if (index.isValid() && view->model())
            return view->model()->headerData(index.column(), Qt::Horizontal).toString().replace(u'\n', u' ');
    }
    if (const QString caption = DBCtrls::BoxCaption(Box); !caption.isEmpty())
        return caption;
    if (!Box->accessibleName().isEmpty())
        return Box->accessibleName();
    return Box->window()->windowTitle();
}

bool IsNumberBox(const QWidget *Box)
{
    std::optional<TInputRange> range;
    return Box && Ruled(Box, range);
}

QString Refusal(const QWidget *Box)
{
    std::optional<TInputRange> range;
    if (!Box || !Ruled(Box, range))
        return QString();
    return InputRanges::Refusal(BoxText(Box), range, ColumnName(Box));
}

bool HoldsNumber(const QLineEdit *Box)
{
    return Refusal(Box).isEmpty();
}

void Rule(QLineEdit *Box, const std::optional<TInputRange> &Range, const QString &Column)
{
    Install();
    const auto range = Range ? *Range
                             : TInputRange{-std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::infinity(), false};
    new TBoxRule(Box, [range] { return std::optional<TInputRange>(range); }, Column);
}

namespace {

// The view's editors are given the rule as they are made.
class TRuledDelegate : public QStyledItemDelegate {
public:
    TRuledDelegate(QAbstractItemView *View, const std::optional<TInputRange> &Range, const QString &Column)
        : QStyledItemDelegate(View), FRange(Range), FColumn(Column)
    {
    }
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            Rule(line, FRange, FColumn);
        return editor;
    }

private:
    std::optional<TInputRange> FRange;
    QString FColumn;
};

} // namespace

void RuleCells(QAbstractItemView *View, const std::optional<TInputRange> &Range, const QString &Column)
{
    Install();
    View->setItemDelegate(new TRuledDelegate(View, Range, Column));
}

void RefuseText(QLineEdit *Box)
{
    Rule(Box, std::nullopt);
}

void ForColumn(QLineEdit *Box, const QString &Table, const QString &Column, const QString &Caption)
{
    Rule(Box, InputRanges::ForColumn(Table, Column), Caption);
}

void ForField(QLineEdit *Box, std::function<const TField *()> Field)
{
    Install();
    new TBoxRule(
        Box,
        [Field = std::move(Field)] {
            const TField *field = Field();
            return field ? InputRanges::ForField(*field) : std::nullopt;
        },
        QString());
}

bool CheckBoxes(const QList<QLineEdit *> &Boxes)
{
    for (QLineEdit *box : Boxes)
        if (box && box->isEnabled()) {
            const QString note = Refusal(box);
            if (note.isEmpty())
                continue;
            Refuse(box, note);
            return false;
        }
    return true;
}

void ShowMoney(QLineEdit *Box)
{
    Box->setProperty(MoneyNumber, Box->text());
    new TMoneyWatcher(Box);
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
