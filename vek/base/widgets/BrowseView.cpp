#include "vek/base/widgets/BrowseView.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Win1252.h"
#include "vek/base/Errors.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace BrowseView {

namespace {

TModalRunner g_runner;

} // namespace

QString CsvCell(QString Text)
{
    if (Text.contains(QLatin1Char(',')) || Text.contains(QLatin1Char('"')) || Text.contains(QLatin1Char('\n')) ||
        Text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + Text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return Text;
}

QString BrowseCaption(const QString &Caption)
{
    QString Text = Caption;
    Text.replace(QStringLiteral("&&"), QObject::tr("and"));
    return Text.remove(QLatin1Char('&'));
}

void SetModalRunner(TModalRunner Runner)
{
    g_runner = std::move(Runner);
}

void BrowseDataset(const QString &Caption, TovQuery *Query, const QSet<int> &Options)
{
    if (!Query)
        throw Exception(QStringLiteral("No dataset supplied!"));
    const QString SQL = Query->SQLText();
    const QString Filter = Query->Filter();
    const bool Filtered = Query->Filtered();
    const bool WasActive = Query->Active();
    // Whatever the window did to the query, the caller gets it back as it was.
    auto Restore = [&] {
        if (Query->SQLText() != SQL)
            Query->SetSQL(SQL);
        Query->SetFiltered(false);
        Query->SetFilter(Filter);
        Query->SetFiltered(Filtered);
        if (!WasActive)
            Query->Close();
    };
    try {
        try {
            Query->Open();
        } catch (...) {
            Errors::ShowErrorTrapDataSet(std::current_exception(), Query, QStringLiteral("BrowseView.BrowseDataset()"));
            Restore();
            return;
        }
        TBrowseViewForm Form(Caption, Query, Options);
        if (g_runner)
            g_runner(Form);
        else
            Form.exec();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

} // namespace BrowseView

TBrowseViewForm::TBrowseViewForm(const QString &Caption, TovQuery *Query, const QSet<int> &Options, QWidget *Parent)
    : QDialog(Parent), FQuery(Query), FSource(std::make_unique<TDataSource>(Query))
{
    setObjectName(QStringLiteral("Browser"));
    setWindowTitle(BrowseView::BrowseCaption(Caption));
    resize(760, 420);

    auto *Layout = new QVBoxLayout(this);
    FGrid = new TDBGrid(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgAlwaysShowSelection);
    FGrid->SetDataSource(FSource.get());
    Layout->addWidget(FGrid, 1);

    auto *FilterBar = new QHBoxLayout;
    auto *FilterLabel = new QLabel(tr("&Filter:"), this);
    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("edFilter"));
    FFilterEdit->setPlaceholderText(tr("e.g. Farm = 'North'"));
    FilterLabel->setBuddy(FFilterEdit);
    FApplyFilter = new QPushButton(tr("&Apply"), this);
    FilterBar->addWidget(FilterLabel);
    FilterBar->addWidget(FFilterEdit, 1);
    FilterBar->addWidget(FApplyFilter);
    Layout->addLayout(FilterBar);

    auto *Buttons = new QHBoxLayout;
    FCount = new QLabel(this);
    FExport = new QPushButton(tr("&Export..."), this);
    FExport->setVisible(Options.contains(4));
    auto *Close = new QPushButton(tr("&Close"), this);
    Buttons->addWidget(FCount, 1);
    Buttons->addWidget(FExport);
    Buttons->addWidget(Close);
    Layout->addLayout(Buttons);

    connect(FApplyFilter, &QPushButton::clicked, this, [this] { ApplyFilter(FFilterEdit->text()); });
    connect(FFilterEdit, &QLineEdit::returnPressed, this, [this] { ApplyFilter(FFilterEdit->text()); });
    connect(FExport, &QPushButton::clicked, this, [this] { ExportClick(); });
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    UpdateCount();
}

TBrowseViewForm::~TBrowseViewForm()
{
    FGrid->SetDataSource(nullptr);
}

void TBrowseViewForm::UpdateCount()
{
    const int Count = FQuery->Active() ? FQuery->RecordCount() : 0;
    FCount->setText(Count == 1 ? tr("1 record") : tr("%1 records").arg(Count));
}

void TBrowseViewForm::ApplyFilter(const QString &Expression)
{
    try {
        FQuery->SetFiltered(false);
        FQuery->SetFilter(Expression.trimmed());
        FQuery->SetFiltered(!Expression.trimmed().isEmpty());
    } catch (...) {
        FQuery->SetFiltered(false);
        FQuery->SetFilter(QString());
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("BrowseView.ApplyFilter()"));
    }
    UpdateCount();
}

bool TBrowseViewForm::ExportToFile(const QString &FileName)
{
    QList<TField *> Fields;
    for (int I = 0; I < FQuery->FieldCount(); ++I)
        if (FQuery->Field(I)->Visible())
            Fields << FQuery->Field(I);
    QStringList Lines;
    QStringList Titles;
    for (TField *Field : Fields)
        Titles << BrowseView::CsvCell(Field->DisplayLabel().replace(QLatin1Char('~'), QLatin1Char(' ')));
    Lines << Titles.join(QLatin1Char(','));
    const int Rows = FQuery->RecordCount();
    for (int Row = 0; Row < Rows; ++Row) {
        QStringList Cells;
        for (TField *Field : Fields)
            Cells << BrowseView::CsvCell(FQuery->DisplayTextAt(Row, Field));
        Lines << Cells.join(QLatin1Char(','));
    }
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        return false;
    File.write(Win1252::Encode(Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return File.commit();
}

void TBrowseViewForm::ExportClick()
{
    const QString FileName = QFileDialog::getSaveFileName(this, tr("Export"), QString(),
                                                          tr("Comma separated text (*.csv)"));
    if (FileName.isEmpty())
        return;
    if (!ExportToFile(FileName))
        Errors::ShowErrorTrap(std::make_exception_ptr(Exception(tr("Unable to write the file %1").arg(FileName))),
                              QStringLiteral("BrowseView.Export()"));
}
