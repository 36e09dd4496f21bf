/*
 * Walks over a form's children or a dataset's records and changes them in place, picking its
 * targets by runtime class, caption, field name or tag. The tree walks either take all descendants
 * at once or recurse through direct children where a parent has to be handled before its children.
 * The dataset routines share one test for a pending edit and one reporter, so a failed post or
 * cancel is shown to the user and not thrown. Filling down is the exception: it restores the
 * dataset's position and then rethrows.
 */
#include "vek/db/widgets/FormHelpers.h"

#include "platform/dbcontrols/DBGrid.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovOutlookBar.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovcont/DBStaticText.h"
#include "lib/ovcont/Wwcalc.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QWidget>

namespace Global {

namespace {

// The mark can split a word, so "Re&name" has to become "Rename" before it is compared.
QString CaptionWithoutAmpersands(const QString &Caption)
{
    QString Text = Caption;
    return Text.remove(QLatin1Char('&'));
}

// The field name a data-aware control shows, or empty for other controls. Controls of other kinds may carry it
// as the property "DataField".
QString ControlDataField(const QObject *Object)
{
    if (auto *Edit = qobject_cast<const TwwDBSpinEdit *>(Object))
        return Edit->DataField();
    if (auto *Static = qobject_cast<const TDBStaticText *>(Object))
        return Static->GetDataField();
    if (auto *Calc = qobject_cast<const TwwDBCalcCombo *>(Object))
        return Calc->DataField();
    return Object->property("DataField").toString();
}

// The three known classes count even while no field is assigned to them; another control counts as
// soon as it has the property, even an empty one.
bool IsDataAwareControl(const QObject *Object)
{
    return qobject_cast<const TwwDBSpinEdit *>(Object) || qobject_cast<const TDBStaticText *>(Object) ||
           qobject_cast<const TwwDBCalcCombo *>(Object) || Object->property("DataField").isValid();
}

QList<QWidget *> ChildWidgets(QWidget *Parent)
{
    return Parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

QColor BackgroundOf(QWidget *Widget)
{
    // These panels carry a colour of their own, so it is read from them and not from the palette.
    if (auto *Panel = qobject_cast<TovCustomPanel *>(Widget))
        return ovColors::ToQColor(Panel->Color());
    return Widget->palette().color(Widget->backgroundRole());
}

// Panels, radio groups, group boxes, date-range panels and styled panels.
bool IsColourPanel(QWidget *Widget)
{
    // The exact class comparison admits a plain QFrame only. A cast would also catch labels and
    // text edits, which derive from QFrame.
    return qobject_cast<TovCustomPanel *>(Widget) || qobject_cast<QGroupBox *>(Widget) ||
           qobject_cast<TDatePanel *>(Widget) || Widget->metaObject() == &QFrame::staticMetaObject;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Forms and controls

bool IsEditingCaption(const QString &Caption)
{
    static const QStringList Words = {QStringLiteral("Add"),    QStringLiteral("New"),  QStringLiteral("Delete"),
                                      QStringLiteral("Rename"), QStringLiteral("Edit"), QStringLiteral("Back Date"),
                                      QStringLiteral("Notes"),  QStringLiteral("Undo")};
    static const QStringList Arrows = {QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral("<"),
                                       QStringLiteral("<<")};
    const QString Text = CaptionWithoutAmpersands(Caption);
    // An arrow must be the whole caption, while a word may stand anywhere in it: "&Edit Job..."
    // counts as editing, but "Next >" does not.
    if (Arrows.contains(Text))
        return true;
    for (const QString &Word : Words)
        if (Text.contains(Word, Qt::CaseInsensitive))
            return true;
    return false;
}

void MakeFormReadOnly(QWidget *Form)
{
    if (!Form)
        return;
    // The search takes in all descendants, not just direct children, so controls on nested panels
    // are reached as well. The form itself is not among them.
    for (QObject *Component : Form->findChildren<QObject *>()) {
        // Grids stop adding and deleting rows from the keyboard.
        if (auto *Grid = qobject_cast<TDBGrid *>(Component))
            Grid->SetOptions(Grid->Options() & ~(dgAllowInsert | dgAllowDelete | dgAppendKeys));
        else if (auto *Holder = qobject_cast<TDataSetComponent *>(Component)) {
            // A holder without a dataset fails both casts and is skipped, as is a dataset that is
            // neither a table nor a query.
            if (auto *Table = dynamic_cast<TTable *>(Holder->DataSet()))
                Table->SetReadOnly(true);
            else if (auto *Query = dynamic_cast<TQuery *>(Holder->DataSet()))
                Query->SetRequestLive(false);
        } else if (auto *Button = qobject_cast<QAbstractButton *>(Component)) {
            if (IsEditingCaption(Button->text()))
                Button->setEnabled(false);
        } else if (auto *Item = qobject_cast<QAction *>(Component)) {
            if (!Item->isSeparator() && IsEditingCaption(Item->text()))
                Item->setEnabled(false);
        }
    }
}

void DisableChildControls(QWidget *Container, bool Disable)
{
    if (!Container)
        return;
    const QList<QWidget *> Children = ChildWidgets(Container);
    // A container without children is treated as a leaf itself, so the routine also works on a
    // single control.
    if (Children.isEmpty()) {
        if (!qobject_cast<QLabel *>(Container))
            Container->setEnabled(!Disable);
        return;
    }
    // Containers keep their own enabled state. Disabling a panel with a button and a label on it
    // greys the button only. Enabling has no visible effect below a container that is itself
    // disabled, because Qt keeps its children disabled.
    for (QWidget *Child : Children) {
        if (!ChildWidgets(Child).isEmpty())
            DisableChildControls(Child, Disable);
        else if (!qobject_cast<QLabel *>(Child))
            Child->setEnabled(!Disable);
    }
}

void ShowCACodeControls(QWidget *Form)
{
    // When the setting is absent the default false applies and the code controls are hidden.
    SetControlsVisibleByFieldName(Form, QStringLiteral("cacode"),
                                  ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false));
}

void SetControlsVisibleByFieldName(QWidget *Form, const QString &Text, bool Visible)
{
    if (!Form)
        return;
    for (QObject *Component : Form->findChildren<QObject *>()) {
        if (auto *Holder = qobject_cast<TDataSetComponent *>(Component)) {
            if (TDataSet *DataSet = Holder->DataSet())
                for (int I = 0; I < DataSet->FieldCount(); ++I)
                    if (DataSet->Field(I)->FieldName().contains(Text, Qt::CaseInsensitive))
                        DataSet->Field(I)->SetVisible(Visible);
        } else if (auto *Widget = qobject_cast<QWidget *>(Component)) {
            // A data-aware control is judged by its field alone, even if its object name contains
            // Text. The object name decides only for labels, which have no field to ask.
            if (IsDataAwareControl(Widget)) {
                if (ControlDataField(Widget).contains(Text, Qt::CaseInsensitive))
                    Widget->setVisible(Visible);
            } else if (qobject_cast<QLabel *>(Widget) && Widget->objectName().contains(Text, Qt::CaseInsensitive)) {
                Widget->setVisible(Visible);
            }
        }
    }
}

// Moves direct children only; what lies on them moves along. With FromTop 100, FromLeft 200,
// DeltaTop 24 and DeltaLeft -50, a child at (220, 120) goes to (170, 144), one at (40, 120) goes
// to (40, 144), and one whose top is 80 stays put.
void ShiftPanelControls(QWidget *Container, int FromTop, int FromLeft, int DeltaTop, int DeltaLeft)
{
    if (!Container)
        return;
    for (QWidget *Child : ChildWidgets(Container)) {
        if (Child->y() < FromTop)
            continue;
        const int Left = Child->x() >= FromLeft ? Child->x() + DeltaLeft : Child->x();
        Child->move(Left, Child->y() + DeltaTop);
    }
}

void SetParentColorRecursive(QWidget *Control)
{
    if (!Control)
        return;
    QWidget *Parent = Control->parentWidget();
    // A control with any other tag keeps its colour, but its children are still visited below and
    // may take that colour from it.
    if (Parent && IsColourPanel(Control) && GlobalTools::Tag(Control) == 0) {
        const QColor Colour = BackgroundOf(Parent);
        if (auto *Panel = qobject_cast<TovCustomPanel *>(Control)) {
            Panel->SetColor(ovColors::FromQColor(Colour));
        } else {
            QPalette Palette = Control->palette();
            Palette.setColor(QPalette::Window, Colour);
            Control->setPalette(Palette);
            // A child widget does not paint its palette background by itself unless auto-fill is
            // on.
            Control->setAutoFillBackground(true);
        }
        // The tag marks the control as done, so a later run leaves its colour alone even if the
        // parent's has changed since.
        GlobalTools::SetTag(Control, 2);
    }
    // The children come last because each reads its parent's colour, which has to be final by
    // then.
    for (QWidget *Child : ChildWidgets(Control))
        SetParentColorRecursive(Child);
}

int GetTagForControl(QObject *Component)
{
    // A null component raises just like one of an unknown class.
    if (Component && (Component->isWidgetType() || qobject_cast<QAction *>(Component)))
        return GlobalTools::Tag(Component);
    throw Exception(QStringLiteral("Global.GetTagForControl()\n\nUnknown Control type!?"));
}

// Lowers each of the three colour bytes by 21 and stops at 0, so that no byte borrows from its
// neighbour. The top byte is dropped. For example 0xFF1480 gives 0xEA006B: 255 becomes 234, 20
// becomes 0 and 128 becomes 107.
TColor DarkenColor(TColor Color)
{
    const quint32 Value = quint32(Color) & 0xFFFFFFu;
    quint32 Result = 0;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const quint32 Part = (Value >> Shift) & 0xFFu;
        Result |= (Part > 20 ? Part - 21 : 0u) << Shift;
    }
    return TColor(Result);
}

void FillDateRangeSelections(TDatePanel *Panel)
{
    if (!Panel)
        return;
    // The position in this list decides the code: the first text gets drThisMonthToDate and each
    // further one the next number. Inserting or reordering texts therefore changes what a
    // selection means, unless the codes are changed to match.
    static const char *const Texts[] = {"This Month-to-date",  "This Quarter-to-date",
                                        "This Year-to-date",   "This Financial Year-to-date",
                                        "Last Month",          "Last Week",
                                        "Last Year",           "Last Quarter",
                                        "Last 12 months",      "Last 4 weeks",
                                        "Last Financial Year", "Custom"};
    TStringList Items;
    int Code = DatePanel::drThisMonthToDate;
    // The code travels with its text as the item's object, so a selection can be identified
    // without comparing translated text.
    for (const char *Text : Texts)
        Items.AddObject(QObject::tr(Text), static_cast<void *>(DatePanel::IDObject(Code++)));
    Panel->SetDateSelectionItems(Items);
    Panel->ApplyDateSelectionItems();
}

bool DateOK(QWidget *DateEdit, QLabel *ErrorLabel)
{
    auto *Edit = qobject_cast<TwwDBSpinEdit *>(DateEdit);
    // A null DateEdit fails both casts and raises here too, before Edit is used.
    if (!qobject_cast<TovDBDateEdit *>(DateEdit) && !qobject_cast<TwwDBDateEdit *>(DateEdit))
        throw Exception(QStringLiteral("Global.DateOK() - component is not TovDBDateEdit class."));
    try {
        // The value goes through text and back, which leaves the date without a time of day. A
        // result of zero or less counts as no date and reaches the same failure path as an
        // exception.
        const TDateTime Date = SysUtils::StrToDate(SysUtils::DateToStr(Edit->Value()));
        if (Date > 0) {
            if (ErrorLabel)
                ErrorLabel->setVisible(false);
            return true;
        }
    } catch (const std::exception &) {
        // An unreadable date is shown like a missing one.
    }
    if (ErrorLabel)
        ErrorLabel->setVisible(true);
    return false;
}

void UpdateNotesButton(QAbstractButton *Button, TDataSet *DataSet, const TStringList *NotesList, QTextEdit *RichEdit)
{
    QWidget *Main = MainForm();
    TImageList *Images = Main ? Main->findChild<TImageList *>(QStringLiteral("ImageList_Notes")) : nullptr;
    // Both images must exist because either index may be needed below; otherwise the button keeps
    // its present icon.
    if (!Button || !Images || Images->Images.size() < 2)
        return;
    bool HasNotes = false;
    if (DataSet && DataSet->Active()) {
        for (const char *Name : {"Notes", "LinkedDocuments"})
            if (TField *Field = DataSet->FindField(QString::fromLatin1(Name)))
                HasNotes = HasNotes || !Field->AsString().isEmpty();
        TField *JobNo = DataSet->FindField(QStringLiteral("JobNo"));
        TField *ClientID = DataSet->FindField(QStringLiteral("ClientID"));
        // The query runs only if the record's own fields have not settled the answer, and not for
        // a record whose job or client number is still 0.
        if (!HasNotes && JobNo && ClientID && JobNo->AsInteger() != 0 && ClientID->AsInteger() != 0)
            HasNotes = dbUtil::GetSQLIntegerDef(
                           QStringLiteral("SELECT COUNT(*) FROM JobNotes WHERE (ClientID = %1) AND (JobNo = %2)")
                               .arg(ClientID->AsInteger())
                               .arg(JobNo->AsInteger()),
                           0) > 0;
    }
    // The list and the text editor count even without an active dataset, so notes not yet stored
    // in a record also show.
    if (NotesList && NotesList->Count() > 0)
        HasNotes = true;
    if (RichEdit && !RichEdit->document()->isEmpty())
        HasNotes = true;
    const int Index = HasNotes ? 1 : 0;
    Button->setIcon(QIcon(Images->Images.at(Index)));
    // An icon does not tell which image it was made from, so the index is kept beside it.
    Button->setProperty("NotesImageIndex", Index);
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

void SetMenuItemEnabledRecursive(QAction *Item, bool Enabled)
{
    if (!Item)
        return;
    // Sub-items all take the same state as the item, so enabling a menu also enables entries that
    // had been disabled one by one.
    if (QMenu *Menu = Item->menu())
        for (QAction *Sub : Menu->actions())
            SetMenuItemEnabledRecursive(Sub, Enabled);
    Item->setEnabled(Enabled);
}

// ---------------------------------------------------------------------------------------------------------------
// Datasets

namespace {

// Includes dsSetKey, so posting and cancelling also act on a search key being entered.
// IsEditOrInsert leaves that state out.
bool IsEditing(const TDataSet *DataSet)
{
    const TDataSetState State = DataSet->State();
    return State == dsEdit || State == dsInsert || State == dsSetKey;
}

// E must hold an exception, as it is thrown again here to find its type. Database errors are
// reported together with the dataset, others with the routine's name alone.
void ReportDataSetFailure(std::exception_ptr E, TDataSet *DataSet, const QString &RoutineFmt)
{
    const QString Routine = RoutineFmt.arg(DataSet->Name());
    try {
        std::rethrow_exception(E);
    } catch (const EDatabaseError &) {
        Errors::ShowErrorTrapDataSet(E, DataSet, Routine);
    } catch (...) {
        Errors::ShowErrorTrap(E, Routine);
    }
}

} // namespace

// True means that no edit is pending, whether or not one had to be posted. Failures are not
// thrown, so a caller that depends on the post must check the result.
bool PostIfEditing(TDataSet *DataSet)
{
    if (!DataSet)
        return false;
    if (!IsEditing(DataSet))
        return true;
    try {
        DataSet->Post();
        return true;
    } catch (...) {
        ReportDataSetFailure(std::current_exception(), DataSet, QStringLiteral("Global.PostIfEditing(%1)"));
        return false;
    }
}

// Unlike the routines around it, this one needs a dataset; nullptr is not checked for.
bool IsEditOrInsert(const TDataSet *DataSet)
{
    return DataSet->State() == dsEdit || DataSet->State() == dsInsert;
}

void CancelIfEditing(TDataSet *DataSet)
{
    if (!DataSet || !IsEditing(DataSet))
        return;
    try {
        DataSet->Cancel();
    } catch (...) {
        ReportDataSetFailure(std::current_exception(), DataSet, QStringLiteral("Global.CancelIfEditing(%1)"));
    }
}

void FillDownFieldValue(TDataSet *DataSet, const QString &FieldName)
{
    TField *Field = DataSet && DataSet->Active() ? DataSet->FindField(FieldName) : nullptr;
    if (!Field || Field->ReadOnly())
        return;
    // A pending edit is posted before the bookmark is taken and the loop starts to move the
    // cursor.
    PostIfEditing(DataSet);
    const TBookmark Mark = DataSet->GetBookmark();
    // Keeps bound controls from following the loop record by record. Every way out from here needs
    // the matching EnableControls and has to free the bookmark.
    DataSet->DisableControls();
    try {
        // Read before First, because the field shows the value of whichever record is current.
        const QString Value = Field->AsString();
        if (!Value.isEmpty() && Value != QLatin1String("0")) {
            const bool ValueIsTrue = Value == QLatin1String("True");
            DataSet->First();
            // Starts at the first record, so records above the current one are filled too. With 7
            // current, the column 0, 7, empty, 3 becomes 7, 7, 7, 3. The text "-1" counts as no
            // value, and "False" is replaced only when the value is "True".
            while (!DataSet->Eof()) {
                const QString Text = Field->AsString();
                if (Text.isEmpty() || Text == QLatin1String("0") || Text == QLatin1String("-1") ||
                    (ValueIsTrue && Text == QLatin1String("False"))) {
                    DataSet->Edit();
                    Field->SetAsString(Value);
                    DataSet->Post();
                }
                DataSet->Next();
            }
        }
    } catch (...) {
        // The edit is dropped before going back, since moving off a record that is being edited
        // would try to post it again.
        CancelIfEditing(DataSet);
        if (DataSet->BookmarkValid(Mark))
            DataSet->GotoBookmark(Mark);
        DataSet->FreeBookmark(Mark);
        DataSet->EnableControls();
        throw;
    }
    if (DataSet->BookmarkValid(Mark))
        DataSet->GotoBookmark(Mark);
    DataSet->FreeBookmark(Mark);
    DataSet->EnableControls();
}

QLabel *TPlacedControls::Label(QWidget *Parent, const QString &Text, int Left, int Top, int Width) const
{
    auto *label = new QLabel(Text, Parent);
    // The label sits 3 pixels lower than an edit given the same Top, which lines its text up with
    // the taller edit.
    label->setGeometry(Left, Top + 3, Width > 0 ? Width : LabelWidth, 18);
    return label;
}

QLineEdit *TPlacedControls::Edit(QWidget *Parent, const char *Name, int Left, int Top, int Width, int MaxLength) const
{
    auto *edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setGeometry(Left, Top, Width, 22);
    if (MaxLength > 0)
        edit->setMaxLength(MaxLength);
    return edit;
}

QWidget *TPlacedControls::Panel(QWidget *Parent, const char *Name, int Height) const
{
    auto *panel = new QWidget(Parent);
    panel->setObjectName(QLatin1String(Name));
    // The width is taken once from the parent as it is now, so the parent should have its size
    // already. The panel is not positioned here.
    panel->resize(Parent->width(), Height);
    return panel;
}

void ShowMaskedText(QLineEdit *Edit, const QString &Typed, const QString &Masked)
{
    // When called from a text-change handler, this also ends the repetition: the second call finds
    // both texts equal.
    if (Masked == Typed)
        return;
    // setText moves the cursor to the end, so its position is saved first. If the masked text is
    // shorter, Qt limits the restored position to its length.
    const int at = Edit->cursorPosition();
    Edit->setText(Masked);
    Edit->setCursorPosition(at);
}

} // namespace Global
