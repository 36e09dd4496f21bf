#include "lib/kestrabase/forms/KestrabaseGlobal.h"

#include "lib/kestrabase/forms/KestrabaseInputs.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QTreeWidget>

namespace KestrabaseGlobal {

void FillObject(QObject *Target, const QString &SQL, const QString &DisplayField, const QString &ValueField,
                bool MappedValues)
{
    TovQuery query;
    query.SetName(QStringLiteral("qryFill"));
    MakeDatabaseNameResolvable();
    query.SetDatabaseName(gDatabaseName);
    query.SetSQL(SQL);
    FillObject(Target, query, DisplayField, ValueField, MappedValues);
}

void FillObject(QObject *Target, TDataSet &DataSet, const QString &DisplayField, const QString &ValueField,
                bool MappedValues)
{
    auto *outline = dynamic_cast<TMultiOutline *>(Target);
    auto *list = qobject_cast<QListWidget *>(Target);
    auto *combo = qobject_cast<QComboBox *>(Target);
    if (!outline && !list && !combo)
        throw Exception(QStringLiteral("Fill Object : Unknown Object Type"));
    CloseTb(&DataSet);
    OpenTb(&DataSet);
    if (outline) {
        outline->BeginUpdate();
        outline->Clear();
    } else if (list) {
        list->clear();
    } else {
        combo->clear();
    }
    if (DataSet.Active()) {
        TField *display = DataSet.FieldByName(DisplayField);
        TField *value = ValueField.isEmpty() ? nullptr : DataSet.FieldByName(ValueField);
        int extent = 0;
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            const QString text = display->AsString();
            const int id = value ? value->AsInteger() : 0;
            if (outline) {
                outline->AddObject(0, text, reinterpret_cast<void *>(quintptr(id)));
            } else if (list) {
                auto *item = new QListWidgetItem(text, list);
                if (value)
                    item->setData(Qt::UserRole, id);
                // The scroll extent follows the widest text.
                const int width = list->fontMetrics().horizontalAdvance(text);
                if (width > extent + 10)
                    extent = width + 10;
            } else if (MappedValues && value) {
                combo->addItem(text, value->AsString());
            } else {
                combo->addItem(text, value ? QVariant(id) : QVariant());
            }
        }
        if (list)
            list->setProperty("HorizontalExtent", extent);
    }
    if (outline)
        outline->EndUpdate();
}

bool Clearlist(TStringList *&List, bool FreeIt, bool FreeObjects)
{
    if (!List)
        return false;
    try {
        if (FreeObjects)
            ClearObjects(List);
        List->Clear();
    } catch (const std::exception &e) {
        const auto *ours = dynamic_cast<const Exception *>(&e);
        throw Exception(QStringLiteral("ClearList()\n\n") + (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
    if (FreeIt) {
        delete List;
        List = nullptr;
    }
    return true;
}

bool Clearlist(QObject *&Object, bool FreeIt, bool FreeObjects)
{
    auto *outline = dynamic_cast<TMultiOutline *>(Object);
    auto *list = qobject_cast<QListWidget *>(Object);
    auto *grid = qobject_cast<TStringGrid *>(Object);
    auto *combo = qobject_cast<QComboBox *>(Object);
    auto *tree = qobject_cast<QTreeWidget *>(Object);
    if (!outline && !list && !grid && !combo && !tree)
        return false;
    try {
        if (FreeObjects)
            ClearObjects(Object);
        if (outline)
            outline->Clear();
        else if (list)
            list->clear();
        else if (combo)
            combo->clear();
        else if (tree)
            tree->clear();
        else
            for (int r = 1; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    grid->SetCells(c, r, QString());
    } catch (const std::exception &e) {
        const auto *ours = dynamic_cast<const Exception *>(&e);
        throw Exception(QStringLiteral("ClearList()\n\n") + (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
    if (FreeIt) {
        delete Object;
        Object = nullptr;
    }
    return true;
}

void ClearObjects(TStringList *List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i)
        List->SetObjects(i, nullptr);
}

void ClearObjects(QObject *Object)
{
    try {
        if (auto *outline = dynamic_cast<TMultiOutline *>(Object)) {
            for (int i = 1; i <= outline->ItemCount(); ++i)
                outline->Items(i)->Data = nullptr;
        } else if (auto *list = qobject_cast<QListWidget *>(Object)) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setData(Qt::UserRole, QVariant());
        } else if (auto *combo = qobject_cast<QComboBox *>(Object)) {
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemData(i, QVariant());
        } else if (auto *grid = qobject_cast<TStringGrid *>(Object)) {
            for (int r = 0; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    grid->SetObjects(c, r, nullptr);
        } else if (auto *tree = qobject_cast<QTreeWidget *>(Object)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                (*it)->setData(0, Qt::UserRole, QVariant());
        }
    } catch (const std::exception &e) {
        const auto *ours = dynamic_cast<const Exception *>(&e);
        throw Exception(QStringLiteral("ClearObjects()\n\n") +
                        (ours ? ours->Message() : QString::fromLocal8Bit(e.what())));
    }
}

bool GetKestrabasePassword()
{
    QString typed;
    if (!KestrabaseInputs::AskUserProperLenPassword(QStringLiteral("Enter Password"), typed, 10,
                                                    QCoreApplication::applicationName(),
                                                    QStringLiteral("Password :"), true, false))
        return false;
    return PasswordMatches(typed);
}

} // namespace KestrabaseGlobal
