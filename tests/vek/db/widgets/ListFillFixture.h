#pragma once
// A client database made from schema/ with the program-wide switches of the list fillers put back after each
// test, and readers that show a filled control's items as "text=ID" lines.

#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "tests/vek/db/GlobalFixture.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/Units.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"

#include "vek/db/FarmFilterServices.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

class TListFillFixture : public TGlobalFixture {
protected:
    // The user's farm filter as the main window keeps it: empty includes every farm, else the trimmed lower-case
    // names of the farms included.
    static void IncludeFarms(const QStringList &Farms)
    {
        Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [Farms](const QString &Farm) {
            return Farms.isEmpty() || Farms.contains(Farm.trimmed().toLower());
        };
    }
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        IncludeFarms({});
    }
    void TearDown() override
    {
        AreaInfo::OverheadPaddocksInUse = false;
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        AreaInfo::ShowPdkNumbers = false;
        PABR::ResetPABRContext();
        ListFillServices::CurrentMachOpID = 0;
        ListFillServices::SetWoolSystem(true);
        // The units fillers make the program's units list; later tests in the same process expect none.
        Units::DestroyUnitsList();
        TGlobalFixture::TearDown();
    }

    // Runs each statement; an INSERT with several rows of VALUES runs once per row (the desktop dialect has one
    // row per INSERT).
    void ExecAll(const QStringList &statements)
    {
        for (const QString &sql : statements) {
            const qsizetype values = sql.indexOf(QLatin1String(" VALUES "));
            if (!sql.startsWith(QLatin1String("INSERT")) || values < 0) {
                Exec(sql);
                continue;
            }
            const QString head = sql.left(values + 8);
            int depth = 0;
            bool quoted = false;
            qsizetype start = -1;
            for (qsizetype i = values + 8; i < sql.size(); ++i) {
                const QChar c = sql.at(i);
                if (c == QLatin1Char('\'') && depth > 0)
                    quoted = !quoted;
                else if (!quoted && c == QLatin1Char('(') && depth++ == 0)
                    start = i;
                else if (!quoted && c == QLatin1Char(')') && --depth == 0)
                    Exec(head + sql.mid(start, i - start + 1));
            }
        }
    }

    static void FreeAll(QObject *control) { Global::ClearList(control, false, true); }

    // An ID slot as text; an attached TIntegerIDValue shows as "#ID", an empty slot as "-".
    static QString SlotText(void *slot)
    {
        if (!slot)
            return QStringLiteral("-");
        if (TListObject::IsLive(slot)) {
            if (auto *v = dynamic_cast<TIntegerIDValue *>(static_cast<TListObject *>(slot)))
                return QStringLiteral("#") + QString::number(v->ID);
            return QStringLiteral("obj");
        }
        return QString::number(Global::SlotID(slot));
    }

    // "text=ID" per item; outline children are indented by two blanks per level below the top.
    static QStringList Items(QObject *control)
    {
        QStringList out;
        if (auto *outline = dynamic_cast<TMultiOutline *>(control)) {
            for (int i = 1; i <= outline->ItemCount(); ++i) {
                TOutlineNode *n = outline->Items(i);
                out << QString(2 * (n->Level() - 1), QLatin1Char(' ')) + n->Text + QLatin1Char('=') + SlotText(n->Data);
            }
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text() + QLatin1Char('=') + SlotText(Global::ItemObject(list->item(i)));
        } else if (auto *mapped = qobject_cast<TwwDBComboBox *>(control); mapped && mapped->MapList()) {
            for (int i = 0; i < mapped->count(); ++i)
                out << mapped->itemText(i) + QStringLiteral("=v") + mapped->MappedValue(i);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i) + QLatin1Char('=') + SlotText(Global::ItemObject(combo, i));
        } else if (auto *tree = qobject_cast<QTreeWidget *>(control)) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                int depth = 0;
                for (auto *p = (*it)->parent(); p; p = p->parent())
                    ++depth;
                out << QString(2 * depth, QLatin1Char(' ')) + (*it)->text(0) + QLatin1Char('=') +
                           SlotText(Global::ItemObject(*it));
            }
        } else if (auto *grid = qobject_cast<TStringGrid *>(control)) {
            for (int row = 1; row < grid->RowCount(); ++row)
                out << grid->Cells(0, row) + QLatin1Char('=') + SlotText(Global::GridObject(grid, 0, row));
        }
        return out;
    }

    // The items' texts without their objects.
    static QStringList Texts(QObject *control)
    {
        QStringList texts;
        for (const QString &item : Items(control))
            texts << item.section(QLatin1Char('='), 0, 0);
        return texts;
    }
    static QStringList Items(const TStringList &list)
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Strings(i) + QLatin1Char('=') + SlotText(list.Objects(i));
        return out;
    }
};
