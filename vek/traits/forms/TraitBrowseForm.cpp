#include "vek/traits/forms/TraitBrowseForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/DetailColumns.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/TraitBrowse.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

} // namespace

TfmTraitBrowse::TfmTraitBrowse(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(S("fmTraitBrowse"));
    setWindowTitle(S("Individual Animals Traits & Weights Browse View"));
    SetHelpContext(40009);
    grdBrowse = new TDBGrid(this);
    grdBrowse->setObjectName(S("grdBrowse"));
    grdBrowse->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgAlwaysShowSelection);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(S("lblStatus"));
    btnClose = new QPushButton(S("&Close"), this);
    btnClose->setObjectName(S("btnClose"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdBrowse, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
    resize(1000, 640);
}

TfmTraitBrowse::~TfmTraitBrowse()
{
    grdBrowse->SetDataSource(nullptr);
}

void TfmTraitBrowse::Load(const QString &Table)
{
    {
        const std::unique_ptr<TovQuery> source = dbUtil::OpenWorkQueryEx(S("SELECT * FROM [") + Table + S("]"),
                                                                         dbUtil::ooReRaise);
        dbUtil::CopyTable(source.get(), S("SA_Browse"), Global::TVekAlias::VEKWork);
    }
    qryBrowse = dbUtil::OpenWorkQueryEx(S("SELECT * FROM SA_Browse"), dbUtil::ooLive | dbUtil::ooReRaise);
    dsBrowse = std::make_unique<TDataSource>(qryBrowse.get());
    grdBrowse->SetDataSource(dsBrowse.get());
    LabelColumns();
    lblStatus->setText(QString::number(qryBrowse->RecordCount()) + S(" Animals"));
}

void TfmTraitBrowse::LabelColumns()
{
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, false, false, nullptr, false, captions);
    FixedColumns = 0;
    bool leading = true;
    for (TField *f : qryBrowse->Fields()) {
        QChar kind;
        int id = 0;
        const bool item = TraitBrowse::ColumnItem(f->FieldName(), kind, id) && f->FieldName().contains(QLatin1Char('~'));
        f->SetDisplayLabel(TraitBrowse::ColumnLabel(f->FieldName(), [](const QString &Name) {
            return DetailColumns::GetDefaultColumnCaption(Name, QString(), true);
        }));
        if (!item) {
            f->SetReadOnly(true);
            if (leading)
                ++FixedColumns;
        } else {
            leading = false;
        }
    }
    grdBrowse->SetDataSource(nullptr);
    grdBrowse->SetDataSource(dsBrowse.get());
}

namespace TraitBrowseForm {

void ShowTraitBrowser(const QString &Table)
{
    {
        auto form = std::make_unique<TfmTraitBrowse>();
        {
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
            form->Load(Table);
        }
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
        KeyForms::ShowModal(form.get());
    }
    dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_Browse"));
    dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_TempTbl"));
    Global::ResetBusyCursor();
}

} // namespace TraitBrowseForm
