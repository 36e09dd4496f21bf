#include "lib/ovmap/MapAssignStyle.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmapbase/MapPickStyle.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int PolygonType = 1;

} // namespace

TMapAssignStyleForm::TMapAssignStyleForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapAssignStyleForm"));
    auto *body = new QVBoxLayout;
    TheGrid = new TStringGrid(this);
    TheGrid->setObjectName(QStringLiteral("TheGrid"));
    TheGrid->SetColCount(2);
    TheGrid->SetRowCount(0);
    TheGrid->SetFixedCols(0);
    TheGrid->SetFixedRows(0);
    TheGrid->SetDefaultRowHeight(18);
    TheGrid->SetColWidths(0, 225);
    TheGrid->SetColWidths(1, 84);
    TheGrid->SetDefaultDrawing(false);
    TheGrid->SetScrollBars(ssVertical);
    TheGrid->setMinimumSize(335, 260);
    // Column 0: the text clipped to the cell, 2 pixels in; column 1: the row's style as a polygon.
    TheGrid->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State) {
        P.fillRect(Rect, (State & gdSelected) && Col == 0 ? palette().highlight() : palette().base());
        if (Col == 0) {
            P.setPen((State & gdSelected) ? palette().highlightedText().color() : palette().text().color());
            P.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, TheGrid->Cells(0, Row));
        } else if (Row < RowCount()) {
            MapPickStyle::DrawStyle(P, Rect.adjusted(1, 1, -1, -1), Style(Row), PolygonType);
            P.setBrush(QBrush(palette().window().color(), Qt::SolidPattern));
            P.setPen(QPen(Qt::SolidLine));
        }
    };
    TheGrid->viewport()->installEventFilter(this);
    body->addWidget(TheGrid);
    laHint = new QLabel(QStringLiteral("Click on a style to change it, or drag styles from one row to another..."), this);
    body->addWidget(laHint);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Assign Styles"), QStringLiteral("Assign Styles"), body, 0);
    btnOK = buttons.OK;
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons.Cancel;
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TMapAssignStyleForm::AddRow(const QString &Text, int Key, const TMapObjectStyle &Style)
{
    const int row = int(FStyles.size());
    FStyles.push_back(Style);
    FKeys.push_back(Key);
    TheGrid->SetRowCount(row + 1);
    TheGrid->SetCells(0, row, Text);
}

int TMapAssignStyleForm::RowCount() const
{
    return int(FStyles.size());
}

int TMapAssignStyleForm::Key(int Row) const
{
    return FKeys.at(size_t(Row));
}

void TMapAssignStyleForm::DropOn(int Source, int Target)
{
    if (Source < 0 || Target < 0 || Source >= RowCount() || Target >= RowCount())
        return;
    FStyles.at(size_t(Target)) = FStyles.at(size_t(Source));
    TheGrid->InvalidateGrid();
}

void TMapAssignStyleForm::EditRow(int Row)
{
    if (Row < 0 || Row >= RowCount())
        return;
    MapPickStyle::EditStyle(Style(Row), PolygonType, mcWGS84, {});
    TheGrid->InvalidateGrid();
}

bool TMapAssignStyleForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // A press on a row's text starts a drag of its style; releasing it on a row drops the style there. A press and
    // release on a sample opens the editor on the current row's style.
    if (Watched == TheGrid->viewport() &&
        (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonRelease)) {
        const QPoint at = static_cast<QMouseEvent *>(Event)->position().toPoint();
        int col = -1, row = -1;
        const bool onCell = TheGrid->MouseToCell(at, col, row) && row >= 0 && row < RowCount();
        if (Event->type() == QEvent::MouseButtonPress) {
            FDragRow = onCell && col == 0 ? row : -1;
        } else {
            const int from = FDragRow;
            FDragRow = -1;
            if (onCell)
                AppHooks::Guarded([&] {
                    if (from >= 0)
                        DropOn(from, row);
                    else if (col == 1)
                        EditRow(TheGrid->Row());
                });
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
