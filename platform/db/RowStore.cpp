#include "platform/db/RowStore.h"

#include <QStringDecoder>

QVariant TRowStore::Value(int rec, int col) const {
  const TCell& c = Cell(rec, col);
  switch (c.Kind) {
    case Int32: return int(c.I);
    case Int64: return qint64(c.I);
    case Bool: return c.I != 0;
    case Double: return c.D;
    case Text: return QString(reinterpret_cast<const QChar*>(FChars.data() + c.Off), qsizetype(c.Len));
    case Bytes: return QByteArray(FBytes.data() + c.Off, qsizetype(c.Len));
    default: return QVariant();
  }
}

void TRowStore::SetUtf8(int rec, int col, const char* utf8, qsizetype len) {
  const size_t off = FChars.size();
  FChars.resize(off + size_t(len));  // UTF-16 never needs more units than UTF-8 has bytes
  char16_t* out = FChars.data() + off;
  qsizetype n = 0;
  while (n < len && static_cast<unsigned char>(utf8[n]) < 0x80) {
    out[n] = char16_t(utf8[n]);
    ++n;
  }
  if (n < len) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* end = decode.appendToBuffer(reinterpret_cast<QChar*>(out + n), QByteArrayView(utf8 + n, len - n));
    n = reinterpret_cast<const char16_t*>(end) - out;
  }
  FChars.resize(off + size_t(n));
  TCell& c = Put(rec, col, Text);
  c.Off = off;
  c.Len = quint32(n);
}

void TRowStore::SetText(int rec, int col, const QString& v) {
  const size_t off = FChars.size();
  FChars.insert(FChars.end(), reinterpret_cast<const char16_t*>(v.utf16()),
                reinterpret_cast<const char16_t*>(v.utf16()) + v.size());
  TCell& c = Put(rec, col, Text);
  c.Off = off;
  c.Len = quint32(v.size());
}

void TRowStore::SetBytes(int rec, int col, const char* data, qsizetype len) {
  const size_t off = FBytes.size();
  FBytes.insert(FBytes.end(), data, data + len);
  TCell& c = Put(rec, col, Bytes);
  c.Off = off;
  c.Len = quint32(len);
}

void TRowStore::Set(int rec, int col, const QVariant& v) {
  if (v.isNull()) return SetNull(rec, col);
  switch (v.typeId()) {
    case QMetaType::Int: return SetInt32(rec, col, v.toInt());
    case QMetaType::LongLong: return SetInt64(rec, col, v.toLongLong());
    case QMetaType::Bool: return SetBool(rec, col, v.toBool());
    case QMetaType::Double: return SetDouble(rec, col, v.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return SetBytes(rec, col, b.constData(), b.size());
    }
    default: return SetText(rec, col, v.toString());
  }
}
