// The rows a dataset buffers: values kept flat (as read and as appended) read back as they were written, and
// statements kept prepared between opens follow the schema.
#include "DbFixture.h"

#include "platform/db/Engine.h"
#include "platform/db/RowStore.h"
#include "platform/rtl/TextCodec.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <optional>

using namespace SysUtils;

namespace {

class RowBufferTest : public DbFixture {};

TEST(RowStoreTest, ValuesReadBackWithTheirKinds) {
  const QString longText = QString(70000, QChar(u'Ω')) + QStringLiteral("end");  // larger than a block's quarter
  const QList<QVariant> values = {
      QVariant(),          QVariant(7),           QVariant(qint64(1) << 40), QVariant(true),
      QVariant(false),     QVariant(-2.5),        QVariant(QString()),       QVariant(QStringLiteral("Paddock 🐄 Ωmega")),
      QVariant(longText),  QVariant(QByteArray("\0\1\2", 3)), QVariant(QStringLiteral("a")),
  };
  TRowStore store;
  store.Reset(int(values.size()));
  // Enough records to fill several blocks of cells and of text.
  for (int rec = 0; rec < 5000; ++rec) {
    ASSERT_EQ(store.AddRecord(), rec);
    for (int c = 0; c < values.size(); ++c)
      if (c != 8 || rec % 1000 == 0) store.Set(rec, c, values[c]);
  }
  for (int rec : {0, 1, 2047, 2048, 4999}) {
    for (int c = 0; c < values.size(); ++c) {
      if (c == 8 && rec % 1000 != 0) {
        EXPECT_TRUE(store.IsNull(rec, c));
        continue;
      }
      const QVariant got = store.Value(rec, c);
      EXPECT_EQ(got, values[c]) << "record " << rec << ", column " << c;
      EXPECT_EQ(got.isNull(), values[c].isNull()) << "record " << rec << ", column " << c;
      EXPECT_EQ(got.typeId(), values[c].typeId()) << "record " << rec << ", column " << c;
    }
  }
  // A row of values taken whole (as a posted row is) gives the cells Set gives, a null of a type included, and
  // leaves every value empty.
  QList<QVariant> row = values;
  row << QVariant(QMetaType::fromType<int>()) << QVariant(QMetaType::fromType<QString>());
  TRowStore set, taken;
  set.Reset(int(row.size()));
  taken.Reset(int(row.size()));
  set.AddRecord();
  taken.AddRecord();
  for (int c = 0; c < row.size(); ++c) set.Set(0, c, row[c]);
  taken.Take(0, row);
  for (int c = 0; c < row.size(); ++c) {
    EXPECT_EQ(taken.Kind(0, c), set.Kind(0, c)) << "column " << c;
    EXPECT_EQ(taken.Value(0, c), set.Value(0, c)) << "column " << c;
    EXPECT_FALSE(row[c].isValid()) << "column " << c;
  }

  // Text is converted back whole, however it was given.
  store.SetUtf8(3, 10, "caf\xC3\xA9", 5);
  EXPECT_EQ(store.Value(3, 10).toString(), QStringLiteral("café"));
  store.SetNull(3, 10);
  EXPECT_TRUE(store.Value(3, 10).isNull());
}

// A store that may spill keeps a few blocks of cells in memory and the rest in its file: every record reads back
// in any order, cells changed after their block went out are kept, the cells handed out stay valid while other
// blocks come and go, and where no file can be made every block stays in memory.
TEST(RowStoreTest, ASpillingStoreKeepsAFewBlocksAndReadsEveryRecordBack) {
  constexpr int records = 60000;  // 3 cells a record: 8192 records a block, 8 blocks
  const auto fill = [](TRowStore& store) {
    store.Reset(3, /*spill=*/true);
    for (int rec = 0; rec < records; ++rec) {
      const TRowStore::TOut out = store.Out(store.AddRecord());
      TRowStore::SetInt32(out, 0, rec);
      TRowStore::SetDouble(out, 1, rec * 0.5);
      if (rec % 7 == 0) store.SetText(out, 2, QStringLiteral("r%1").arg(rec));
    }
  };
  const auto check = [](const TRowStore& store, int rec, int first) {
    ASSERT_EQ(store.Value(rec, 0), QVariant(first)) << "record " << rec;
    ASSERT_EQ(store.Value(rec, 1), QVariant(rec * 0.5)) << "record " << rec;
    if (rec % 7 == 0) ASSERT_EQ(store.Value(rec, 2), QVariant(QStringLiteral("r%1").arg(rec))) << "record " << rec;
    else ASSERT_TRUE(store.IsNull(rec, 2)) << "record " << rec;
  };
  TRowStore store;
  fill(store);
  EXPECT_EQ(store.RecordCount(), records);
  EXPECT_LE(store.ResidentBlocks(), TRowStore::MaxResident);
  EXPECT_EQ(store.ResidentBlocks() + store.SpilledBlocks(), 8);
  const TRowStore::TCells held = store.Cells(5);
  for (int rec = records - 1; rec >= 0; --rec) check(store, rec, rec);
  for (int step : {8192, 997, 1})
    for (int rec = 0; rec < records; rec += step) check(store, rec, rec);
  EXPECT_EQ(TRowStore::Value(held, 0), QVariant(5));
  EXPECT_EQ(TRowStore::Value(held, 1), QVariant(2.5));

  // Cells changed in blocks written out before, one block after another.
  for (int rec = 0; rec < records; rec += 1000) store.SetInt32(rec, 0, -rec);
  store.SetNull(records - 1, 1);
  for (int rec = records - 2; rec >= 0; --rec) check(store, rec, rec % 1000 == 0 ? -rec : rec);
  EXPECT_TRUE(store.IsNull(records - 1, 1));
  // Records added once the blocks before went out.
  store.SetInt32(store.AddRecord(), 0, 77);
  check(store, 0, 0);
  EXPECT_EQ(store.Value(records, 0), QVariant(77));
  EXPECT_TRUE(store.IsNull(records, 1));

  // A store read again starts over: nothing of the last read shows.
  fill(store);
  for (int rec = 0; rec < records; rec += 1000) check(store, rec, rec);

  // The file cannot be written (as on a full disk: no file may grow past a few bytes): the blocks stay in memory
  // and read back the same.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{4096, limit.rlim_max};
  const auto noSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TRowStore kept;
  fill(kept);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, noSignal);
  EXPECT_EQ(kept.SpilledBlocks(), 0);
  EXPECT_EQ(kept.ResidentBlocks(), 8);
  for (int rec = records - 1; rec >= 0; rec -= 13) check(kept, rec, rec);
}

// Texts of every length, ASCII and with one character beyond it first, in the middle or last, read back whole as
// non-null strings.
TEST(RowStoreTest, TextsOfEveryLengthReadBackWhole) {
  TRowStore store;
  store.Reset(4);
  TRowStore utf8;
  utf8.Reset(4);
  for (int len = 0; len <= 70; ++len) {
    QString ascii;
    for (int i = 0; i < len; ++i) ascii += QChar(u'!' + (i * 7) % 94);
    const int rec = store.AddRecord();
    store.SetText(rec, 0, ascii);
    QList<QString> wide;
    for (int at : {0, len / 2, len - 1}) {
      QString w = ascii;
      if (len > 0) w[at] = QChar(u'\u00e9');
      wide << w;
    }
    for (int c = 1; c <= 3; ++c) store.SetText(rec, c, wide[c - 1]);
    // The same texts as SQLite gives them (UTF-8), in a second store: read back whole, their width as a QString's.
    const int raw = utf8.AddRecord();
    const QList<QString> texts = QList<QString>{ascii} + wide;
    for (int c = 0; c < 4; ++c) {
      const QByteArray bytes = texts[c].toUtf8();
      utf8.SetUtf8(raw, c, bytes.constData(), bytes.size());
      EXPECT_EQ(utf8.Value(raw, c).toString(), texts[c]) << "length " << len << ", column " << c;
      EXPECT_EQ(utf8.TextLength(raw, c), texts[c].size()) << "length " << len << ", column " << c;
      EXPECT_EQ(store.TextLength(rec, c), texts[c].size()) << "length " << len << ", column " << c;
    }
    const QVariant got = store.Value(rec, 0);
    EXPECT_EQ(got.toString(), ascii) << "length " << len;
    EXPECT_EQ(got.typeId(), QMetaType::QString);
    EXPECT_FALSE(got.isNull()) << "length " << len;  // a stored text, even an empty one, is a value
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(store.Value(rec, c).toString(), wide[c - 1]) << "length " << len;
  }
}

// A text read that is the same as the last one read into its column shares its place (a listing's group values
// come in runs); a different text, or one read into another column, has its own, and every cell reads back its
// own text.
TEST(RowStoreTest, ARepeatedTextSharesThePlaceOfTheOneBefore) {
  TRowStore store;
  store.Reset(2);
  const QList<QByteArray> column0 = {"2024", "2024", "2025", "2024", "", "", "caf\xC3\xA9", "caf\xC3\xA9", "cafe"};
  for (int rec = 0; rec < column0.size(); ++rec) {
    store.AddRecord();
    store.SetUtf8(rec, 0, column0[rec].constData(), column0[rec].size());
    store.SetUtf8(rec, 1, "2024", 4);
  }
  const auto place = [&](int rec, int col) { return store.TextView(rec, col).utf16(); };
  EXPECT_EQ(place(1, 0), place(0, 0));
  EXPECT_NE(place(2, 0), place(1, 0));
  EXPECT_NE(place(3, 0), place(0, 0));  // only the last one read is looked at
  EXPECT_EQ(place(5, 0), place(4, 0));
  EXPECT_NE(place(0, 1), place(0, 0));
  EXPECT_EQ(place(8, 1), place(0, 1));
  for (int rec = 0; rec < column0.size(); ++rec) {
    EXPECT_EQ(store.Value(rec, 0).toString(), QString::fromUtf8(column0[rec])) << rec;
    EXPECT_EQ(store.Value(rec, 1).toString(), QStringLiteral("2024")) << rec;
  }
  store.Clear();
  store.Reset(2);
  store.AddRecord();
  store.SetUtf8(0, 0, "2024", 4);
  EXPECT_EQ(store.Value(0, 0).toString(), QStringLiteral("2024"));
}

// Texts read back share the store's buffers: each string stays whole and terminated after the store is cleared,
// and changing one, alone or shared, changes no other nor the store.
TEST(RowStoreTest, TextsReadBackOutliveTheStoreAndChangeAlone) {
  TRowStore store;
  store.Reset(3);
  const QByteArray bom = "\xEF\xBB\xBF" "caf\xC3\xA9";
  for (int rec = 0; rec < 2000; ++rec) {  // several text buffers
    store.AddRecord();
    const QByteArray ascii = "Paddock " + QByteArray::number(rec);
    store.SetUtf8(rec, 0, ascii.constData(), ascii.size());
    store.SetUtf8(rec, 1, bom.constData(), bom.size());
    store.SetText(rec, 2, rec == 999 ? QString(5000, QChar(u'Ω')) : QStringLiteral("Ω %1").arg(rec));
  }
  EXPECT_EQ(store.Value(7, 1).toString(), TextCodec::FromUtf8(bom.constData(), bom.size()));
  QString first = store.Value(0, 0).toString();
  QString shared = first;
  first += QStringLiteral(" changed");
  EXPECT_EQ(shared, QStringLiteral("Paddock 0"));
  EXPECT_EQ(store.Value(0, 1).toString(), TextCodec::FromUtf8(bom.constData(), bom.size()));
  EXPECT_EQ(store.Value(0, 0).toString(), QStringLiteral("Paddock 0"));
  QStringList kept;
  for (int rec : {0, 1, 999, 1999}) kept << store.Value(rec, 0).toString() << TRowStore::String(store.Cells(rec), 2);
  QString alone = store.Value(1999, 2).toString();
  store.Clear();
  for (int k = 0; k < kept.size(); ++k) {
    const int rec = QList<int>{0, 1, 999, 1999}[k / 2];
    const QString want = k % 2 == 0 ? QStringLiteral("Paddock %1").arg(rec)
                         : rec == 999 ? QString(5000, QChar(u'Ω')) : QStringLiteral("Ω %1").arg(rec);
    EXPECT_EQ(kept[k], want);
    EXPECT_EQ(kept[k].utf16()[kept[k].size()], 0) << k;
  }
  // A string sharing its buffer with another kept one changes alone; the last holder of a buffer writes in it.
  alone.append(QStringLiteral(" and more"));
  EXPECT_EQ(alone, QStringLiteral("Ω 1999 and more"));
  EXPECT_EQ(kept.last(), QStringLiteral("Ω 1999"));
  TRowStore single;
  single.Reset(1);
  single.AddRecord();
  single.SetText(0, 0, QStringLiteral("one"));
  QString last = single.Value(0, 0).toString();
  single.Clear();
  last.prepend(QStringLiteral("only ")).append(QStringLiteral(" text"));
  EXPECT_EQ(last, QStringLiteral("only one text"));
  EXPECT_EQ(last.utf16()[last.size()], 0);
  // A store cleared and filled again (a lookup opened and closed) writes into its first buffer again only while
  // no string read from it is still held: the text held after the second round stays as it was read.
  TRowStore again;
  QString held;
  for (int round = 0; round < 3; ++round) {
    again.Reset(1);
    again.AddRecord();
    const QByteArray text = "round " + QByteArray::number(round);
    again.SetUtf8(0, 0, text.constData(), text.size());
    EXPECT_EQ(again.Value(0, 0).toString(), QString::fromLatin1(text));
    if (round == 1) held = again.Value(0, 0).toString();
  }
  again.Clear();
  EXPECT_EQ(held, QStringLiteral("round 1"));
}

TEST_F(RowBufferTest, AppendedRowsReadBackAsWrittenAndStayEditable) {
  MakeTable("Appended", {{"ID", ftAutoInc}, {"Count", ftInteger}, {"Name", ftString, 40}, {"Area", ftFloat},
                         {"Cost", ftCurrency}, {"Current", ftBoolean}, {"TheDate", ftDateTime}, {"Notes", ftMemo}},
            {"PrimaryKey:ID:p"});
  auto t = Table("Appended");
  t->Open();
  const int rows = 3000;  // more than one block of the flat store
  auto name = [](int i) { return QStringLiteral("Ωmega %1 🐄").arg(i); };
  TBookmark middle = 0;
  // Texts beyond ASCII only after a run of plain letters: in the last few characters, in the last four, further in.
  const QHash<int, QString> notes = {{77, QStringLiteral("Paddock number 77 by the café")},
                                     {78, QStringLiteral("Paddock number 78 by the «c»")},
                                     {79, QStringLiteral("Paddock number 79, then Ωmega 🐄 and the rest")}};
  Db->StartTransaction();
  for (int i = 0; i < rows; ++i) {
    t->Append();
    t->FieldByName("Count")->SetAsInteger(i);
    if (i % 5 != 0) t->FieldByName("Name")->SetAsString(name(i));
    t->FieldByName("Area")->SetAsFloat(i * 0.25);
    t->FieldByName("Cost")->SetAsCurrency(i * 1.00005);
    t->FieldByName("Current")->SetAsBoolean(i % 2 == 0);
    t->FieldByName("TheDate")->SetAsDateTime(38051 + i);
    if (i == 1234) t->FieldByName("Notes")->SetAsString(QString(100000, QChar('x')));
    if (notes.contains(i)) t->FieldByName("Notes")->SetAsString(notes.value(i));
    t->Post();
    if (i == 1501) middle = t->GetBookmark();
  }
  Db->Commit();
  // An insert before the current row goes in the middle of the buffer.
  t->First();
  t->Next();
  t->Insert();
  t->FieldByName("Count")->SetAsInteger(-1);
  t->FieldByName("Name")->SetAsString(QStringLiteral("inserted"));
  t->Post();
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_EQ(t->RecordCount(), rows + 1);

  // What the buffer holds, row by row, equals what a fresh read of the file gives.
  auto check = Query("SELECT ID, Count, Name, Area, Cost, Current, TheDate, Notes FROM Appended ORDER BY ID");
  check->Open();
  ASSERT_EQ(check->RecordCount(), rows + 1);
  QHash<int, QList<QVariant>> stored;
  for (check->First(); !check->Eof(); check->Next()) {
    QList<QVariant> row;
    for (int f = 0; f < check->FieldCount(); ++f) row << check->Field(f)->Value();
    stored.insert(check->Field(0)->AsInteger(), row);
  }
  int seen = 0;
  for (t->First(); !t->Eof(); t->Next(), ++seen) {
    const QList<QVariant> want = stored.value(t->FieldByName("ID")->AsInteger());
    ASSERT_EQ(want.size(), 8) << "row " << seen;
    for (int f = 0; f < 8; ++f) {
      const QVariant have = t->FieldByName(check->Field(f)->FieldName())->Value();
      EXPECT_EQ(have, want[f]) << "row " << seen << ", field " << f;
      EXPECT_EQ(have.typeId(), want[f].typeId()) << "row " << seen << ", field " << f;
    }
  }
  EXPECT_EQ(seen, rows + 1);

  t->GotoBookmark(middle);
  EXPECT_EQ(t->FieldByName("Count")->AsInteger(), 1501);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), name(1501));
  EXPECT_EQ(t->FieldByName("Cost")->AsCurrency(), 1501.075);  // 1501.07505 kept to four places, half to even
  EXPECT_FALSE(t->FieldByName("Current")->AsBoolean());
  t->Edit();
  EXPECT_EQ(t->FieldByName("Name")->OldValue().toString(), name(1501));
  t->FieldByName("Name")->SetAsString(QStringLiteral("edited"));
  t->FieldByName("Cost")->SetAsCurrency(0.12345);
  t->Post();
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "edited");
  EXPECT_EQ(t->FieldByName("Cost")->AsCurrency(), 0.1234);  // as stored
  t->Refresh();
  ASSERT_TRUE(t->Locate("Count", 1501));
  EXPECT_EQ(t->FieldByName("Cost")->AsCurrency(), 0.1234);
  EXPECT_EQ(t->FieldByName("Name")->AsString(), "edited");
  ASSERT_TRUE(t->Locate("Count", 1234));
  EXPECT_EQ(t->FieldByName("Notes")->AsString().size(), 100000);
  for (auto n = notes.cbegin(); n != notes.cend(); ++n) {
    ASSERT_TRUE(t->Locate("Count", n.key()));
    EXPECT_EQ(t->FieldByName("Notes")->AsString(), n.value());
  }
}

// A row appended where nothing watches its fields keeps its values in its record of the row store from Append on
// and is written from there; where something watches (a field's event, a data source, a calculated field, one
// set while the row is being filled) the row keeps variants and every event is raised. Either way the rows read
// back as the file holds them: texts cut to the field's size in whole characters, currency to four places,
// Yes/No, nulls, the counter and a column's default.
TEST_F(RowBufferTest, RowsAppendedWithOrWithoutWatchersReadBackAsTheFileHoldsThem) {
  MakeTable("Kept", {{"ID", ftAutoInc}, {"Name", ftString, 6}, {"Cost", ftCurrency}, {"Current", ftBoolean},
                     {"Count", ftInteger}, {"TheDate", ftDateTime}, {"Place", ftString, 10, false, "'Home'"}},
            {"PrimaryKey:ID:p"});
  struct TRowCase {
    const char* Label;
    std::optional<QString> Name;  // unset: left null
    std::optional<double> Cost;
    std::optional<bool> Current;
    std::optional<int> Count;
    QVariant WantName, WantCost, WantCurrent, WantCount;
  };
  const QString cow = QStringLiteral("🐄");
  const std::vector<TRowCase> rows = {
      {"quotes cut to six", QStringLiteral("O'Hara's \"farm\""), 2.34567, true, 7, QStringLiteral("O'Hara"), 2.3457, true, 7},
      {"letters beyond Latin-1", QString(QStringLiteral("Ωμέγα") + cow + QStringLiteral("xy")), 10.12344, false, -3,
       QString(QStringLiteral("Ωμέγα") + cow), 10.1234, false, -3},
      {"pairs cut whole", cow.repeated(7), -0.99999, true, 0, cow.repeated(6), -1.0, true, 0},
      {"nulls", std::nullopt, std::nullopt, std::nullopt, std::nullopt, QVariant(), QVariant(), QVariant(), QVariant()},
      {"empty text and zeros", QString(), 0.0, false, 0, QString(), 0.0, false, 0},
  };
  struct TWatcher {
    const char* Label;
    std::function<void(TTable&, int& events)> BeforeOpen;  // what watches, set on the closed table
    std::function<void(TTable&, int& events)> InInsert;    // or set while a row is being filled
    bool InStore;  // whether the rows are still in the store once filled
  };
  TDataSource source;
  TFuncDataLink link;
  const std::vector<TWatcher> watchers = {
      {"nothing", nullptr, nullptr, true},
      {"a field's change event", [](TTable& t, int& n) {
         t.Open();
         t.FieldByName("TheDate")->OnChange = [&n](TField*) { ++n; };
       }, nullptr, false},
      {"a field's check", [](TTable& t, int& n) {
         t.Open();
         t.FieldByName("TheDate")->OnValidate = [&n](TField* f) { n += f->AsFloat() == 45000.5; };
       }, nullptr, false},
      {"a data link", [&](TTable& t, int& n) {
         t.Open();
         source.SetDataSet(&t);
         link.OnRecordChanged = [&n](TField* f) { n += f != nullptr; };
         link.SetDataSource(&source);
       }, nullptr, false},
      {"a calculated field", [](TTable& t, int& n) {
         TField::Attach(std::make_unique<TIntegerField>("Twice"), &t)->SetFieldKind(fkCalculated);
         t.OnCalcFields = [&n](TDataSet* d) {
           ++n;
           d->FieldByName("Twice")->SetAsInteger(d->FieldByName("Count")->AsInteger() * 2);
         };
         t.Open();
       }, nullptr, false},
      {"a change event set while filling", nullptr, [](TTable& t, int& n) {
         t.FieldByName("TheDate")->OnChange = [&n](TField*) { ++n; };
       }, false},
  };
  for (const TWatcher& w : watchers) {
    SCOPED_TRACE(w.Label);
    Exec("DELETE FROM Kept");
    auto t = Table("Kept");
    int events = 0;
    if (w.BeforeOpen) w.BeforeOpen(*t, events);
    if (!t->Active()) t->Open();
    for (const TRowCase& r : rows) {
      SCOPED_TRACE(r.Label);
      t->Append();
      if (r.Name) t->FieldByName("Name")->SetAsString(*r.Name);
      if (r.Cost) t->FieldByName("Cost")->SetAsCurrency(*r.Cost);
      if (w.InInsert) w.InInsert(*t, events);
      if (r.Current) t->FieldByName("Current")->SetAsBoolean(*r.Current);
      if (r.Count) t->FieldByName("Count")->SetAsInteger(*r.Count);
      t->FieldByName("TheDate")->SetAsDateTime(45000.5);
      EXPECT_EQ(t->InsertingIntoStore(), w.InStore);
      // The row being filled reads back what was set, wherever it keeps it.
      EXPECT_EQ(t->FieldByName("Name")->Value(), r.WantName);
      EXPECT_EQ(t->FieldByName("Current")->Value(), r.WantCurrent);
      t->Post();
      if (w.InInsert) t->FieldByName("TheDate")->OnChange = nullptr;
    }
    if (w.BeforeOpen || w.InInsert) {
      EXPECT_GT(events, 0);
    }
    auto file = Query("SELECT ID, Name, Cost, Current, Count, TheDate, Place FROM Kept ORDER BY ID");
    file->Open();
    ASSERT_EQ(file->RecordCount(), int(rows.size()));
    ASSERT_EQ(t->RecordCount(), int(rows.size()));
    t->First();
    for (const TRowCase& r : rows) {
      SCOPED_TRACE(r.Label);
      // Place is never set: the engine's default is read back.
      const QVariantList want = {file->FieldByName("ID")->Value(), r.WantName, r.WantCost, r.WantCurrent,
                                 r.WantCount, 45000.5, QStringLiteral("Home")};
      EXPECT_EQ(t->FieldByName("ID")->Value(), want[0]);
      EXPECT_FALSE(want[0].isNull());
      for (int f = 0; f < file->FieldCount(); ++f) {
        const QVariant buffered = t->FieldByName(file->Field(f)->FieldName())->Value();
        const QVariant stored = file->Field(f)->Value();
        EXPECT_EQ(buffered, want[f]) << file->Field(f)->FieldName().toStdString();
        EXPECT_EQ(stored, want[f]) << file->Field(f)->FieldName().toStdString();
        EXPECT_EQ(buffered.typeId(), stored.typeId()) << file->Field(f)->FieldName().toStdString();
      }
      if (t->FindField("Twice")) {
        EXPECT_EQ(t->FieldByName("Twice")->AsInteger(), 2 * r.Count.value_or(0));
      }
      t->Next();
      file->Next();
    }
    EXPECT_TRUE(t->Eof());
    link.SetDataSource(nullptr);
    source.SetDataSet(nullptr);
  }
}

// A post that fails leaves the row being inserted as it was, on either path, and the insert goes on; a row given
// up leaves nothing to the next one.
TEST_F(RowBufferTest, AFailedOrCancelledAppendLeavesTheRowAsItWas) {
  MakeTable("Strict", {{"ID", ftAutoInc}, {"Code", ftInteger, 0, true}, {"Name", ftString, 20}},
            {"PrimaryKey:ID:p", "ByCode:Code:u"});
  for (const bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "unwatched");
    Exec("DELETE FROM Strict");
    auto t = Table("Strict");
    t->Open();
    if (watched) t->FieldByName("Name")->OnChange = [](TField*) {};
    t->AppendRecord({QVariant(), 1, QStringLiteral("first")});
    // A required field left null is refused before the engine sees the row.
    t->Append();
    t->FieldByName("Name")->SetAsString(QStringLiteral("no code"));
    EXPECT_EQ(t->InsertingIntoStore(), !watched);
    EXPECT_THROW(t->Post(), EDatabaseError);
    // The engine refuses a second row of code 1: the row keeps what it was given.
    t->FieldByName("Code")->SetAsInteger(1);
    EXPECT_THROW(t->Post(), EDBEngineError);
    EXPECT_EQ(t->State(), dsInsert);
    EXPECT_EQ(t->FieldByName("Name")->AsString(), QStringLiteral("no code"));
    EXPECT_EQ(t->FieldByName("Code")->AsInteger(), 1);
    EXPECT_TRUE(t->FieldByName("ID")->IsNull());
    t->FieldByName("Code")->SetAsInteger(2);
    t->Post();
    // Given up: the next row starts empty.
    t->Append();
    t->FieldByName("Name")->SetAsString(QStringLiteral("given up"));
    t->FieldByName("Code")->SetAsInteger(9);
    t->Cancel();
    t->Append();
    EXPECT_TRUE(t->FieldByName("Name")->IsNull());
    EXPECT_TRUE(t->FieldByName("Code")->IsNull());
    t->FieldByName("Code")->SetAsInteger(3);
    t->Post();
    EXPECT_EQ(Column(*t, "Name"), QStringList({"first", "no code", ""}));
    EXPECT_EQ(Column(*t, "Code"), QStringList({"1", "2", "3"}));
    auto file = Query("SELECT Name, Code FROM Strict ORDER BY ID");
    file->Open();
    EXPECT_EQ(Column(*file, "Name"), QStringList({"first", "no code", ""}));
    EXPECT_TRUE(file->Locate("Code", 3));
    EXPECT_TRUE(file->FieldByName("Name")->IsNull());
  }
}

// Columns without a declared type take theirs from every value read: integers beyond 32 bits make a large
// integer, integers and fractions a float, and a text's width counts characters as a QString does (UTF-16),
// not UTF-8 bytes, so 200 Greek letters or 100 emoji stay a string while 256 letters make a memo.
TEST_F(RowBufferTest, ExpressionColumnsAreTypedFromEveryValueRead) {
  MakeTable("Texts", {{"ID", ftInteger}, {"Note", ftMemo}});
  const QString greek(200, QChar(u'Ω'));
  QString emoji;
  for (int i = 0; i < 100; ++i) emoji += QStringLiteral("🐄");
  const QString ascii(256, QChar('a'));
  auto t = Table("Texts");
  t->Open();
  const QList<QString> notes = {greek, emoji, QString(), QStringLiteral("short")};
  for (int i = 0; i < notes.size(); ++i) {
    t->Append();
    t->FieldByName("ID")->SetAsInteger(i + 1);
    if (!notes[i].isNull()) t->FieldByName("Note")->SetAsString(notes[i]);
    t->Post();
  }
  auto q = Query(QStringLiteral("SELECT ID, Note & '' AS Joined, ID * 3000000000 AS Big, ID + 1 AS Next, "
                                "IIf(ID = 1, 1.5, ID) AS Mixed FROM Texts ORDER BY ID"));
  q->Open();
  EXPECT_EQ(q->FieldByName("Joined")->DataType(), ftString);
  EXPECT_EQ(q->FieldByName("Joined")->Size(), 255);
  EXPECT_EQ(q->FieldByName("Big")->DataType(), ftLargeint);
  EXPECT_EQ(q->FieldByName("Next")->DataType(), ftInteger);
  EXPECT_EQ(q->FieldByName("Mixed")->DataType(), ftFloat);
  QStringList joined;
  QList<qint64> big;
  QList<int> next;
  QList<double> mixed;
  for (q->First(); !q->Eof(); q->Next()) {
    joined << q->FieldByName("Joined")->AsString();
    big << q->FieldByName("Big")->AsLargeInt();
    next << q->FieldByName("Next")->AsInteger();
    mixed << q->FieldByName("Mixed")->AsFloat();
    EXPECT_EQ(q->FieldByName("Next")->Value().typeId(), QMetaType::Int);
    EXPECT_EQ(q->FieldByName("Mixed")->Value().typeId(), QMetaType::Double);
  }
  EXPECT_EQ(joined, QStringList({greek, emoji, QString(), QStringLiteral("short")}));
  EXPECT_EQ(big, QList<qint64>({3000000000LL, 6000000000LL, 9000000000LL, 12000000000LL}));
  EXPECT_EQ(next, QList<int>({2, 3, 4, 5}));
  EXPECT_EQ(mixed, QList<double>({1.5, 2, 3, 4}));

  t->Append();
  t->FieldByName("ID")->SetAsInteger(5);
  t->FieldByName("Note")->SetAsString(ascii);
  t->Post();
  q->Close();
  q->Open();
  EXPECT_EQ(q->FieldByName("Joined")->DataType(), ftMemo);
  q->Last();
  EXPECT_EQ(q->FieldByName("Joined")->AsString(), ascii);
}

// A field read while browsing goes straight to the current row's cells, found once per row: every change of the
// buffer, the view or the row, including those that leave the position as it was, gives the new row's values.
TEST_F(RowBufferTest, FieldReadsFollowTheCurrentRowThroughEveryChange) {
  MakeTable("Paddocks", {{"ID", ftInteger}, {"Name", ftString, 20}, {"Area", ftFloat}}, {"PrimaryKey:ID:p"});
  for (int i = 1; i <= 5; ++i) Exec(QStringLiteral("INSERT INTO Paddocks VALUES (%1, 'P%1', %1.5)").arg(i));
  auto t = Table("Paddocks");
  t->Open();
  TField* name = t->FieldByName("Name");
  TField* area = t->FieldByName("Area");
  auto at = [&]() -> QString { return name->AsString() + QLatin1Char('/') + QString::number(area->AsFloat()); };
  EXPECT_EQ(at(), "P1/1.5");
  t->Next();
  EXPECT_EQ(at(), "P2/2.5");

  t->Edit();  // an edited row is read from its posted values
  name->SetAsString(QStringLiteral("edited"));
  t->Post();
  EXPECT_EQ(at(), "edited/2.5");
  t->Next();
  t->Prior();
  EXPECT_EQ(at(), "edited/2.5");

  t->Edit();  // and while editing, from its edit buffer
  area->SetAsFloat(9);
  EXPECT_EQ(at(), "edited/9");
  t->Cancel();
  EXPECT_EQ(at(), "edited/2.5");

  t->Insert();  // before the current row, which the new row replaces at the same position
  t->FieldByName("ID")->SetAsInteger(10);
  name->SetAsString(QStringLiteral("new"));
  area->SetAsFloat(10);
  t->Post();
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_EQ(at(), "new/10");
  t->Insert();
  t->Cancel();
  EXPECT_EQ(at(), "new/10");

  t->Delete();  // the next row takes the position
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_EQ(at(), "edited/2.5");

  t->First();
  EXPECT_EQ(at(), "P1/1.5");
  t->SetFilter(QStringLiteral("ID > 1"));  // the first row filtered out: position 1 is another row
  t->SetFiltered(true);
  EXPECT_EQ(at(), "edited/2.5");
  t->SetFiltered(false);
  EXPECT_EQ(at(), "P1/1.5");

  Exec("UPDATE Paddocks SET Name = 'changed', Area = 0.25 WHERE ID = 1");
  t->Refresh();
  EXPECT_EQ(at(), "changed/0.25");
  Exec("DELETE FROM Paddocks WHERE ID = 1");
  t->Close();
  t->Open();  // the same position in a new read, with new fields
  name = t->FieldByName("Name");
  area = t->FieldByName("Area");
  EXPECT_EQ(at(), "edited/2.5");

  // A temporary row (a grid's read) and the current one, read in turns.
  EXPECT_EQ(t->DisplayTextAt(2, name), "P4");
  EXPECT_EQ(at(), "edited/2.5");
  EXPECT_EQ(t->ValueAt(1, area).toDouble(), 3.5);
  EXPECT_EQ(at(), "edited/2.5");
}

// The typed readers take a browsed row's values straight from the row store; what they give (or raise) is what
// the same value gives as a variant, as it is read while the row is edited.
TEST_F(RowBufferTest, TypedReadsOfABrowsedRowGiveWhatTheirVariantsGive) {
  MakeTable("Mixed", {{"ID", ftInteger}, {"Count", ftInteger}, {"Big", ftLargeint}, {"Flag", ftBoolean},
                      {"Area", ftFloat}, {"Day", ftDateTime}, {"Name", ftString, 20}, {"Notes", ftMemo}},
            {"PrimaryKey:ID:p"});
  Exec("INSERT INTO Mixed VALUES (1, 7, 5000000000, -1, 2.5, 38051.25, 'North', 'a note')");
  Exec("INSERT INTO Mixed VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  Exec("INSERT INTO Mixed VALUES (3, -3, -1, 0, -0.5, 3, '', '')");
  Exec(QStringLiteral("INSERT INTO Mixed VALUES (4, 'abc', '12', 1, 1e300, 0.5, 'Ωmega 🐄', '17')"));
  auto t = Table("Mixed");
  t->Open();
  using TRead = std::function<QString(TField*)>;
  const QList<QPair<const char*, TRead>> readers = {
      {"AsString", [](TField* f) { return f->AsString(); }},
      {"AsLargeInt", [](TField* f) { return QString::number(f->AsLargeInt()); }},
      {"AsInteger", [](TField* f) { return QString::number(f->AsInteger()); }},
      {"AsFloat", [](TField* f) { return QString::number(f->AsFloat(), 'g', 17); }},
      {"AsBoolean", [](TField* f) { return QString::number(f->AsBoolean()); }},
      {"AsDateTime", [](TField* f) { return QString::number(f->AsDateTime(), 'g', 17); }},
      {"IsNull", [](TField* f) { return QString::number(f->IsNull()); }},
  };
  auto readAll = [&] {
    QStringList out;
    for (TField* f : t->Fields())
      for (const auto& [name, read] : readers) {
        QString got;
        try {
          got = read(f);
        } catch (const Exception& e) {
          got = QStringLiteral("raises ") + e.Message();
        }
        out << f->FieldName() + QLatin1Char('.') + QLatin1String(name) + QStringLiteral(": ") + got;
      }
    return out;
  };
  int rows = 0;
  for (t->First(); !t->Eof(); t->Next(), ++rows) {
    const QStringList browsed = readAll();
    t->Edit();
    const QStringList edited = readAll();
    t->Cancel();
    EXPECT_EQ(browsed, edited) << "row " << rows + 1;
  }
  EXPECT_EQ(rows, 4);
}

// Each arm of a compound SELECT is its own part of the statement; the rows of every arm read back whole, of every
// kind, nulls as nulls.
TEST_F(RowBufferTest, EveryArmOfACompoundSelectReadsBackWhole) {
  MakeTable("Paddocks", {{"ID", ftInteger}, {"Name", ftString, 20}, {"Area", ftFloat}});
  Exec("INSERT INTO Paddocks VALUES (1, 'North', 1.5)");
  Exec("INSERT INTO Paddocks VALUES (2, NULL, 2.5)");
  Exec(QStringLiteral("INSERT INTO Paddocks VALUES (3, 'Ωmega', NULL)"));
  auto q = Query(QStringLiteral("SELECT ID, Name, Area FROM Paddocks WHERE ID < 3 UNION ALL "
                                "SELECT ID * 100, Name & '!', 2 * Area FROM Paddocks UNION ALL "
                                "SELECT 7, 'seven', 7.25"));
  q->Open();
  QStringList rows;
  for (; !q->Eof(); q->Next()) {
    QStringList row;
    for (int f = 0; f < 3; ++f) {
      const QVariant v = q->Field(f)->Value();
      row << (v.isNull() ? QStringLiteral("null") : v.toString());
    }
    rows << row.join(QLatin1Char('|'));
  }
  EXPECT_EQ(rows, QStringList({"1|North|1.5", "2|null|2.5", "100|North!|3", "200|!|5", "300|Ωmega!|null",
                               "7|seven|7.25"}));
}

// The data layer's kept memory given back (as a large report does before it makes its pages), also inside a
// write transaction: the rows read stay, the written ones are committed, and reads go on.
TEST_F(RowBufferTest, MemoryGivenBackKeepsWhatWasReadAndWritten) {
  MakeTable("Paddocks", {{"PdkID", ftInteger}, {"Name", ftString, 20}});
  Db->StartTransaction();
  for (int i = 1; i <= 2000; ++i) Exec(QStringLiteral("INSERT INTO Paddocks VALUES (%1, 'Paddock %1')").arg(i));
  auto q = Query("SELECT * FROM Paddocks ORDER BY PdkID");
  q->Open();
  Session().ReleaseMemory();
  Db->Commit();
  q->Last();
  EXPECT_EQ(q->FieldByName("Name")->AsString(), "Paddock 2000");
  q->Close();
  Session().ReleaseMemory();
  q->Open();
  EXPECT_EQ(q->RecordCount(), 2000);
  EXPECT_EQ(q->FieldByName("Name")->AsString(), "Paddock 1");
}

// A large result read in order (as a report's dataset), most of its cells in the store's file, browsed every way
// the program browses: in order and back, by record number, bookmark, search, filter and as a grid reads rows; an
// expression column typed from every value read; a row edited near the start stays edited after the others were
// read. Without the hint, every block stays in memory.
TEST_F(RowBufferTest, ALargeResultHeldMostlyInItsFileBrowsesEveryWay) {
  struct TProbe : TQuery {
    const TRowStore& Store() const { return FStore; }
  };
  MakeTable("Digits", {{"D", ftInteger}});
  for (int d = 0; d < 10; ++d) Exec(QStringLiteral("INSERT INTO Digits VALUES (%1)").arg(d));
  MakeTable("Big", {{"ID", ftInteger}, {"Name", ftString, 20}, {"Amount", ftFloat}}, {"PrimaryKey:ID:p"});
  Exec("INSERT INTO Big SELECT a.D * 10000 + b.D * 1000 + c.D * 100 + e.D * 10 + f.D + 1, 'Row ' & "
       "(a.D * 10000 + b.D * 1000 + c.D * 100 + e.D * 10 + f.D + 1), (a.D * 10000 + b.D * 1000 + c.D * 100 + "
       "e.D * 10 + f.D) / 4 FROM Digits a, Digits b, Digits c, Digits e, Digits f WHERE a.D < 4");
  constexpr int rows = 40000;  // 4 cells a record: 4096 records a block, 10 blocks
  TProbe q;
  q.SetDatabaseName(Alias);
  q.SetRequestLive(true);
  q.SetSQL("SELECT ID, Name, Amount, ID * 2 AS Twice FROM Big ORDER BY ID DESC");
  // The engine's cached pages: a result that spilled gives back those it read before its rows' entries are made.
  const auto cachedPages = [] {
    int used = 0, highest = 0;
    sqlite3_db_status(TEngine::Instance().Handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
  };
  q.Open();
  EXPECT_EQ(q.Store().SpilledBlocks(), 0);
  EXPECT_EQ(q.Store().ResidentBlocks(), 10);
  const int cachedHeld = cachedPages();
  q.Close();
  q.SetReadInOrder(true);
  q.Open();
  ASSERT_EQ(q.RecordCount(), rows);
  EXPECT_GT(q.Store().SpilledBlocks(), 0);
  EXPECT_LE(q.Store().ResidentBlocks(), TRowStore::MaxResident);
  EXPECT_LT(cachedPages(), cachedHeld / 4);
  EXPECT_EQ(q.FieldByName("Twice")->DataType(), ftInteger);
  TField* id = q.FieldByName("ID");
  const auto expectRow = [&](int recNo) {
    const int want = rows + 1 - recNo;
    ASSERT_EQ(q.RecNo(), recNo);
    ASSERT_EQ(id->AsInteger(), want);
    ASSERT_EQ(q.FieldByName("Name")->AsString(), QStringLiteral("Row %1").arg(want));
    ASSERT_EQ(q.FieldByName("Amount")->AsFloat(), (want - 1) / 4.0);
    ASSERT_EQ(q.FieldByName("Twice")->Value(), QVariant(want * 2));
  };
  int recNo = 0;
  for (q.First(); !q.Eof(); q.Next()) expectRow(++recNo);
  EXPECT_EQ(recNo, rows);
  for (q.Last(); !q.Bof(); q.Prior()) expectRow(recNo--);
  for (int at : {rows, 1, 4097, 4096, 20000}) {
    q.SetRecNo(at);
    expectRow(at);
  }
  q.SetRecNo(3);
  const TBookmark mark = q.GetBookmark();
  q.Last();
  q.GotoBookmark(mark);
  expectRow(3);
  EXPECT_TRUE(q.Locate("Name", QStringLiteral("row 12"), {loCaseInsensitive}));
  expectRow(rows + 1 - 12);
  EXPECT_TRUE(q.Locate("ID", 39999));
  expectRow(2);
  for (int row = rows - 1; row >= 0; row -= 3001)
    EXPECT_EQ(q.ValueAt(row, id).toInt(), rows - row) << "grid row " << row;

  q.SetFilter("Amount < 2");
  q.SetFiltered(true);
  EXPECT_EQ(q.RecordCount(), 8);
  EXPECT_EQ(id->AsInteger(), 8);
  q.SetFiltered(false);
  EXPECT_EQ(q.RecordCount(), rows);

  q.SetRecNo(2);
  q.Edit();
  q.FieldByName("Name")->SetAsString("Edited");
  q.Post();
  for (q.Last(); !q.Bof(); q.Prior()) {
  }
  q.SetRecNo(2);
  EXPECT_EQ(q.FieldByName("Name")->AsString(), "Edited");
  q.SetRecNo(rows);
  expectRow(rows);
  q.Close();
  q.Open();
  q.SetRecNo(2);
  EXPECT_EQ(q.FieldByName("Name")->AsString(), "Edited");
}

TEST_F(RowBufferTest, AQueryOpenedAgainFollowsChangesToItsTables) {
  MakeTable("Paddocks", {{"PdkID", ftInteger}, {"Name", ftString, 20}});
  Exec("INSERT INTO Paddocks VALUES (1, 'North')");
  auto q = Query("SELECT * FROM Paddocks");
  auto other = Query("SELECT * FROM Paddocks");
  q->Open();
  other->Open();  // the same text, open at the same time
  EXPECT_EQ(q->FieldCount(), 2);
  q->Close();

  Exec("ALTER TABLE Paddocks ADD COLUMN Area DOUBLE");
  Exec("UPDATE Paddocks SET Area = 12.5");
  q->Open();
  ASSERT_EQ(q->FieldCount(), 3);
  EXPECT_EQ(q->Field(2)->FieldName(), "Area");
  EXPECT_EQ(q->Field(2)->DataType(), ftFloat);
  EXPECT_DOUBLE_EQ(q->FieldByName("Area")->AsFloat(), 12.5);
  EXPECT_EQ(other->FieldCount(), 2);  // read before the change, and kept
  EXPECT_EQ(other->FieldByName("Name")->AsString(), "North");
  q->Close();

  // The table made again with other columns, under the same name.
  MakeTable("Paddocks", {{"Name", ftInteger}, {"Code", ftString, 5}});
  Exec("INSERT INTO Paddocks VALUES (42, 'N1')");
  q->Open();
  ASSERT_EQ(q->FieldCount(), 2);
  EXPECT_EQ(q->Field(0)->FieldName(), "Name");
  EXPECT_EQ(q->Field(0)->DataType(), ftInteger);
  EXPECT_EQ(q->Field(0)->Value(), QVariant(42));
  EXPECT_EQ(q->Field(1)->FieldName(), "Code");
  EXPECT_EQ(q->Field(1)->AsString(), "N1");
  q->Close();
  other->Close();
  other->Open();
  EXPECT_EQ(other->FieldByName("Code")->AsString(), "N1");
}

}  // namespace
