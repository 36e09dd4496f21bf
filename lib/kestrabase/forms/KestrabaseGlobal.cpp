/*
 * Fills, empties and searches list controls, and passes form, menu and layout chores on to the
 * shared control helpers. A fill from SQL builds a short-lived query and hands it to the dataset
 * overload, which walks the rows. Emptying drops the attached item data first if asked, then the
 * contents, and may at last delete the control. The kind of control is found by casts at run time,
 * so support for a further kind needs its own branch in the fill, the emptying and the data
 * dropping. Layout failures are shown to the user, while failures in emptying are thrown on with
 * the routine's name in front.
 */
#include "lib/kestrabase/forms/KestrabaseGlobal.h"

#include "lib/kestrabase/forms/KestrabaseInputs.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/ControlTools.h"
#include "lib/ovglob/FormLayout.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QScreen>
#include <QListWidget>
#include <QTreeWidget>

namespace KestrabaseGlobal {

void FillObject(QObject *Target, const QString &SQL, const QString &DisplayField, const QString &ValueField,
                bool MappedValues)
{
    TovQuery query;
    query.SetName(QStringLiteral("qryFill"));
    MakeDatabaseNameResolvable();
    query.SetDatabaseName(gDatabaseName);
    query.SetSQL(SQL);
    // The query dies when this returns, so the overload puts only copied texts and integers into
    // the target, no pointers into the query.
    FillObject(Target, query, DisplayField, ValueField, MappedValues);
}

void FillObject(QObject *Target, TDataSet &DataSet, const QString &DisplayField, const QString &ValueField,
                bool MappedValues)
{
    auto *outline = dynamic_cast<TMultiOutline *>(Target);
    auto *list = qobject_cast<QListWidget *>(Target);
    auto *combo = qobject_cast<QComboBox *>(Target);
    // Checked before the dataset is touched, so a wrong target leaves it as it was.
    if (!outline && !list && !combo)
        throw Exception(QStringLiteral("Fill Object : Unknown Object Type"));
    // Closing first makes the open read the rows afresh. The dataset is not closed again here:
    // after a fill it stays open, past its last row.
    CloseTb(&DataSet);
    OpenTb(&DataSet);
    if (outline) {
        outline->BeginUpdate();
        outline->Clear();
    } else if (list) {
        list->clear();
    } else {
        combo->clear();
    }
    // A dataset that did not open leaves the target emptied.
    if (DataSet.Active()) {
        TField *display = DataSet.FieldByName(DisplayField);
        // The value field is optional. Without it a list item gets no data, a combo item an
        // invalid QVariant and an outline item a null pointer.
        TField *value = ValueField.isEmpty() ? nullptr : DataSet.FieldByName(ValueField);
        int extent = 0;
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            const QString text = display->AsString();
            const int id = value ? value->AsInteger() : 0;
            if (outline) {
                // The integer itself travels in the pointer slot, so it must be cast back and
                // never followed. A value of 0 looks the same as no value.
                outline->AddObject(0, text, reinterpret_cast<void *>(quintptr(id)));
            } else if (list) {
                auto *item = new QListWidgetItem(text, list);
                if (value)
                    item->setData(Qt::UserRole, id);
                // The scroll extent follows the widest text.
                const int width = list->fontMetrics().horizontalAdvance(text);
                if (width > extent + 10)
                    extent = width + 10;
            } else if (MappedValues && value) {
                // Only combo boxes heed MappedValues: a value of 7 is kept as the text "7" here,
                // but as the integer 7 in the branch below.
                combo->addItem(text, value->AsString());
            } else {
                combo->addItem(text, value ? QVariant(id) : QVariant());
            }
        }
        if (list)
            list->setProperty("HorizontalExtent", extent);
    }
    // Pairs with BeginUpdate above, also when the dataset did not open.
    if (outline)
        outline->EndUpdate();
}

bool Clearlist(TStringList *&List, bool FreeIt, bool FreeObjects)
{
    if (!List)
        return false;
    try {
        if (FreeObjects)
            ClearObjects(List);
        List->Clear();
    } catch (const std::exception &e) {
        // The library's exception carries its message as a QString; any other standard exception
        // has only the bytes of what().
        const auto *ours = dynamic_cast<const Exception *>(&e);
        throw Exception(QStringLiteral("ClearList()\n\n") + (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
    // Stands after the try block, so a list whose clearing failed is not deleted and the caller's
    // pointer stays valid.
    if (FreeIt) {
        delete List;
        List = nullptr;
    }
    return true;
}

// The reference lets the routine null the caller's variable, which must therefore itself be
// declared as a QObject pointer. A null pointer fails all the casts and gives false.
bool Clearlist(QObject *&Object, bool FreeIt, bool FreeObjects)
{
    auto *outline = dynamic_cast<TMultiOutline *>(Object);
    auto *list = qobject_cast<QListWidget *>(Object);
    auto *grid = qobject_cast<TStringGrid *>(Object);
    auto *combo = qobject_cast<QComboBox *>(Object);
    auto *tree = qobject_cast<QTreeWidget *>(Object);
    if (!outline && !list && !grid && !combo && !tree)
        return false;
    try {
        // Has to come before the clearing, while the items that carry the data still exist. For a
        // grid this also drops the header row's objects, though the header's texts stay.
        if (FreeObjects)
            ClearObjects(Object);
        if (outline)
            outline->Clear();
        else if (list)
            list->clear();
        else if (combo)
            combo->clear();
        else if (tree)
            tree->clear();
        else
            for (int r = 1; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    grid->SetCells(c, r, QString());
    } catch (const std::exception &e) {
        const auto *ours = dynamic_cast<const Exception *>(&e);
        throw Exception(QStringLiteral("ClearList()\n\n") + (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
    if (FreeIt) {
        delete Object;
        Object = nullptr;
    }
    return true;
}

// Items and texts stay; just the attached pointers become null, and nothing they pointed to is
// deleted here.
void ClearObjects(TStringList *List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i)
        List->SetObjects(i, nullptr);
}

void ClearObjects(QObject *Object)
{
    try {
        if (auto *outline = dynamic_cast<TMultiOutline *>(Object)) {
            // Outline items are numbered from 1 up to and including the count, unlike the other
            // controls, which start at 0.
            for (int i = 1; i <= outline->ItemCount(); ++i)
                outline->Items(i)->Data = nullptr;
        } else if (auto *list = qobject_cast<QListWidget *>(Object)) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setData(Qt::UserRole, QVariant());
        } else if (auto *combo = qobject_cast<QComboBox *>(Object)) {
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemData(i, QVariant());
        } else if (auto *grid = qobject_cast<TStringGrid *>(Object)) {
            for (int r = 0; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    grid->SetObjects(c, r, nullptr);
        } else if (auto *tree = qobject_cast<QTreeWidget *>(Object)) {
            // The iterator visits nested items too, not just the top level; the data is dropped
            // from column 0.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                (*it)->setData(0, Qt::UserRole, QVariant());
        }
    } catch (const std::exception &e) {
        // When Clearlist made the call, its own handler adds a second heading, so the message
        // reads "ClearList()", then "ClearObjects()", then the cause.
        const auto *ours = dynamic_cast<const Exception *>(&e);
        throw Exception(QStringLiteral("ClearObjects()\n\n") +
                        (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
}

// ---- Forms and controls

int FocusOn(QWidget *Control)
{
    return ControlTools::TrySetFocus(Control);
}

void PopMenu(QMenu *PopupMenu, QObject *Control)
{
    ControlTools::PopupMenuBelowControl(PopupMenu, Control);
}

namespace {

// Both layout routines measure against this size; with no primary screen it is 1024 by 768.
QSize ScreenSize()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->size() : QSize(1024, 768);
}

} // namespace

void SetFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset)
{
    // Nothing thrown here reaches the caller, so a failed layout does not break off the opening or
    // closing of a form.
    try {
        FormLayout::StoreFormLayout(Location, Domain, Form, Reset, ScreenSize());
    } catch (...) {
        ShowFailure(QStringLiteral("Error"), QStringLiteral("Set Form Layout..."),
                    MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

void GetFormLayout(int Location, const QString &Domain, QWidget *Form)
{
    try {
        FormLayout::RestoreFormLayout(Location, Domain, Form, ScreenSize());
    } catch (...) {
        ShowFailure(QStringLiteral("Error"), QStringLiteral("Get Form Layout..."),
                    MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

void ClearMenuItem(QAction *Item)
{
    ControlTools::FreeMenuItem(Item);
}

void CopyMenuItemToMenu(QAction *Source, QMenu *Popup)
{
    ControlTools::CopyMenuItemsToPopup(Source, Popup);
}

void CopyMenuItemToMenuItem(QAction *Source, QAction *Dest)
{
    ControlTools::CopyMenuItems(Source, Dest);
}

QString MinimizeFileName(const QString &FileName, const QFontMetrics &Metrics, int MaxWidth)
{
    return ControlTools::MinimizeFileName(FileName, Metrics, MaxWidth);
}

void SetFormTableActive(QWidget *Form, bool Active)
{
    for (TDataSet *DataSet : ControlTools::OwnedDataSets(Form)) {
        if (Active)
            OpenTb(DataSet);
        else if (dynamic_cast<TovTable *>(DataSet))
            CloseTb(DataSet);
        else
            DataSet->Close();
    }
}

void SetControlsEnabledStatus(QWidget *Container, bool Enabled)
{
    if (!Container)
        return;
    // Taking direct children only lets the recursion go level by level. For a group box holding
    // two edits, the edits are set and the box keeps its state; if the box is itself disabled, Qt
    // keeps the edits disabled whatever is set here.
    const QList<QWidget *> Children = Container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (Children.isEmpty()) {
        Container->setEnabled(Enabled);
        return;
    }
    for (QWidget *Child : Children) {
        if (!Child->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            SetControlsEnabledStatus(Child, Enabled);
        else
            Child->setEnabled(Enabled);
    }
}

void DoActiveFormUpdate(bool ProcessMessages)
{
    QWidget *Form = QApplication::activeWindow();
    // A window on its way out is no longer visible.
    if (!Form || QCoreApplication::closingDown() || !Form->isVisible())
        return;
    // Read before events run, because a handler may restore or replace the cursor.
    const QCursor *Override = QApplication::overrideCursor();
    const bool Busy = Override && Override->shape() == Qt::WaitCursor;
    Form->repaint();
    // A handler may close or delete the window, so Form is not used after this call.
    if (ProcessMessages)
        QCoreApplication::processEvents();
    if (Busy && (!QApplication::overrideCursor() || QApplication::overrideCursor()->shape() != Qt::WaitCursor))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Writes the same property that FillObject sets for a list, so a later fill replaces this width.
void SetListBoxHorzScollBars(QListWidget *List, int Width)
{
    if (List)
        List->setProperty("HorizontalExtent", Width);
}

int FindStrInObject(const TStringGrid &Grid, const QString &Text, bool Partial, int StartRow, int StartCol,
                    bool CaseSensitive, int *Col, int *Position)
{
    const Qt::CaseSensitivity Case = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int Row = qMax(0, StartRow); Row < Grid.RowCount(); ++Row) {
        // StartCol counts in the starting row alone: from row 2, column 3, the search goes on at
        // row 3, column 0. A negative StartRow begins at row 0, column 0.
        for (int C = Row == StartRow ? qMax(0, StartCol) : 0; C < Grid.ColCount(); ++C) {
            const QString Cell = Grid.Cells(C, Row);
            // A whole-cell match reports position 0. With Partial, an empty Text matches the first
            // cell looked at. Col and Position are left untouched when nothing is found.
            const qsizetype At = Partial ? Cell.indexOf(Text, 0, Case) : (Cell.compare(Text, Case) == 0 ? 0 : -1);
            if (At >= 0) {
                if (Col)
                    *Col = C;
                if (Position)
                    *Position = int(At);
                return Row;
            }
        }
    }
    return -1;
}

bool GetKestrabasePassword()
{
    QString typed;
    // The maintenance password has to fit this prompt: at most 10 characters, none of them in
    // RefusedChars. Cancel returns before any comparison.
    if (!KestrabaseInputs::AskUserProperLenPassword(QStringLiteral("Enter Password"), typed, 10,
                                                    QCoreApplication::applicationName(),
                                                    QStringLiteral("Password :"), true, false))
        return false;
    return PasswordMatches(typed);
}

} // namespace KestrabaseGlobal
