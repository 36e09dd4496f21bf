#pragma once
// An xBase record-engine call layer over an ordinary dataset reached through a data source. Positioning,
// reading fields, deleting, posting, filtering and emptying act on the dataset.

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"

#include <memory>

class TApollo;

class TApolloDataLink : public TDataLink {
public:
    explicit TApolloDataLink(TApollo *apollo) : FApollo(apollo) {}

protected:
    void ActiveChanged() override;

private:
    TApollo *FApollo;
};

class TApollo {
public:
    TApollo();
    ~TApollo();

    TDataSource *GetDataSource() const { return FLink->DataSource(); }
    void SetDataSource(TDataSource *ds);
    TDataSet *DataSet() const { return FDataSet; }
    TStringList &ExtraIndexes() { return *FExtraIndexes; }
    void SetExtraIndexes(const TStringList &) {}
    QString Filter() const { return FFilter; }
    void SetFilter(const QString &) {}
    bool TurboRead() const { return false; }
    void SetTurboRead(bool) {}

    void Append();
    void AppendBlank() { Append(); }
    bool Bof() const;
    bool Eof() const;
    void Commit();
    void Delete();
    int Skip(int n);
    double GetDouble(const QString &field) const;
    int GetInteger(const QString &field) const;
    int GetLong(const QString &field) const { return GetInteger(field); }
    bool GetLogical(const QString &field) const;
    // A string field comes back padded with blanks to its declared width.
    QString GetString(const QString &field) const;
    bool IsActive() const;
    // xBase filter expression onto the table's filter: "" clears it.
    void Query(const QString &expr);
    void Zap();
    void CopyFile(const QString &name);

private:
    friend class TApolloDataLink;
    TDataSet *FDataSet = nullptr;
    std::unique_ptr<TStringList> FExtraIndexes;
    std::unique_ptr<TApolloDataLink> FLink;
    QString FFilter;
};

enum TApolloDateFrmt { dfAmerican, dfAnsi, dfBritish, dfFrench, dfGerman, dfItalian, dfSpanish };

// Date settings of the engine, applied to the process-wide format settings.
class TApolloEnv {
public:
    bool Century() const { return FCentury; }
    void SetCentury(bool b);
    TApolloDateFrmt DateFormat() const { return FDateFormat; }
    void SetDateFormat(TApolloDateFrmt f);
    bool Exact() const { return false; }
    void SetExact(bool) {}
    int LockTimeout() const { return 0; }
    void SetLockTimeout(int) {}
    int MemoBlockSize() const { return 0; }
    void SetMemoBlockSize(int) {}
    bool SoftSeek() const { return false; }
    void SetSoftSeek(bool) {}
    bool Deleted() const { return false; }
    void SetDeleted(bool) {}
    int ErrorLevel() const { return 0; }
    int ServerLoaded() const { return 0; }

private:
    bool FCentury = false;
    TApolloDateFrmt FDateFormat = dfAmerican;
};
