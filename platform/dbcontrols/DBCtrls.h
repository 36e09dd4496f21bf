#pragma once
// The link through which a control shows and edits one field of a dataset reached by a data source.

#include "platform/db/DB.h"

#include <QString>

#include <Qt>

#include <exception>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;

class TFieldDataLink : public TDataLink {
public:
    TFieldDataLink() = default;

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &name);
    // The bound field: found by name in the open dataset; nullptr while unbound or closed.
    TField *Field() const { return DataSource() ? FField : nullptr; }
    bool CanModify() const;
    // Puts the dataset into edit mode when it can; true when it is editing.
    bool Edit();
    // The control changed the text: the record will be written on UpdateRecord.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Throws away the control's changes by showing the field again.
    void Reset();

    QObject *Control = nullptr;
    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void EditingChanged() override;
    void UpdateData() override;

private:
    void UpdateField();

    QString FFieldName;
    TField *FField = nullptr;
    bool FModified = false;
};

namespace DBCtrls {

// Puts the text a person typed into a field: text the field may not hold (InputRanges) is refused with its note,
// before anything is written; empty text clears the field.
void SetTypedText(TField &Field, const QString &Text);

// The character a key press hands to a control's KeyPress: Backspace, Enter and Escape as their control
// characters, otherwise the first character typed; null for keys that type nothing.
QChar KeyPressChar(const QKeyEvent &e);

// The key handling every edit control shares: KeyDown may take the key (sets it 0); then KeyPress may take the
// character (sets it null) or replace it, and the replacement is typed. True when the event is used up; false
// leaves it to the control's own editing. What the handlers raise goes to OnError (when set), never to Qt.
bool DispatchEditKey(QLineEdit &edit, QKeyEvent &e, const std::function<void(int &, Qt::KeyboardModifiers)> &KeyDown,
                     const std::function<void(QChar &)> &KeyPress,
                     const std::function<void(std::exception_ptr)> &OnError = {});

// What a note calls a box: the caption of the label that names it as its buddy, else of the label its form row
// puts beside it (or beside the row's part that holds it), without its accelerator and colon; empty when none.
QString BoxCaption(const QWidget *Box);

} // namespace DBCtrls
