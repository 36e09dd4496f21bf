/*
 * Turns one stored definition row into a previewed listing. ShowStandardReport makes the form,
 * opens the row through DefQry, has LoadBand add or change items band by band from text lines,
 * then opens Qry with the caller's SQL and previews. ShowDetails, Options, FilterFields, ItemField
 * and PrintHook are shared state read by the loaders and events, so they are set before the first
 * LoadBand and the opening of Qry. QryFilterRecord decides which records count, and
 * ColHeadBeforePrint may suppress a band or fill footer captions as it prints. Item tags 94 to 99
 * tie definitions to these run-time rules.
 */
#include "vek/reports/forms/StdReport.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

using namespace StandardReports;

namespace {

// Captions may hold non-breaking spaces, so the caption helpers strip this character before they
// compare or store text.
const QString kNbsp(QChar(0xA0));

// A definition line may stop early, so a field past its end counts as not set, the same as an
// empty one.
bool IsSet(const QStringList &Fields, int Index)
{
    return Index < Fields.size() && !Fields[Index].isEmpty();
}

// value() yields an empty string past the end and toInt() then fails, so missing, empty and
// non-numeric fields all give Default.
int NumberOr(const QStringList &Fields, int Index, int Default)
{
    bool ok = false;
    const int value = Fields.value(Index).toInt(&ok);
    return ok ? value : Default;
}

// A missing field equals no word. Tests against "true" therefore default to off, while the enabled
// test, which looks for "false", defaults to on.
bool IsWord(const QStringList &Fields, int Index, const char *Word)
{
    return Fields.value(Index).compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

int SelectedItemCount()
{
    return ReportSelections::SelectedItems().Count();
}

} // namespace

T_StdListingForm1::T_StdListingForm1() : T_StdListingForm(QStringLiteral("Standard Report")) {}

T_StdListingForm1::~T_StdListingForm1() = default;

// The base set-up must come first. What follows overrides its title and margins and hooks the
// events. The filter handler is attached here but takes effect once ShowStandardReport turns
// filtering on, after the filter fields are known.
void T_StdListingForm1::FormCreate()
{
    T_StdListingForm::FormCreate();
    QR.SetReportTitle(QStringLiteral("VEK Report"));
    QR.SetMarginsMM(10, 10, 10, 10);
    // The design's totals and the paddock group's caption stay off until a definition asks for them.
    for (TQRLabel *label : {QRLabel22, QRLabel21, QRLabel23, Total})
        if (label)
            label->SetEnabled(false);
    // One handler serves these seven bands; it tells them apart by the band it is given and acts
    // on the tags of the data texts it finds there.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{ColHead, Details, PdkFooter, Footer, Summary,
                                                                      QRGroup2, PdkGroup})
        band->BeforePrint = [this](TQRCustomBand *b, bool &print) { ColHeadBeforePrint(b, print); };
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->OnFilterRecord = [this](TDataSet *data, bool &accept) { accept = QryFilterRecord(data); };
}

// ---- Finding items

TFoundItem T_StdListingForm1::FindBand(TQuickRep *Report, const QString &Name)
{
    if (!Report || Name.isEmpty())
        return {};
    if (TQRCustomBand *band = Report->FindBand(Name))
        return {band, nullptr};
    // The first printable with the name wins, in band order, so a name used on two bands finds the
    // one on the earlier band.
    for (TQRCustomBand *band : Report->Bands())
        if (TQRPrintable *item = band->FindPrintable(Name))
            return {nullptr, item};
    return {};
}

TQRLabel *T_StdListingForm1::FindLabel(const QString &BandName, const QString &LabelName)
{
    TQRCustomBand *band = QR.FindBand(BandName);
    if (!band)
        return nullptr;
    for (TQRPrintable *item : band->Printables())
        if (auto *label = dynamic_cast<TQRLabel *>(item); label && label->Name().compare(LabelName, Qt::CaseInsensitive) == 0)
            return label;
    return nullptr;
}

TQRLabel *T_StdListingForm1::FindLabelByCaption(const QString &BandName, const QString &Caption)
{
    TQRCustomBand *band = QR.FindBand(BandName);
    if (!band)
        return nullptr;
    // Two forms are tried because the caption may still be as stored or may already carry the
    // user's terms, depending on whether the replacement before preview has run.
    const QString plain = QString(Caption).remove(kNbsp);
    const QString termed = Global::ApplyTerminologyToText(Caption).remove(kNbsp);
    for (TQRPrintable *item : band->Printables())
        if (auto *label = dynamic_cast<TQRLabel *>(item)) {
            const QString caption = QString(label->Caption()).remove(kNbsp);
            if (caption.compare(plain, Qt::CaseInsensitive) == 0 || caption.compare(termed, Qt::CaseInsensitive) == 0)
                return label;
        }
    return nullptr;
}

TQRLabel *T_StdListingForm1::SetLabelCaption(const QString &BandName, const QString &CurrentCaption,
                                             const QString &NewCaption)
{
    TQRLabel *label = FindLabelByCaption(BandName, CurrentCaption);
    // A null result means no label matched and nothing was changed; callers can test it before
    // using the label.
    if (label)
        label->SetCaption(QString(NewCaption).remove(kNbsp));
    return label;
}

TQRExpr *T_StdListingForm1::FindExpr(const QString &BandName, const QString &Expression)
{
    TQRCustomBand *band = QR.FindBand(BandName);
    if (!band)
        return nullptr;
    for (TQRPrintable *item : band->Printables())
        if (auto *expr = dynamic_cast<TQRExpr *>(item);
            expr && expr->Expression().compare(Expression, Qt::CaseInsensitive) == 0)
            return expr;
    return nullptr;
}

// The mask is replaced along with the expression, so a caller that wants to keep the old mask must
// pass it again.
TQRExpr *T_StdListingForm1::SetExpr(const QString &BandName, const QString &OldExpression,
                                    const QString &NewExpression, const QString &NewMask)
{
    TQRExpr *expr = FindExpr(BandName, OldExpression);
    if (expr) {
        expr->SetExpression(NewExpression);
        expr->SetMask(NewMask);
    }
    return expr;
}

// Returns null for an unknown or disabled band. The item gets fixed settings that fit a one-line
// total: right aligned, 2 from the top, 15 high, and restarting after it prints.
TQRExpr *T_StdListingForm1::AddExpr(const QString &BandName, const QString &Expression, int Left, int Width,
                                    const QString &Mask)
{
    TQRCustomBand *band = QR.FindBand(BandName);
    if (!band || !band->Enabled())
        return nullptr;
    auto *expr = new TQRExpr(band);
    expr->SetResetAfterPrint(true);
    expr->SetWordWrap(true);
    expr->SetAutoSize(false);
    expr->SetParentFont(true);
    expr->SetMask(Mask);
    expr->SetExpression(Expression);
    expr->SetAlignment(taRightJustify);
    expr->SetTag(0);
    expr->SetLeft(Left);
    expr->SetEnabled(true);
    expr->SetTop(2);
    expr->SetWidth(Width);
    expr->SetHeight(15);
    expr->SetAutoStretch(false);
    return expr;
}

// ---- Loading a band field

// Bands and printables share the tag rules.
template <class T> static void ApplyTagRulesTo(T *Item, bool ShowDetails)
{
    // Tag 99 can only switch an item off, but 98 and 97 set the state both ways and so overrule an
    // earlier enabled setting. With one item selected and ShowDetails false, a 98 item is disabled
    // while a 97 item is enabled. Tag 95 leaves the item enabled and takes away its height.
    switch (Item->Tag()) {
    case 99: if (!ShowDetails) Item->SetEnabled(false); break;
    case 98: Item->SetEnabled(SelectedItemCount() == 1 && ShowDetails); break;
    case 97: Item->SetEnabled(SelectedItemCount() == 1); break;
    case 95: if (!ShowDetails) Item->SetHeight(0); break;
    default: break;
    }
}

void T_StdListingForm1::ApplyTagRules(TQRCustomBand *Band)
{
    ApplyTagRulesTo(Band, ShowDetails);
}

void T_StdListingForm1::ApplyTagRules(TQRPrintable *Item)
{
    ApplyTagRulesTo(Item, ShowDetails);
}

// HeightsAllowed lets the lines set band and item heights; without it the height field is ignored.
// A definition without a column of this name leaves the band as designed.
void T_StdListingForm1::LoadBand(const QString &BandName, bool HeightsAllowed)
{
    TField *field = DefQry ? DefQry->FindField(BandName) : nullptr;
    if (!field)
        return;
    try {
        // The two-character line end stands first in the pattern so that it is taken as one break
        // and not as two.
        const QStringList lines = field->AsString().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        TQRCustomBand *band = nullptr;
        for (const QString &line : lines) {
            // Blank lines and lines starting with a semicolon carry no definition.
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            const QStringList f = SplitDefinitionLine(line);
            if (f.isEmpty() || f[0].isEmpty())
                continue;
            // Only the first character of the first field selects the kind: B or G sets up the
            // band, L makes a label, D a data text and E an expression.
            const QChar kind = f[0][0];
            if (kind == QLatin1Char('B') || kind == QLatin1Char('G')) {
                // Item lines act on the band found here, so they must follow a B or G line. Until
                // one has been read, or if the band is not found, band is null and they are
                // skipped.
                band = FindBand(&QR, BandName).Band;
                if (!band)
                    continue;
                if (HeightsAllowed && IsSet(f, 7))
                    band->SetHeight(NumberOr(f, 7, 16));
                // An omitted tag resets the band's tag to 0, whereas an item line without a tag
                // leaves the item's own tag alone.
                band->SetTag(NumberOr(f, 6, 0));
                if (kind == QLatin1Char('G') && IsSet(f, 1))
                    if (auto *group = dynamic_cast<TQRGroup *>(band))
                        group->SetExpression(f[1]);
                if (IsSet(f, 8))
                    band->SetEnabled(!IsWord(f, 8, "false"));
                // Runs last for the band because the rules read the tag and may override the
                // height and enabled state just set.
                ApplyTagRules(band);
                continue;
            }
            if (!band || (kind != QLatin1Char('L') && kind != QLatin1Char('D') && kind != QLatin1Char('E')))
                continue;
            const QString text = f.value(1);
            TQRPrintable *target = nullptr;
            // Empty text with a name in field 9 means change that existing printable instead of
            // making a new one. The line is dropped if the name is unknown, and on PageFooter such
            // lines are always dropped.
            if (text.isEmpty() && IsSet(f, 9)) {
                target = FindBand(&QR, f[9]).Printable;
                if (!target || BandName == QLatin1String("PageFooter"))
                    continue;
            }
            TQRPrintable *item = nullptr;
            if (kind == QLatin1Char('L')) {
                // The cast gives null when the named item is of another kind than the line says,
                // and the line is then skipped. SetParent moves an existing item to this band if
                // it sat on another.
                auto *label = target ? dynamic_cast<TQRLabel *>(target) : new TQRLabel(band);
                if (!label)
                    continue;
                label->SetWordWrap(IsWord(f, 10, "true"));
                label->SetParent(band);
                label->SetAutoSize(IsWord(f, 11, "true"));
                // An existing label keeps its caption, since a target is looked up only when the
                // text is empty. A new label takes the text even when that is empty.
                if (!(target && text.isEmpty()))
                    label->SetCaption(text);
                item = label;
            } else if (kind == QLatin1Char('D')) {
                auto *data = target ? dynamic_cast<TQRDBText *>(target) : new TQRDBText(band);
                if (!data)
                    continue;
                data->SetParent(band);
                data->SetWordWrap(IsWord(f, 10, "true"));
                data->SetAutoSize(IsWord(f, 11, "true"));
                if (!text.isEmpty())
                    data->SetDataField(text);
                if (IsSet(f, 4))
                    data->SetMask(f[4]);
                item = data;
            } else {
                auto *expr = target ? dynamic_cast<TQRExpr *>(target) : new TQRExpr(band);
                if (!expr)
                    continue;
                // The expression starts afresh after printing, so a sum on a group footer covers
                // that group and does not run on into the next.
                expr->SetResetAfterPrint(true);
                expr->SetParent(band);
                expr->SetWordWrap(IsWord(f, 10, "true"));
                expr->SetAutoSize(IsWord(f, 11, "true"));
                if (IsSet(f, 4))
                    expr->SetMask(f[4]);
                if (!text.isEmpty())
                    expr->SetExpression(text);
                item = expr;
            }
            item->SetParentFont(true);
            item->SetEnabled(!IsWord(f, 8, "false"));
            // The number is forced into 0 to 2 before the cast to the enum: 7 becomes 2, -1
            // becomes 0 and a word becomes 0.
            if (IsSet(f, 5))
                item->SetAlignment(TAlignment(std::clamp(NumberOr(f, 5, 0), 0, 2)));
            if (IsSet(f, 6))
                item->SetTag(NumberOr(f, 6, 0));
            if (IsSet(f, 2))
                item->SetLeft(NumberOr(f, 2, 10));
            item->SetTop(2);
            // AutoSize was set above and takes precedence: an item that sizes itself ignores the
            // width field. For instance, width 60 is applied when field 11 is empty but not when
            // it is "true".
            if (IsSet(f, 3) && !item->AutoSize())
                item->SetWidth(NumberOr(f, 3, 45));
            // Height needs three things at once: a band that allows heights, a word-wrapped item
            // and a filled field 7.
            if (HeightsAllowed && item->WordWrap() && IsSet(f, 7))
                item->SetHeight(NumberOr(f, 7, 16));
            // Tests for the field's presence, not its content, so an empty field 12 turns
            // stretching off while a shorter line keeps the item's present setting.
            if (f.size() > 12)
                item->SetAutoStretch(IsWord(f, 12, "true"));
            // Must follow the tag, enabled and height settings, which the rules read or overrule.
            ApplyTagRules(item);
            if (PrintHook)
                item->OnPrint = PrintHook;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("T_StdListingForm1.LoadBand()"));
    }
}

// Matches the whole text without regard to case: "season" hits a label captioned "Season" or a
// data text on field SEASON, but not a label "Season total". Bands must be loaded first, as items
// added later are not touched.
void T_StdListingForm1::EnableItemsByText(const QString &Names, bool Enabled)
{
    TStringList names;
    Global::ParseStringEx(Names, &names, false, true);
    for (int i = 0; i < names.Count(); ++i) {
        const QString name = names[i].toLower();
        for (TQRCustomBand *band : QR.Bands())
            for (TQRPrintable *item : band->Printables()) {
                if (auto *label = dynamic_cast<TQRLabel *>(item); label && label->Caption().toLower() == name)
                    label->SetEnabled(Enabled);
                else if (auto *data = dynamic_cast<TQRDBText *>(item); data && data->DataField().toLower() == name)
                    data->SetEnabled(Enabled);
            }
    }
}

// ---- Events

bool T_StdListingForm1::QryFilterRecord(TDataSet *DataSet)
{
    // The tests run in order of precedence and the first that applies decides: no filter fields
    // accepts the record, then the listed-field option, then the item-field option, and last the
    // area or selection filter.
    if (FilterFields.isEmpty())
        return true;
    if (Options & sroListedFieldFilter)
        return ReportSelections::IsFieldValueSelected(DataSet, FilterFields);
    if (Options & sroItemFieldFilter) {
        TField *field = ItemField.isEmpty() ? nullptr : DataSet->FindField(ItemField);
        // With the item filter on, a dataset without the item field, or no field name at all,
        // rejects every record.
        if (!field)
            return false;
        TStringList &items = ReportSelections::SelectedItems();
        // By ID the match is against the integer objects attached to the selected items, and
        // entries without such an object are passed over. Otherwise the field's text is looked up
        // among the items' own texts.
        if (Options & sroItemFieldIsID) {
            const int id = field->AsInteger();
            for (int i = 0; i < items.Count(); ++i)
                if (TIntegerObj *obj = ReportSelections::AsIntegerObj(items.Objects(i)); obj && obj->ID == id)
                    return true;
            return false;
        }
        return items.IndexOf(field->AsString()) >= 0;
    }
    const bool selected = (Options & sroAreasAndItems)
                              ? ReportSelections::FilterRecordByAreasAndItems(DataSet, FilterFields)
                              : ReportSelections::FilterRecordBySelections(DataSet, FilterFields);
    // A record with a farm must pass both the farm filter and the selection. One whose Farm field
    // is absent or blank is judged by the selection alone.
    if (SQLMentionsFarms)
        if (TField *farm = DataSet->FindField(QStringLiteral("Farm")); farm && !farm->AsString().trimmed().isEmpty())
            return FarmFilterServices::IsFarmIncluded(farm->AsString()) && selected;
    return selected;
}

void T_StdListingForm1::ColHeadBeforePrint(TQRCustomBand *Band, bool &PrintBand)
{
    // Walks a copy of the list, so a change to the band's printables during the loop cannot upset
    // it.
    for (TQRPrintable *item : std::vector<TQRPrintable *>(Band->Printables())) {
        auto *data = dynamic_cast<TQRDBText *>(item);
        if (!data)
            continue;
        TDataSet *set = data->DataSet() ? data->DataSet() : QR.DataSet();
        TField *field = set ? set->FindField(data->DataField()) : nullptr;
        // A data text tagged 96 decides whether its band prints: a value of 0 suppresses it, 12.5
        // lets it print. The first one found settles the matter and the items after it are not
        // looked at.
        if (data->Tag() == 96) {
            PrintBand = Global::SafeStrToFloat(field ? field->AsString() : QString(), 0) != 0;
            return;
        }
        // When a group heading prints, its 94 data text hands its value to the labels tagged 94 on
        // both footers, so those footers can name the group they close.
        if (data->Tag() == 94 && (Band == QRGroup2 || Band == PdkGroup)) {
            const QString value = field ? field->AsString() : QString();
            for (TQRCustomBand *footer : {PdkFooter, Footer})
                for (TQRPrintable *p : footer->Printables())
                    if (auto *label = dynamic_cast<TQRLabel *>(p); label && label->Tag() == 94)
                        label->SetCaption(value);
        }
    }
}

// ---- The report

namespace StdReport {

void ShowStandardReport(const QString &ReportName, const QString &FilterFields, const QString &SQL,
                        const QString &Season, bool ShowDetails, TStdReportOptions Options, const QString &Caption,
                        const QString &ItemField, const QString &DatabaseName, TReportBeforePrint ReportBeforePrint,
                        TLabelPrintHook PrintHook, const dbUtil::TBoundValues &Values)
{
    // The form is declared before the guard, so on any exit, early return or exception included,
    // the guard closes the queries while the form still exists.
    auto form = T_StdListingForm::Create<T_StdListingForm1>();
    Global::BeginBusyCursor();
    const auto cleanUp = qScopeGuard([&] {
        Global::ResetBusyCursor();
        dbUtil::SafeCloseDataset(form->Qry);
        if (form->DefQry)
            dbUtil::SafeCloseDataset(form->DefQry.get());
        form->DefQry.reset();
        Global::ResetBusyCursor();
    });
    form->ReportName = ReportName;
    form->FilterFields = FilterFields;
    form->ItemField = ItemField;
    form->ShowDetails = ShowDetails;
    form->Options = Options;

    // The program keeps the queries database open under this name.
    form->DefQry = std::make_unique<TovQuery>();
    form->DefQry->SetDatabaseName(dbUtil::QueriesAlias);
    form->DefQry->SetSQL(DefinitionSQL());
    form->DefQry->ParamByName(QStringLiteral("Report")).SetAsString(ReportName);
    // A plain search for the letters anywhere in the SQL, whatever their case; it switches on the
    // farm test in QryFilterRecord.
    form->SQLMentionsFarms = SQL.toLower().contains(QLatin1String("farm"));
    dbUtil::SafeOpenDataset(form->DefQry.get());
    if (!form->DefQry->Active() || form->DefQry->IsEmpty()) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Problem"),
                                   QStringLiteral("Report: %1 could not be located in Standard Reports table.").arg(ReportName),
                                   VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    // The listing's own start of report runs first, then the caller's.
    if (ReportBeforePrint) {
        // The handler already on the report is copied and called first. The caller's handler then
        // sees its print flag and has the last word on it.
        auto base = form->QR.BeforePrint;
        form->QR.BeforePrint = [base, ReportBeforePrint](TQuickRep *report, bool &print) {
            if (base)
                base(report, print);
            ReportBeforePrint(report, print);
        };
    }
    // Has to be set before the LoadBand calls, which copy it to the items they load.
    form->PrintHook = PrintHook;
    TField *orientation = form->DefQry->FindField(QStringLiteral("Orientation"));
    // A value of 1 means landscape; any other value, or no such column, means portrait.
    form->QR.SetOrientation(orientation && orientation->AsInteger() == 1 ? poLandscape : poPortrait);
    // Puts the page number and advert against the right edge: on a parent 1000 wide, an item 80
    // wide goes to 920. It follows the orientation because that may change the parent's width.
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(form->Page2), static_cast<TQRPrintable *>(form->Advert)})
        if (item && item->Parent())
            item->SetLeft(item->Parent()->Width() - item->Width());

    form->LoadBand(QStringLiteral("ColHead"), true);
    form->LoadBand(QStringLiteral("QRGroup2"), false);
    form->LoadBand(QStringLiteral("PdkGroup"), false);
    form->LoadBand(QStringLiteral("Details"), true);
    form->LoadBand(QStringLiteral("ProjectHeader"), false);
    // Comes after Details is loaded, since its definition may set a height that would undo this.
    if (!ShowDetails) {
        form->Details->SetHeight(0);
        form->Details->Frame() = TQRFrame();
    }
    for (const char *band : {"PdkFooter", "Footer", "Summary", "PageFooter", "ProjectFooter"})
        form->LoadBand(QLatin1String(band), false);

    // The caller's caption wins over the stored one, which is used only when none was passed.
    TField *stored = form->DefQry->FindField(QStringLiteral("Caption"));
    const QString caption = !Caption.isEmpty() ? Caption : UnquoteDefinitionText(stored ? stored->AsString() : QString());
    form->SetCaption(caption);
    form->QRTitle->SetCaption(ReportTitle(caption, Season, ShowDetails));
    // With one season chosen its column would repeat the same value, so season and year items are
    // switched off. This needs the bands loaded, as it searches their items.
    if (Season != QLatin1String("9999") && IsSingleSeason(Season))
        form->EnableItemsByText(QStringLiteral("season,year"), false);

    dbUtil::SafeCloseDataset(form->DefQry.get());
    form->Details->SetEnabled(ShowDetails);
    form->DisableBusinessUnitGroup();

    form->Qry->Close();
    form->Qry->SetSQL(QString());
    // Without a name the query stays on the current data alias given in FormCreate.
    if (!DatabaseName.isEmpty())
        form->Qry->SetDatabaseName(DatabaseName);
    form->Qry->SetSQL(SQL);
    // Binding follows the SQL, whose parameters it fills, and comes before the open that uses
    // them.
    dbUtil::BindValues(*form->Qry, Values);
    form->Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(form->Qry);

    if (Options & sroBuildColumns) {
        const TLoadColumnInfo &info = LoadColumnInfo();
        TStringList columns;
        for (const QString &name : info.ColumnList)
            columns.Add(name);
        // The four templates pair with the bands in order: business-unit footer, PdkFooter, Footer
        // and Summary. Column widths lie between 45 and 80, and the page may turn to landscape.
        // The local copy is passed because BuildColumns takes a list it may change.
        form->BuildColumns(&form->QR, columns, form->ColHead, form->Details, form->GroupBusinessUnitFooter,
                           form->PdkFooter, form->Footer, form->Summary, info.UseShortNames, info.MasterTable,
                           info.ValueMask, info.BusinessUnitTotalExpr, info.PdkTotalExpr, info.FooterTotalExpr,
                           info.SummaryTotalExpr, 45, 80, true, false, false);
    }
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace StdReport
