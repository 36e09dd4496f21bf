#include "vek/advices/forms/WoolSalesForms.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QLabel *Bold(const QString &Text, QWidget *Parent, const char *Name)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A form of captions and read-only values; the values in order.
QList<QLabel *> ValueRows(QFormLayout *Form, QWidget *Parent, const QStringList &Captions)
{
    QList<QLabel *> values;
    for (const QString &caption : Captions) {
        auto *value = new QLabel(Parent);
        value->setObjectName(QStringLiteral("val") + QString(caption).remove(QRegularExpression(QStringLiteral("\\W"))));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(120);
        Form->addRow(new QLabel(caption, Parent), value);
        values.append(value);
    }
    return values;
}

QString Figure(const char *Format, double Value)
{
    return QString::asprintf(Format, Value) + QLatin1Char(' ');
}

QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m "), {Value});
}

} // namespace

// ---- New sale

Tls_NewWoolSaleForm::Tls_NewWoolSaleForm(int Shearing, QWidget *Parent) : T_KeyDlgForm(Parent), ShearingID(Shearing)
{
    setObjectName(QStringLiteral("ls_NewWoolSaleForm"));
    setWindowTitle(QStringLiteral("New Wool Sale ..."));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 320, 120);
    auto *column = new QVBoxLayout(panel);
    column->addWidget(Bold(QStringLiteral("Sale Information..."), panel, "lblHeader"));
    auto *form = new QFormLayout;
    column->addLayout(form);
    eDate = new QDateEdit(panel);
    eDate->setObjectName(QStringLiteral("eDate"));
    eDate->setCalendarPopup(true);
    eDate->setDate(SysUtils::DateTimeToQDate(SysUtils::DateOf(dbUtil::GetCurrentDateTime())));
    eNumber = new QLineEdit(QStringLiteral("none"), panel);
    eNumber->setObjectName(QStringLiteral("eNumber"));
    eNumber->setMaxLength(10);
    lblInvalid = new QLabel(QStringLiteral("Invalid Date"), panel);
    lblInvalid->setObjectName(QStringLiteral("lblInvalid"));
    lblInvalid->setStyleSheet(QStringLiteral("color: red"));
    const auto row = [form, panel](const QString &Caption, QWidget *Field) {
        auto *label = new QLabel(Caption, panel);
        label->setBuddy(Field);
        form->addRow(label, Field);
    };
    row(QStringLiteral("New Wool Sale &Date"), eDate);
    row(QStringLiteral("Sale &Number"), eNumber);
    form->addRow(QString(), lblInvalid);
    setFixedSize(336, 170);
    FormResize();
    connect(eDate, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (OKClick())
            done(1);
    });
    DateChanged();
}

void Tls_NewWoolSaleForm::DateChanged()
{
    const bool ok = eDate->date().isValid();
    lblInvalid->setVisible(!ok);
    btOK()->setEnabled(ok);
}

bool Tls_NewWoolSaleForm::OKClick()
{
    if (!eDate->date().isValid())
        return false;
    try {
        const int id = WoolSales::AddSale(ShearingID, SysUtils::QDateToDateTime(eDate->date()), eNumber->text());
        if (id < 0) {
            VekMessage::ShowMessageBox(QStringLiteral("Add New Wool Sale..."), QStringLiteral("Please Note"),
                                       QStringLiteral("This Sale Date and Number has already been defined.\n\nPlease "
                                                      "select another combination."),
                                       VekMessage::mkNote, VekMessage::taCenter);
            eDate->setFocus();
            return false;
        }
        SaleID = id;
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Add New Wool Sale"));
        return false;
    }
}

// ---- Sales details

TWoolSalesDetails::TWoolSalesDetails(int Shearing, const QString &Title, QWidget *Parent)
    : T_KeyDlgForm(Parent), ShearingID(Shearing)
{
    setObjectName(QStringLiteral("WoolSalesDetails"));
    setWindowTitle(QStringLiteral("Wool Sale by Sale Details..."));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 420, 430);
    auto *column = new QVBoxLayout(panel);
    lblHeader = Bold(QStringLiteral("Wool Sales details for ") + Title, panel, "lblHeader");
    column->addWidget(lblHeader);
    auto *form = new QFormLayout;
    column->addLayout(form);
    Values = ValueRows(form, panel,
                       {QStringLiteral("Sale Date"), QStringLiteral("Sale Number"),
                        QStringLiteral("Total Greasy Kilograms"), QStringLiteral("Total Bales"),
                        QStringLiteral("Gross Income"), QStringLiteral("Total Kilograms Clean"),
                        QStringLiteral("Number Bales: Fleeces"), QStringLiteral("Number Bales: Pieces"),
                        QStringLiteral("Average Micron"), QStringLiteral("Average Yield %"),
                        QStringLiteral("Average Bale Weight"), QStringLiteral("Average Bales per Lot")});
    auto *note = new QLabel(
        QStringLiteral("Please note: Sales figures are automatically generated from your Wool Lot Tests figures."),
        panel);
    note->setWordWrap(true);
    column->addWidget(note);
    auto *nav = new QHBoxLayout;
    const auto button = [panel, nav](QPushButton *&B, const char *Name, const QString &Caption, const QString &Hint) {
        B = new QPushButton(Caption, panel);
        B->setObjectName(QLatin1String(Name));
        B->setToolTip(Hint);
        nav->addWidget(B);
    };
    button(btnFirst, "btnFirst", QStringLiteral("|<"), QStringLiteral("First Sale"));
    button(btnPrior, "btnPrior", QStringLiteral("<"), QStringLiteral("Previous Sale"));
    button(btnNext, "btnNext", QStringLiteral(">"), QStringLiteral("Next Sale"));
    button(btnLast, "btnLast", QStringLiteral(">|"), QStringLiteral("Last Sale"));
    button(btnDelete, "btnDelete", QStringLiteral("-"), QStringLiteral("Remove Sale"));
    lblViewOnly = new QLabel(QStringLiteral(" View Mode Only "), panel);
    lblViewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    nav->addWidget(lblViewOnly);
    nav->addStretch();
    column->addLayout(nav);
    const bool canEdit = LSEditRecs::LSLivestockWrite();
    lblViewOnly->setVisible(!canEdit);
    btnDelete->setVisible(canEdit);
    btCancel()->hide();
    btOK()->setText(QStringLiteral("&OK"));
    setFixedSize(436, 480);
    FormResize();
    connect(btnFirst, &QPushButton::clicked, this, [this] { Current = 0; ShowSale(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { Current = qMax(0, Current - 1); ShowSale(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Current = qMin(int(Sales.size()) - 1, Current + 1); ShowSale(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { Current = int(Sales.size()) - 1; ShowSale(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    Reload();
}

void TWoolSalesDetails::Reload()
{
    Sales = WoolSales::SalesOf(ShearingID);
    Current = qBound(-1, Current < 0 ? 0 : Current, int(Sales.size()) - 1);
    ShowSale();
}

void TWoolSalesDetails::ShowSale()
{
    const bool any = Current >= 0 && Current < Sales.size();
    for (QPushButton *b : {btnFirst, btnPrior})
        b->setEnabled(any && Current > 0);
    for (QPushButton *b : {btnNext, btnLast})
        b->setEnabled(any && Current < Sales.size() - 1);
    btnDelete->setEnabled(any);
    if (!any) {
        for (QLabel *v : Values)
            v->clear();
        return;
    }
    const WoolSales::TSale &s = Sales[Current];
    const QString decimals = QStringLiteral("########.##"), oneDecimal = QStringLiteral("########.#");
    const QString texts[] = {SysUtils::FormatDateTime(QStringLiteral("ddd d/m/yyyy"), s.TheDate),
                             s.SaleNumber,
                             SysUtils::FormatFloat(decimals, s.TotalGreasyKg),
                             SysUtils::FormatFloat(decimals, s.Bales),
                             Money(s.Gross),
                             SysUtils::FormatFloat(decimals, s.TotalCleanKg),
                             SysUtils::FormatFloat(decimals, s.Flcs),
                             SysUtils::FormatFloat(decimals, s.Pcs),
                             SysUtils::FormatFloat(decimals, s.AvgMicron),
                             SysUtils::FormatFloat(decimals, s.AvgYield),
                             SysUtils::FormatFloat(oneDecimal, s.AvWgt),
                             SysUtils::FormatFloat(oneDecimal, s.AvLot)};
    for (int i = 0; i < Values.size(); ++i)
        Values[i]->setText(texts[i]);
}

void TWoolSalesDetails::DeleteClick()
{
    if (Current < 0 || Current >= Sales.size())
        return;
    const WoolSales::TSale s = Sales[Current];
    if (VekMessage::AskYesNoCancel(
            QStringLiteral("Wool Sales details..."), QStringLiteral("Confirmation"),
            QStringLiteral("Are you sure you wish to remove this Wool Sale?\n\n") + s.SaleNumber +
                QStringLiteral(" on ") +
                SysUtils::FormatDateTime(QStringLiteral("ddd ") + SysUtils::FormatSettings().ShortDateFormat, s.TheDate),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        WoolSales::DeleteSale(s.SaleID);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Wool Sales details..."));
    }
    Reload();
}

// ---- Pick dialog

TWoolPick::TWoolPick(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("WoolPick"));
    setWindowTitle(QStringLiteral("Wool Summary items selection..."));
    auto *column = new QVBoxLayout(this);
    lblHeader = Bold(QString(), this, "lblHeader");
    column->addWidget(lblHeader);
    lblColumns = new QLabel(this);
    lblColumns->setObjectName(QStringLiteral("lblColumns"));
    column->addWidget(lblColumns);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setSelectionMode(QAbstractItemView::MultiSelection);
    column->addWidget(List, 1);
    lblLegend = new QLabel(QStringLiteral("F = Fleeces   P = Pieces   B = Bellies   O = Oddments   L = Lambs"), this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    column->addWidget(lblLegend);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton *&B, const char *Name, const QString &Caption) {
        B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        buttons->addWidget(B);
    };
    button(btnAll, "btnAll", QStringLiteral("Select &All"));
    button(btnClear, "btnClear", QStringLiteral("Cl&ear"));
    buttons->addStretch();
    button(btnOK, "btnOK", QStringLiteral("&OK"));
    button(btnCancel, "btnCancel", QStringLiteral("&Cancel"));
    column->addLayout(buttons);
    resize(480, 380);
    const auto selectAll = [this](bool Selected) {
        List->setUpdatesEnabled(false);
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(Selected);
        List->setUpdatesEnabled(true);
    };
    connect(btnAll, &QPushButton::clicked, this, [selectAll] { selectAll(true); });
    connect(btnClear, &QPushButton::clicked, this, [selectAll] { selectAll(false); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [] { Global::ResetBusyCursor(); });
}

void TWoolPick::LoadLots(int ShearingID, const QString &Title)
{
    lblHeader->setText(Title);
    lblColumns->setText(
        QStringLiteral("Lot Number                              Description          Brand     Buyers Type"));
    lblLegend->show();
    List->clear();
    const QFont font = List->font();
    const auto pad = [&font](const QString &Text, int Count) {
        return ReportSelections::PadTextToPixelWidth(Text, font, Count, QLatin1Char('_'), QLatin1Char(' '));
    };
    for (const WoolSales::TPickLot &lot : WoolSales::PickLots(ShearingID)) {
        QString text = pad(lot.LotNumber, 20);
        text += lot.Descr.isEmpty() ? QStringLiteral("\t[No Brand]") : QLatin1Char('\t') + pad(lot.Descr, 7);
        if (!lot.WoolType.isEmpty())
            text += QStringLiteral("\t\t") + lot.WoolType;
        text += QLatin1Char('\t') + pad(lot.BuyersType, 9);
        auto *item = new QListWidgetItem(text, List);
        item->setData(Qt::UserRole, lot.WoolLotID);
        item->setSelected(true);
    }
    if (List->count() > 0)
        List->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TWoolPick::LoadShearings(int SuperSummaryID)
{
    lblHeader->setText(QStringLiteral("Select Wool Shearings"));
    lblColumns->setText(QStringLiteral(" Wool Shearings..."));
    lblLegend->hide();
    List->clear();
    for (const WoolSales::TPickShearing &s : WoolSales::PickShearings(SuperSummaryID)) {
        auto *item = new QListWidgetItem(s.Name, List);
        item->setData(Qt::UserRole, s.SummaryID);
        item->setSelected(s.Selected);
    }
    if (List->count() > 0)
        List->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

QList<int> TWoolPick::SelectedIDs() const
{
    QList<int> ids;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->isSelected())
            ids.append(List->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

int TWoolPick::Count() const
{
    return List->count();
}

// ---- Custom lot summary

TWoolLotSummary::TWoolLotSummary(int Shearing, const QString &Title, QWidget *Parent)
    : T_KeyDlgForm(Parent), ShearingID(Shearing)
{
    setObjectName(QStringLiteral("WoolLotSummary"));
    setWindowTitle(QStringLiteral("Custom Wool Lot Summary..."));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 420, 440);
    auto *column = new QVBoxLayout(panel);
    lblHeader = Bold(QStringLiteral("Custom Lot Summary for ") + Title, panel, "lblHeader");
    column->addWidget(lblHeader);
    auto *form = new QFormLayout;
    column->addLayout(form);
    Values = ValueRows(form, panel,
                       {QStringLiteral("Total Greasy Kilograms"), QStringLiteral("Total Bales"),
                        QStringLiteral("Number Bales: Fleeces"), QStringLiteral("Number Bales: Pieces"),
                        QStringLiteral("Total Kilograms Clean"), QStringLiteral("Average Bale Weight"),
                        QStringLiteral("Average Bales per Lot"), QStringLiteral("Average Yield %"),
                        QStringLiteral("Average Micron"), QStringLiteral("Gross Income"),
                        QStringLiteral("Number of Lots")});
    lblUnsold = new QLabel(QStringLiteral("Please note: Not all Lots have been sold"), panel);
    lblUnsold->setObjectName(QStringLiteral("lblUnsold"));
    column->addWidget(lblUnsold);
    btnSelect = new QPushButton(QStringLiteral("&Select Wool Lots to include in Summary..."), panel);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    column->addWidget(btnSelect);
    btCancel()->hide();
    setFixedSize(436, 490);
    FormResize();
    Pick = new TWoolPick(this);
    lblUnsold->setVisible(WoolSales::IsAnyWoolLotUnsold(ShearingID));
    connect(btnSelect, &QPushButton::clicked, this, [this] { SelectLots(!Loaded || Pick->Count() == 0); });
}

bool TWoolLotSummary::SelectLots(bool Reload)
{
    if (Reload || !Loaded) {
        Pick->LoadLots(ShearingID, lblHeader->text());
        Loaded = true;
    }
    if (KeyForms::ShowModal(Pick) != QDialog::Accepted)
        return false;
    ShowFigures();
    return true;
}

void TWoolLotSummary::ShowFigures()
{
    try {
        const WoolSales::TLotFigures f = WoolSales::LotSummary(ShearingID, Pick->SelectedIDs());
        const QString texts[] = {Figure("%.2f", f.GreasyKg),   Figure("%.2f", f.Bales),  Figure("%.2f", f.FleeceBales),
                                 Figure("%.2f", f.PiecesBales), Figure("%.2f", f.CleanKg), Figure("%.1f", f.AvWgt()),
                                 Figure("%.1f", f.AvLot()),     Figure("%.1f", f.AvYield()),
                                 Figure("%.1f", f.Micron()),    Money(f.Gross),          QString::number(Pick->Count())};
        for (int i = 0; i < Values.size(); ++i)
            Values[i]->setText(texts[i]);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("GetLotSummaryfigures()"));
    }
}

// ---- The update window

TfmWoolUpdate::TfmWoolUpdate(bool ForceRun, QWidget *Parent) : QDialog(Parent), Force(ForceRun)
{
    setObjectName(QStringLiteral("fmWoolUpdate"));
    setWindowTitle(QStringLiteral("Updating Wool System..."));
    // It starts its work a moment after it is shown and closes when done: a scripted run does not close it as a
    // window waiting for a user.
    setProperty("vekClosesItself", true);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto *column = new QVBoxLayout(this);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Shearing:"), this));
    lblShearing = new QLabel(this);
    lblShearing->setObjectName(QStringLiteral("lblShearing"));
    line->addWidget(lblShearing, 1);
    column->addLayout(line);
    pnlWait = new QLabel(QStringLiteral("Please wait..."), this);
    pnlWait->setObjectName(QStringLiteral("pnlWait"));
    pnlWait->setAlignment(Qt::AlignCenter);
    pnlWait->setFrameShape(QFrame::Panel);
    column->addWidget(pnlWait);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setRange(0, 100);
    column->addWidget(Bar);
    btnAbort = new QPushButton(QStringLiteral("&Abort"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    column->addWidget(btnAbort, 0, Qt::AlignCenter);
    resize(340, 150);
    connect(btnAbort, &QPushButton::clicked, this, [this] { Aborted = true; });
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, [this] { RunUpdate(); });
    timer->start();
}

void TfmWoolUpdate::RunUpdate()
{
    if (Result != 0)
        return;
    repaint();
    Global::BeginBusyCursor();
    try {
        Result = WoolSales::FixupLegacyWoolTables(Force, [this](int Number, int Count, const QString &Label) {
            lblShearing->setText(Label);
            Bar->setValue(int(double(Number) / Count * 100));
            QApplication::processEvents();
            return !Aborted;
        });
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("FixupLegacyWoolTables()"));
        Result = 2;
    }
    Global::EndBusyCursor();
    done(Result);
}

namespace WoolSalesForms {

int FixupLegacyWoolTables(bool Force)
{
    if (!WoolSales::LegacyConversionDue(Force))
        return 1;
    TfmWoolUpdate form(Force, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
    return form.Result == 0 ? 2 : form.Result;
}


bool AddWoolSale(int ShearingID, QString &SaleID)
{
    Tls_NewWoolSaleForm form(ShearingID, QApplication::activeWindow());
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    SaleID = QString::number(form.SaleID);
    return true;
}

void ShowWoolSalesDetails(int ShearingID, const QString &Title)
{
    WoolSales::PurgeUnusedWoolSales(ShearingID);
    TWoolSalesDetails form(ShearingID, Title, QApplication::activeWindow());
    KeyForms::ShowModal(&form);
}

void ShowWoolLotSummary(int ShearingID, const QString &Title)
{
    TWoolLotSummary form(ShearingID, Title, QApplication::activeWindow());
    // The pick dialog comes first; the window then shows the figures of the choice.
    form.SelectLots(true);
    KeyForms::ShowModal(&form);
}

} // namespace WoolSalesForms
