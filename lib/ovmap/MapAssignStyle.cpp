#include "lib/ovmap/MapAssignStyle.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmapbase/MapPickStyle.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int PolygonType = 1;

// Column 0: the text 2 pixels in; column 1: the row's style sample.
class TStyleDelegate : public QStyledItemDelegate {
public:
    TStyleDelegate(TMapAssignStyleForm *Form) : QStyledItemDelegate(Form), FForm(Form) {}
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        Painter->save();
        if (Option.state & QStyle::State_Selected)
            Painter->fillRect(Option.rect, Option.palette.highlight());
        if (Index.column() == 0) {
            Painter->setClipRect(Option.rect);
            Painter->setPen(Option.state & QStyle::State_Selected ? Option.palette.highlightedText().color()
                                                                  : Option.palette.text().color());
            Painter->drawText(Option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                              Index.data().toString());
        } else {
            MapPickStyle::DrawStyle(*Painter, Option.rect.adjusted(1, 1, -1, -1), FForm->Style(Index.row()),
                                    PolygonType);
        }
        Painter->restore();
    }

private:
    TMapAssignStyleForm *FForm;
};

} // namespace

TMapAssignStyleForm::TMapAssignStyleForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapAssignStyleForm"));
    auto *body = new QVBoxLayout;
    TheGrid = new QTableWidget(0, 2, this);
    TheGrid->setObjectName(QStringLiteral("TheGrid"));
    TheGrid->horizontalHeader()->hide();
    TheGrid->verticalHeader()->hide();
    TheGrid->setColumnWidth(0, 225);
    TheGrid->setColumnWidth(1, 84);
    TheGrid->verticalHeader()->setDefaultSectionSize(18);
    TheGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TheGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    TheGrid->setItemDelegate(new TStyleDelegate(this));
    TheGrid->setMinimumSize(330, 260);
    TheGrid->viewport()->installEventFilter(this);
    body->addWidget(TheGrid);
    laHint = new QLabel(QStringLiteral("Click on a style to change it, or drag styles from one row to another..."), this);
    body->addWidget(laHint);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Assign Styles"), QStringLiteral("Assign Styles"), body, 0);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TMapAssignStyleForm::AddRow(const QString &Text, int Key, const TMapObjectStyle &Style)
{
    const int row = TheGrid->rowCount();
    TheGrid->insertRow(row);
    auto *text = new QTableWidgetItem(Text);
    text->setData(Qt::UserRole, Key);
    TheGrid->setItem(row, 0, text);
    TheGrid->setItem(row, 1, new QTableWidgetItem(QString()));
    FStyles.push_back(Style);
}

int TMapAssignStyleForm::RowCount() const
{
    return TheGrid->rowCount();
}

int TMapAssignStyleForm::Key(int Row) const
{
    return TheGrid->item(Row, 0)->data(Qt::UserRole).toInt();
}

void TMapAssignStyleForm::DropOn(int Source, int Target)
{
    if (Source < 0 || Target < 0 || Source >= RowCount() || Target >= RowCount())
        return;
    FStyles.at(size_t(Target)) = FStyles.at(size_t(Source));
    TheGrid->viewport()->update();
}

void TMapAssignStyleForm::EditRow(int Row)
{
    if (Row < 0 || Row >= RowCount())
        return;
    MapPickStyle::EditStyle(Style(Row), PolygonType, mcWGS84, {});
    TheGrid->viewport()->update();
}

bool TMapAssignStyleForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == TheGrid->viewport()) {
        if (Event->type() == QEvent::MouseButtonPress) {
            const QModelIndex index = TheGrid->indexAt(static_cast<QMouseEvent *>(Event)->position().toPoint());
            FDragRow = index.isValid() && index.column() == 0 ? index.row() : -1;
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            const QModelIndex index = TheGrid->indexAt(static_cast<QMouseEvent *>(Event)->position().toPoint());
            const int from = FDragRow;
            FDragRow = -1;
            if (index.isValid()) {
                AppHooks::Guarded([&] {
                    if (from >= 0)
                        DropOn(from, index.row());
                    else if (index.column() == 1)
                        EditRow(TheGrid->currentRow());
                });
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

namespace MapAssignStyle {

QString DisplayText(TDataSet *DataSet, const QString &DisplayKind)
{
    if (DisplayKind.toLower() == QStringLiteral("cropvar")) {
        TField *crop = DataSet->FindField(QStringLiteral("cropname"));
        TField *variety = DataSet->FindField(QStringLiteral("variety"));
        if (crop && variety)
            return crop->AsString() + QLatin1Char(' ') + variety->AsString();
    }
    return {};
}

bool ShowAssignStyleDlg(TDataSet *DataSet, const QString &KeyField, const QString &DisplayKind)
{
    if (DataSet->IsEmpty())
        throw Exception(QStringLiteral("No items to assign styles to!?"));
    TField *key = DataSet->FindField(KeyField);
    if (!key)
        throw Exception(QStringLiteral("Field ") + KeyField + QStringLiteral(" not found!?"));
    if (DisplayText(DataSet, DisplayKind).isEmpty())
        throw Exception(QStringLiteral("Field ") + DisplayKind + QStringLiteral(" not found!?"));
    TMapAssignStyleForm form;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        TMapObjectStyle style;
        InitStyle(style);
        LoadStyle(style, DataSet);
        form.AddRow(DisplayText(DataSet, DisplayKind), key->AsInteger(), style);
    }
    if (form.exec() != QDialog::Accepted)
        return false;
    for (int row = 0; row < form.RowCount(); ++row) {
        if (!DataSet->Locate(KeyField, form.Key(row)))
            continue;
        try {
            DataSet->Edit();
            SaveStyle(form.Style(row), DataSet);
            DataSet->Post();
        } catch (...) {
            const QString message = AppHooks::ExceptionMessage(std::current_exception());
            DataSet->Cancel();
            AppHooks::ShowMessage(QStringLiteral("Style save failed .. ") + message);
        }
    }
    return true;
}

} // namespace MapAssignStyle
