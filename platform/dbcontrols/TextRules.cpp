#include "platform/dbcontrols/TextRules.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVariant>

#include <algorithm>

namespace TextRules {

namespace {

qsizetype CharCount(QStringView S)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < S.size(); ++i, ++n)
        if (S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate())
            ++i;
    return n;
}

// Kept on its box: the text before the latest edit, from which the typed or pasted part is told apart.
class TRule : public QObject {
public:
    explicit TRule(QLineEdit *Edit) : QObject(Edit), FEdit(Edit), FLast(Edit->text())
    {
        setObjectName(QStringLiteral("TextRule"));
        // textEdited comes before textChanged, and only for a person's edits; the text is read from the box
        // because a mended edit is followed by textChanged with the text as it was typed.
        connect(Edit, &QLineEdit::textChanged, this, [this] { FLast = FEdit->text(); });
        connect(Edit, &QLineEdit::textEdited, this, [this](const QString &Text) { Mend(Text); });
        // A program may set the text with the box's signals blocked: every edit of a person begins with one of
        // these events, before the box changes its text.
        Edit->installEventFilter(this);
    }

    int MaxChars = 0;
    QString Refused;
    bool RefuseNames = false;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::FocusIn:
            FLast = FEdit->text();
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Mend(const QString &Text)
    {
        // The edit replaced the middle of the last text: what lies between the kept head and tail is new.
        qsizetype head = 0;
        const qsizetype most = std::min(Text.size(), FLast.size());
        while (head < most && Text[head] == FLast[head])
            ++head;
        qsizetype tail = 0;
        while (tail < most - head && Text[Text.size() - 1 - tail] == FLast[FLast.size() - 1 - tail])
            ++tail;
        // Never split a pair of surrogates between the kept and the new part.
        if (head > 0 && Text[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && Text[Text.size() - tail].isLowSurrogate())
            --tail;
        const QString typed = Text.mid(head, Text.size() - head - tail);
        QString kept;
        bool refused = false;
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const QChar c = typed[i];
            // Half a pair is no character: what the box's own maxLength cut off leaves is dropped.
            const bool paired = c.isHighSurrogate()  ? i + 1 < typed.size() && typed[i + 1].isLowSurrogate()
                                : c.isLowSurrogate() ? i > 0 && typed[i - 1].isHighSurrogate()
                                                     : true;
            if (RefuseNames && Refuses(c, Refused))
                refused = true;
            else if (paired)
                kept += c;
        }
        if (MaxChars > 0) {
            const qsizetype room =
                MaxChars - CharCount(QStringView(Text).left(head)) - CharCount(QStringView(Text).right(tail));
            kept = SysUtils::LeftChars(kept, int(std::max<qsizetype>(room, 0)));
        }
        if (refused)
            SayRefused(FEdit, Refused);
        if (kept == typed)
            return;
        const QString mended = Text.left(head) + kept + Text.right(tail);
        FEdit->setText(mended);
        FEdit->setCursorPosition(int(head + kept.size()));
    }

    QLineEdit *FEdit;
    QString FLast;
};

TRule *RuleOf(QLineEdit *Edit)
{
    auto *rule = Edit->findChild<TRule *>(QStringLiteral("TextRule"), Qt::FindDirectChildrenOnly);
    return rule ? rule : new TRule(Edit);
}

class TLimitDelegate : public QStyledItemDelegate {
public:
    TLimitDelegate(int Chars, QObject *Parent) : QStyledItemDelegate(Parent), FChars(Chars) {}

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            LimitChars(line, FChars);
        return editor;
    }

private:
    int FChars;
};

} // namespace

bool Refuses(QChar C, const QString &Refused)
{
    return C.category() == QChar::Other_Control || Refused.contains(C);
}

QString RefusalNote(const QString &Refused)
{
    QStringList shown;
    for (const QChar c : Refused)
        shown << QString(c);
    return QStringLiteral("A name may not hold any of these characters: %1").arg(shown.join(QLatin1Char(' ')));
}

void SayRefused(QWidget *Box, const QString &Refused)
{
    static const char *const said = "TextRulesSaidRefused";
    if (!Box || Refused.isEmpty() || Box->property(said).toBool())
        return;
    Box->setProperty(said, true);
    QToolTip::showText(Box->mapToGlobal(QPoint(0, Box->height())), RefusalNote(Refused), Box);
}

void LimitChars(QLineEdit *Edit, int Chars)
{
    if (!Edit)
        return;
    RuleOf(Edit)->MaxChars = std::max(Chars, 0);
}

void LimitToField(QLineEdit *Edit, const TField *Field)
{
    if (!Edit)
        return;
    const TFieldType type = Field ? Field->DataType() : ftUnknown;
    const bool text = type == ftString || type == ftFixedChar || type == ftWideString;
    LimitChars(Edit, text ? Field->Size() : 0);
}

void RefuseNameChars(QLineEdit *Edit, const QString &Refused)
{
    if (!Edit)
        return;
    TRule *rule = RuleOf(Edit);
    rule->RefuseNames = true;
    rule->Refused = Refused;
}

void LimitColumn(QAbstractItemView *View, int Column, int Chars)
{
    if (View && Column >= 0)
        View->setItemDelegateForColumn(Column, new TLimitDelegate(Chars, View));
}

} // namespace TextRules
