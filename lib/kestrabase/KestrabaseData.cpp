/*
 * Keeps the state the consumables screens share with the chemical database: one data module, the
 * installed window, the message handler and the last product picked, each in a function-local
 * static. Create checks the alias and its file before making the module and reports failures
 * through Tell. Filters flow from the three sets through FilterCondition into a query's text in
 * Kestrabase_SetSQLWhereClause. ShowKestrabaseDlg passes a request to the installed window, and a
 * pick comes back through SetLastSelected and the two getters.
 */
#include "lib/kestrabase/KestrabaseData.h"

#include "lib/ovdata/ovData.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

#include <memory>

namespace {

// The type letters in the order of the chemical types after cdctAny.
const QString kLetters = QStringLiteral("DRHIFWAOSNTGZVE");

std::function<void(const QString &)> &MessageHandler()
{
    // A static inside the function is built on first use, so a handler can be installed even while
    // other static objects are still being initialised.
    static std::function<void(const QString &)> handler;
    return handler;
}

Kestrabase::TKestrabaseDialog &Dialog()
{
    static Kestrabase::TKestrabaseDialog dialog;
    return dialog;
}

// The sole owner of the module. Callers of CreateKestrabaseDataModule hold plain pointers, which
// dangle after DestroyKestrabaseDataModule and must not be deleted.
std::unique_ptr<TKestrabaseDataModule> &Module()
{
    static std::unique_ptr<TKestrabaseDataModule> module;
    return module;
}

QString &LastProduct()
{
    static QString name;
    return name;
}

QString &LastLetter()
{
    static QString letter;
    return letter;
}

void Tell(const QString &Text)
{
    if (MessageHandler())
        MessageHandler()(Text);
    else
        qWarning().noquote() << Text;
}

template <typename TSet> QString CodeList(const TSet &Set, int AnyValue)
{
    QStringList codes;
    for (auto member : Set) {
        // Meeting the "any" member discards the codes gathered so far, because the set then
        // restricts nothing. {1, 2} gives "1,2"; an empty set also gives an empty text.
        if (int(member) == AnyValue)
            return QString();
        codes << QString::number(int(member));
    }
    return codes.join(QLatin1Char(','));
}

} // namespace

namespace Kestrabase {

void SetMessageHandler(std::function<void(const QString &Text)> Handler)
{
    // Installing an empty function sends messages back to the warning log, since Tell tests the
    // handler at each call.
    MessageHandler() = std::move(Handler);
}

QString ChemTypeLetter(TKestrabaseChemType Type)
{
    // Type values start at 1 for the first letter, so type 3 gives index 2, "H"; cdctAny gives -1
    // and fails the range test.
    const int index = int(Type) - 1;
    return index >= 0 && index < kLetters.size() ? QString(kLetters.at(index)) : QString();
}

QString FilterCondition(const TKestrabaseCompanyCodes &Codes, const TKestrabaseIndustryTypes &Industries,
                        const TKestrabaseChemTypes &ChemTypes, const QString &Table)
{
    QStringList parts;
    const QString codes = CodeList(Codes, cdccAny);
    if (!codes.isEmpty())
        parts << QStringLiteral("(%1.CompanyCode IN (%2))").arg(Table, codes);
    const QString industries = CodeList(Industries, cditAny);
    if (!industries.isEmpty())
        parts << QStringLiteral("(%1.INDUSTRYTYPE IN (%2))").arg(Table, industries);
    if (!ChemTypes.count(cdctAny)) {
        QStringList types;
        for (TKestrabaseChemType type : ChemTypes)
            types << QStringLiteral("(%1.CHEMTYPE = '%2')").arg(Table, ChemTypeLetter(type));
        // The outer brackets are needed because AND binds tighter than OR. Types 1 and 3 on table
        // T give ((T.CHEMTYPE = 'D') OR (T.CHEMTYPE = 'H')), which can then be joined to the other
        // parts.
        if (!types.isEmpty())
            parts << QLatin1Char('(') + types.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return parts.join(QStringLiteral(" AND "));
}

void SetKestrabaseDialog(TKestrabaseDialog Dialog_)
{
    Dialog() = std::move(Dialog_);
}

void SetLastSelected(const QString &ProductName, const QString &ChemTypeLetter)
{
    // ShowKestrabaseDlg does not clear these values, so after a window closed without a pick the
    // getters still return the earlier one; check the window's result first.
    LastProduct() = ProductName;
    LastLetter() = ChemTypeLetter;
}

} // namespace Kestrabase

TKestrabaseDataModule *CreateKestrabaseDataModule()
{
    if (Module())
        return Module().get();
    // Initialisation comes before the session is used for the alias checks.
    ovData::Initialise();
    const QString alias = TKestrabaseDataModule::AliasName();
    QString problem;
    if (!ovData::ovSession()->IsAlias(alias))
        problem = QStringLiteral("The alias \"%1\" is not defined.").arg(alias);
    else if (!QFileInfo(ovData::ovSession()->AliasPath(alias)).isFile())
        problem = QStringLiteral("The database \"%1\" was not found.").arg(ovData::ovSession()->AliasPath(alias));
    // A failure leaves the holder empty, so the next call repeats the checks and can succeed once
    // the alias or file exists.
    if (!problem.isEmpty()) {
        Tell(QStringLiteral("Unable to create Chemical Database Data module...\n\n") + problem);
        return nullptr;
    }
    Module() = std::make_unique<TKestrabaseDataModule>();
    return Module().get();
}

void DestroyKestrabaseDataModule()
{
    Module().reset();
}

TKestrabaseChemTypes GetKestrabaseChemicalTypesForConsumableTypes(const QString &Letters)
{
    TKestrabaseChemTypes types;
    const QString upper = Letters.toUpper();
    // The reverse of ChemTypeLetter: "hd" gives types 1 and 3, and letters outside the list are
    // ignored.
    for (int i = 0; i < kLetters.size(); ++i)
        if (upper.contains(kLetters.at(i)))
            types.insert(TKestrabaseChemType(i + 1));
    if (types.empty())
        types.insert(cdctAny);
    return types;
}

void Kestrabase_SetSQLWhereClause(TovQuery *Query, const TKestrabaseCompanyCodes &Codes,
                                  const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes,
                                  const QString &Table)
{
    if (!Query)
        return;
    const QString condition = Kestrabase::FilterCondition(Codes, Industries, ChemTypes, Table);
    if (condition.isEmpty())
        return;
    QString sql = Query->SQL().Text().trimmed();
    // The product queries have no sub-queries: the clause goes before their first GROUP BY or ORDER BY.
    static const QRegularExpression tail(QStringLiteral("\\s(GROUP|ORDER)\\s+BY\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The added space lets the pattern match even when the text ends in "BY". The match starts at
    // the white space before the keyword, so head ends with the last character of the preceding
    // clause.
    const QRegularExpressionMatch m = tail.match(sql + QLatin1Char(' '));
    const qsizetype at = m.hasMatch() ? m.capturedStart() : sql.size();
    QString head = sql.left(at);
    static const QRegularExpression where(QStringLiteral("\\sWHERE\\s"), QRegularExpression::CaseInsensitiveOption);
    // Only the part before the tail is searched for WHERE. With condition c, "SELECT * FROM T
    // ORDER BY N" becomes "SELECT * FROM T WHERE c ORDER BY N".
    head += where.match(head).hasMatch() ? QStringLiteral(" AND ") + condition : QStringLiteral(" WHERE ") + condition;
    Query->SetSQL(head + QLatin1Char(' ') + sql.mid(at).trimmed());
}

QString Kestrabase_GetLastSelectedProductName()
{
    return LastProduct();
}

QString Kestrabase_GetLastSelectedChemTypeCode()
{
    return LastLetter();
}

int ShowKestrabaseDlg(int Mode, const QString &Caption, const TKestrabaseCompanyCodes &Codes,
                      const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes, int Filter,
                      const QString &Product, const QString &Active, const QString &Code)
{
    if (!Dialog()) {
        Tell(QStringLiteral("The Chemical Database window is not available in this version."));
        return 0;
    }
    // The values fill TKestrabaseDlgRequest by position. Several neighbours are plain strings, so
    // a changed field order there would still compile but mix up product, active and code.
    return Dialog()({Mode, Caption, Codes, Industries, ChemTypes, Filter, Product, Active, Code});
}
