/*
 * Ties a control to one dataset field by name, and holds the rules edit controls share for typed
 * keys, typed text and captions. When the dataset opens, closes or changes layout, the link looks
 * its field up again and calls OnDataChange; in the other direction, UpdateData calls OnUpdateData
 * only if the control marked its text with Modified.
 */
#include "platform/dbcontrols/DBCtrls.h"

#include "platform/dbcontrols/TextRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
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
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

void TFieldDataLink::SetFieldName(const QString &name)
{
    if (name == FFieldName)
        return;
    FFieldName = name;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    TField *f = nullptr;
    if (Active() && !FFieldName.isEmpty())
        f = DataSet()->FindField(FFieldName);
    FField = f;
    // Cleared before OnDataChange, so showing the field again does not leave old text marked as
    // unsaved.
    FModified = false;
    // A bound box takes no more than its field holds.
    if (auto *edit = qobject_cast<QLineEdit *>(Control))
        TextRules::LimitToField(edit, f);
    if (OnDataChange)
        OnDataChange();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return Editing();
}

void TFieldDataLink::Reset()
{
    // A null field stands for the whole record and passes the test in RecordChanged even when no
    // field is bound.
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField *field)
{
    // A change to another field leaves the text typed here alone.
    if (!field || field == FField) {
        FModified = false;
        if (OnDataChange)
            OnDataChange();
    }
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::UpdateData()
{
    if (FModified) {
        if (FField && OnUpdateData)
            OnUpdateData();
        // Not reached when OnUpdateData throws, so the text stays marked and the next UpdateData
        // tries again.
        FModified = false;
    }
}

namespace DBCtrls {

QString BoxCaption(const QWidget *Box)
{
    const auto caption = [](const QLabel *Label) {
        QString text = Label->text();
        // Removes an ampersand unless another follows it: "&Name" gives "Name" and "R&&D" gives
        // "R&D".
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        text.remove(QRegularExpression(QStringLiteral("\\s*:\\s*$")));
        return text.trimmed();
    };
    for (const QLabel *label : Box->window()->findChildren<QLabel *>())
        if (label->buddy() == Box && !caption(label).isEmpty())
            return caption(label);
    // Climbs from the box towards the window, so a box nested in a container finds the label of
    // the form row that holds the container.
    for (const QWidget *w = Box; w && !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        if (auto *form = qobject_cast<QFormLayout *>(w->parentWidget()->layout()))
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(w)));
                label && !caption(label).isEmpty())
                return caption(label);
    return QString();
}

void SetTypedText(TField &Field, const QString &Text)
{
    const QString refusal = InputRanges::FieldRefusal(Field, Text);
    if (!refusal.isEmpty())
        throw EDatabaseError(refusal);
    Field.SetText(Text);
}

bool DispatchEditKey(QLineEdit &edit, QKeyEvent &e, const std::function<void(int &, Qt::KeyboardModifiers)> &KeyDown,
                     const std::function<void(QChar &)> &KeyPress,
                     const std::function<void(std::exception_ptr)> &OnError)
{
    // Selecting or copying the whole text is no typing: the edit does it whatever it lets through.
    if (e.matches(QKeySequence::SelectAll) || e.matches(QKeySequence::Copy))
        return false;
    try {
        int key = e.key();
        KeyDown(key, e.modifiers());
        if (key == 0) {
            e.accept();
            return true;
        }
        QChar ch = KeyPressChar(e);
        // Arrow keys and the like type nothing, so KeyPress is not asked and the edit handles
        // them.
        if (ch.isNull())
            return false;
        const QChar typed = ch;
        KeyPress(ch);
        if (ch.isNull()) {
            e.accept();
            return true;
        }
        if (ch != typed) {
            // insert replaces any selected text, as typing the character would.
            edit.insert(QString(ch));
            e.accept();
            return true;
        }
    } catch (...) {
        if (OnError)
            OnError(std::current_exception());
        // Accepted after an error too, so the key whose handler failed is not typed.
        e.accept();
        return true;
    }
    return false;
}

QChar KeyPressChar(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        return e.text().isEmpty() ? QChar() : e.text().at(0);
    }
}

} // namespace DBCtrls
