#pragma once
// Attribute lists handed to StartElement.

#include "lib/ovxml/XMLSAXI.h"

#include <QHash>
#include <QList>
#include <QString>

class TSAXAttribute {
public:
    TSAXAttribute(const QString &name, const QString &value, TSAXAttributeType attrType = atCData)
        : Name(name), Value(value), AttrType(attrType)
    {
    }
    TSAXAttribute(const QString &name, QString &&value, TSAXAttributeType attrType = atCData)
        : Name(name), Value(std::move(value)), AttrType(attrType)
    {
    }
    QString Name;
    QString Value;
    TSAXAttributeType AttrType;
};

// Attributes in the order added. A lookup by a name the list does not hold raises the list's index error;
// there is no empty default.
class TSAXAttributeList : public ISAXAttributeList {
public:
    void Add(const TSAXAttribute &attribute)
    {
        FItems.append(attribute);
        FIndex.clear();
    }
    void Add(TSAXAttribute &&attribute)
    {
        FItems.append(std::move(attribute));
        FIndex.clear();
    }
    void Clear()
    {
        FItems.clear();
        FIndex.clear();
    }
    // The attribute at Index, which is at most the length: one there is replaced, so that a parser handing over
    // element after element keeps the items of the one before; Truncate then drops what is left of them.
    void Put(int index, const QString &name, QString &&value, TSAXAttributeType attrType = atCData)
    {
        FIndex.clear();
        if (index < FItems.size()) {
            TSAXAttribute &a = FItems[index];
            if (!a.Name.isSharedWith(name))
                a.Name = name;
            a.Value = std::move(value);
            a.AttrType = attrType;
        } else {
            FItems.append(TSAXAttribute(name, std::move(value), attrType));
        }
    }
    void Truncate(int count)
    {
        if (count < FItems.size()) {
            FItems.remove(count, FItems.size() - count);
            FIndex.clear();
        }
    }

    int Length() const override { return int(FItems.size()); }
    QString Name(int index) const override { return Item(index).Name; }
    QString Value(int index) const override { return Item(index).Value; }
    TSAXAttributeType AttrType(int index) const override { return Item(index).AttrType; }
    QString ValueByName(const QString &name) const override { return FindAttribute(name).Value; }
    TSAXAttributeType AttrTypeByName(const QString &name) const override { return FindAttribute(name).AttrType; }
    QString Value(const QString &name) const { return ValueByName(name); }
    TSAXAttributeType AttrType(const QString &name) const { return AttrTypeByName(name); }

    // Names compare without regard to case; the first of a name is found. Long lists are looked up through a
    // hash of the case-folded names, made on the first look-up.
    const TSAXAttribute &FindAttribute(const QString &name) const;

private:
    const TSAXAttribute &Item(int index) const;
    QList<TSAXAttribute> FItems;
    mutable QHash<QString, int> FIndex;
};
