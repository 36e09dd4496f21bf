#pragma once
// The base of every listing report: one report QR over one query Qry with a fixed set of bands, never shown
// itself. A report unit creates a descendant (through Create, which runs FormCreate after the descendant's own
// design), gives Qry its SQL, fills the bands it needs, sets captions and calls QR.Preview(); the report unit
// frees the listing afterwards.
//
// The base supplies the page furniture (title, trading name, "Page n" and, when printed, "Page n of N", footer
// with date, preparer and advert, the report logo), puts the user's terminology and currency symbol into every
// label just before preview, and lays out run-time value columns (BuildColumns).

#include "lib/ovdata/ovData.h"
#include "platform/report/QuickRpt.h"
#include "platform/rtl/Classes.h"

#include <QString>

#include <memory>

class TovQuery;

class T_StdListingForm {
public:
    explicit T_StdListingForm(const QString &Caption = QStringLiteral("Report Title"));
    virtual ~T_StdListingForm();
    T_StdListingForm(const T_StdListingForm &) = delete;
    T_StdListingForm &operator=(const T_StdListingForm &) = delete;

    // Makes a listing and runs its set-up (FormCreate) once the descendant's design is complete.
    template <class T, class... A> static std::unique_ptr<T> Create(A &&...args)
    {
        auto form = std::make_unique<T>(std::forward<A>(args)...);
        form->FormCreate();
        return form;
    }

    // The form's caption: the report title's caption and the preview's title.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &v)
    {
        FCaption = v;
        QR.SetReportTitle(v);
    }
    // The class name: the context of the terminology replacement.
    virtual QString ClassName() const { return QStringLiteral("T_StdListingForm"); }

    // Set-up, steps 1-10; descendants that add their own call the base first.
    virtual void FormCreate();

    // Fields of the base.
    bool ExportAllowed = true;
    int PagesCounted = 0;
    TStringList ColumnList;

    TQuickRep QR;
    std::unique_ptr<TovQuery> QryOwner;
    TovQuery *Qry;

    TQRBand *PageHeaderBand, *Title, *ColHead, *Details, *PdkFooter, *ProjectFooter, *Footer,
        *GroupBusinessUnitFooter, *Summary, *PageFooter;
    TQRGroup *GroupBusinessUnit, *ProjectHeader, *QRGroup2, *PdkGroup;

    TQRLabel *TradingName, *lblOF, *PageOfPages, *QRTitle, *lblBusinessUnitGroupTitle, *QRLabel22, *QRLabel21,
        *QRLabel23, *lblGroupBusinessUnitFooterTotals, *Total, *MCTradingName, *Advert;
    TQRImage *QRReportLogoPerPage, *QRReportLogo;
    TQRSysData *Page2, *Page3, *QRSysData1;
    TQRDBText *lblGroupBusinessUnitName;

    // Clears GroupByBusinessUnit and takes the business-unit group and its footer out of the report.
    void DisableBusinessUnitGroup();
    // The trading name on reports: the current client dataset's name, in enterprise mode that of the client
    // (empty for an ID of 0 or less).
    static QString GetTradingName(int ClientID);
    void AlignFooterLabels();
    void LocaliseLabels();
    int MemoTextHeight(const TQRMemo *Memo) const;
    int CountWrappedLines(const TQRLabel *Label) const;

    // Lays out one value column per key of ColumnList (see the .cpp for the rules). Templates: "$" stands for the
    // column's field ("Sum($)"); an empty template makes no total on its band. Any band may be null.
    virtual void BuildColumns(TQuickRep *Report, TStringList &Columns, TQRCustomBand *ColHeadBand,
                              TQRCustomBand *DetailBand, TQRCustomBand *Total1, TQRCustomBand *Total2,
                              TQRCustomBand *Total3, TQRCustomBand *Total4, bool UseShortNames,
                              const QString &LookupTable, const QString &Mask, const QString &Template1,
                              const QString &Template2, const QString &Template3, const QString &Template4,
                              int MinWidth, int MaxWidth, bool AllowLandscape, bool HeadingAutoStretch,
                              bool HeadingWordWrap);

    // A fixed-width label or data text (17 high) placed on a band.
    static TQRLabel *AddLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top,
                              int Width);
    static TQRDBText *AddDBText(TQRCustomBand *Band, const QString &Name, const QString &Field, int Left, int Top,
                                int Width);

    // The listing a report belongs to; nullptr for a report that is not a listing's QR.
    static T_StdListingForm *ListingOf(const TQRBaseReport *Report);

    // Key of a blank-headed spacer column.
    static const QString SpacerKey;

protected:
    // Before the title band prints; descendants adjust the title band.
    virtual void TitleBeforePrint(TQRCustomBand *, bool &) {}
    // Report start, end of each page, printer settings applied, before preview.
    virtual void QRStartReport();
    virtual void QREndPage();
    virtual void QRApplyPrinterSettings();
    virtual void QRPreview();

private:
    void LoadLogo(TQRImage *Image, const QString &FileName);

    QString FCaption;
};
