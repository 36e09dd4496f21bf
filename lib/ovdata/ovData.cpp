#include "lib/ovdata/ovData.h"

#include <typeinfo>

TMSDataSetOptions TMSDataSetOptions::PublishedDefaults() {
  TMSDataSetOptions o;
  o.CursorUpdate = true;
  o.QueryIdentity = true;
  o.StrictUpdate = true;
  o.TrimFixedChar = true;
  o.LongStrings = true;
  o.RemoveOnRefresh = true;
  return o;
}

TovDataSetProperties::TovDataSetProperties() : FControlType(std::make_unique<TStringList>()) {}

TovDataSetProperties::~TovDataSetProperties() = default;

void TovDataSetProperties::CallDatabaseBeforePost(TDBDataSet* dataSet) {
  // Asked of every row posted: the exact type is told first, without the walk of a cast.
  TDatabase* d = dataSet->Database();
  if (!d) return;
  auto* db = typeid(*d) == typeid(TovDatabase) ? static_cast<TovDatabase*>(d) : dynamic_cast<TovDatabase*>(d);
  if (db && db->BeforePost) db->BeforePost(dataSet);
}

void TovTable::DoBeforePost() {
  TTable::DoBeforePost();
  CallDatabaseBeforePost(this);
}

std::unique_ptr<TField> TovTable::MakeField(TFieldType type, const QString& name, int size) {
  if (type == ftLargeint) return std::make_unique<TIntegerField>(name);
  return TTable::MakeField(type, name, size);
}

void TovQuery::DoBeforePost() {
  TQuery::DoBeforePost();
  CallDatabaseBeforePost(this);
}

TovDatabase::TovDatabase(TSession* session)
    : TDatabase(session ? session : ovData::ovSession()), FAbout(std::make_unique<TStringList>()) {}

TovDatabase::~TovDatabase() = default;

TStringList& TovDatabase::About() {
  FAbout->Clear();
  FAbout->Add(QStringLiteral("Mode=Microsoft JET"));
  return *FAbout;
}

void TovDatabase::GetTableNames(TStringList& list, bool systemTables) {
  TSession* s = Session() ? Session() : ovData::ovSession();
  s->GetTableNames(DatabaseName(), QStringLiteral("*"), false, systemTables, list);
}

void TovDatabase::SetAliasName(const QString& v) {
  TDatabase::SetAliasName(v);
  TovSession* s = ovData::ovSession();
  if (s && s->OnDatabaseAliasChange) s->OnDatabaseAliasChange(this);
}

namespace ovData {

void Initialise() {
  if (dynamic_cast<TovSessionList*>(&Sessions()) && dynamic_cast<TovSession*>(Sessions().FindSession(QStringLiteral("Default"))))
    return;
  // The engine's own list (with its default session) gives way to the library's.
  auto list = std::make_unique<TovSessionList>();
  TSession* s = list->Adopt(std::make_unique<TovSession>(QStringLiteral("Default")));
  list->SetCurrentSession(s);
  SetSessions(std::move(list));
}

TovSession* ovSession() {
  Initialise();
  return static_cast<TovSession*>(&Session());
}

TovSessionList* ovSessions() {
  Initialise();
  return static_cast<TovSessionList*>(&Sessions());
}

}  // namespace ovData
