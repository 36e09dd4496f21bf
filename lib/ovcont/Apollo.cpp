#include "lib/ovcont/Apollo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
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
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"

void TApolloDataLink::ActiveChanged()
{
    TDataSet *ds = DataSet();
    if (FApollo->FDataSet != ds && ds)
        FApollo->FDataSet = ds;
    if (FApollo->FDataSet && FApollo->FDataSet->Active() && !FApollo->FFilter.isEmpty())
        FApollo->Query(FApollo->FFilter);
}

TApollo::TApollo() : FExtraIndexes(std::make_unique<TStringList>()), FLink(std::make_unique<TApolloDataLink>(this))
{
}

TApollo::~TApollo() = default;

void TApollo::SetDataSource(TDataSource *ds)
{
    FLink->SetDataSource(ds);
    FDataSet = ds ? ds->DataSet() : nullptr;
}

void TApollo::Append()
{
    if (FDataSet)
        FDataSet->Insert();
}

bool TApollo::Bof() const
{
    return FDataSet && FDataSet->Bof();
}

bool TApollo::Eof() const
{
    return FDataSet && FDataSet->Eof();
}

void TApollo::Commit()
{
    if (FDataSet && (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert))
        FDataSet->Post();
}

void TApollo::Delete()
{
    if (FDataSet)
        FDataSet->Delete();
}

int TApollo::Skip(int n)
{
    return FDataSet ? FDataSet->MoveBy(n) : 0;
}

double TApollo::GetDouble(const QString &field) const
{
    return FDataSet ? FDataSet->FieldByName(field)->AsFloat() : 0;
}

int TApollo::GetInteger(const QString &field) const
{
    return FDataSet ? FDataSet->FieldByName(field)->AsInteger() : 0;
}

bool TApollo::GetLogical(const QString &field) const
{
    return FDataSet && FDataSet->FieldByName(field)->AsBoolean();
}

QString TApollo::GetString(const QString &field) const
{
    if (!FDataSet)
        return QString();
    TField *f = FDataSet->FieldByName(field);
    QString s = f->AsString();
    const TFieldType t = f->DataType();
    if ((t == ftString || t == ftFixedChar || t == ftWideString) && s.size() < f->Size())
        s = s.leftJustified(f->Size(), QLatin1Char(' '));
    return s;
}

bool TApollo::IsActive() const
{
    return FDataSet && FDataSet->Active();
}

void TApollo::Query(const QString &expr)
{
    if (!FDataSet)
        return;
    auto *table = dynamic_cast<TTable *>(FDataSet);
    if (!table)
        throw Exception(QStringLiteral("Invalid class typecast"));
    if (expr.isEmpty()) {
        table->SetFilter(QString());
        table->SetFiltered(false);
        return;
    }
    QString f = SysUtils::StringReplace(expr, QStringLiteral("\""), QStringLiteral("'"), rfReplaceAll);
    f = SysUtils::StringReplace(f, QStringLiteral(".T."), QStringLiteral("True"), rfReplaceAll);
    f = SysUtils::StringReplace(f, QStringLiteral(".F."), QStringLiteral("False"), rfReplaceAll);
    table->SetFilter(f);
    table->SetFiltered(true);
}

void TApollo::Zap()
{
    auto *table = dynamic_cast<TTable *>(FDataSet);
    if (!table)
        throw Exception(QStringLiteral("Can't Zap a non-table!"));
    table->EmptyTable();
}

void TApollo::CopyFile(const QString &name)
{
    if (!FDataSet)
        throw Exception(QStringLiteral("No table defined in CopyFile"));
    QString target = name;
    if (target.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        target.chop(4);
    // The engine's copy has no counterpart over a dataset: nothing is written.
}

namespace {
void ApplyDateFormat(TApolloDateFrmt f, bool century, bool separator)
{
    TFormatSettings &fs = SysUtils::FormatSettings();
    QChar sep;
    QString fmt;
    switch (f) {
    case dfAmerican:
        sep = QLatin1Char('/');
        fmt = QStringLiteral("mm/dd/yy");
        break;
    case dfAnsi:
        sep = QLatin1Char('.');
        fmt = QStringLiteral("yy.mm.dd");
        break;
    case dfBritish:
    case dfFrench:
        sep = QLatin1Char('/');
        fmt = QStringLiteral("dd/mm/yy");
        break;
    case dfGerman:
        sep = QLatin1Char('.');
        fmt = QStringLiteral("dd.mm.yy");
        break;
    case dfItalian:
    case dfSpanish:
        sep = QLatin1Char('-');
        fmt = QStringLiteral("dd-mm-yy");
        break;
    }
    if (century)
        fmt.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    if (separator)
        fs.DateSeparator = sep;
    fs.ShortDateFormat = fmt;
}
}  // namespace

void TApolloEnv::SetDateFormat(TApolloDateFrmt f)
{
    FDateFormat = f;
    ApplyDateFormat(f, FCentury, true);
}

void TApolloEnv::SetCentury(bool b)
{
    FCentury = b;
    ApplyDateFormat(FDateFormat, b, false);
}
