#pragma once
// The exceptions of the machinery and project objects: a name or code already in use, a field value that breaks a
// rule, and a row that others still use. DataObject points at the business object concerned, or is null; it does
// not own it and is valid only while the caller's object lives.

#include "platform/rtl/SysUtils.h"

class ERecordExists : public Exception {
public:
    ERecordExists() : Exception(QString()) {}
    explicit ERecordExists(const QString &Message) : Exception(Message) {}
    const void *DataObject = nullptr;
};

class EValidationError : public Exception {
public:
    EValidationError(const QString &Message, const void *Object) : Exception(Message), DataObject(Object) {}
    const void *DataObject = nullptr;
};

class ERecordHasAssociatedRecords : public Exception {
public:
    explicit ERecordHasAssociatedRecords(const void *Object)
        : Exception(QStringLiteral("The record has associated records")), DataObject(Object)
    {
    }
    const void *DataObject = nullptr;
};
