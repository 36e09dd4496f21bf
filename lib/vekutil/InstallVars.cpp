#include "lib/vekutil/InstallVars.h"

#include "lib/vekutil/InstallSupport.h"
#include "platform/rtl/Win1252.h"

#include <cstring>
#include <vector>

namespace InstallVars {

namespace {

// The slots the library may touch: those in use, never more than the host allocated.
int SlotsInUse(const TInstallVarBlock *Block)
{
    if (!Block || !Block->VarNames || !Block->VarValues || Block->NameSize <= 0 || Block->ValueSize <= 0)
        return 0;
    int count = Block->VarCount < 0 ? 0 : Block->VarCount;
    if (Block->Capacity >= 0 && count > Block->Capacity)
        count = Block->Capacity;
    return count;
}

QByteArray SlotText(const char *Slot, int Size)
{
    const void *end = std::memchr(Slot, 0, size_t(Size));
    return QByteArray(Slot, end ? qsizetype(static_cast<const char *>(end) - Slot) : qsizetype(Size));
}

// Copies the text into a slot of Size bytes, cut to Size - 1 bytes and NUL-terminated.
void PutSlot(char *Slot, int Size, const QByteArray &Text)
{
    const qsizetype length = qMin(Text.size(), qsizetype(Size - 1));
    std::memcpy(Slot, Text.constData(), size_t(length));
    std::memset(Slot + length, 0, size_t(Size - length));
}

int FindSlot(const TInstallVarBlock *Block, const QByteArray &Key)
{
    const int count = SlotsInUse(Block);
    for (int i = 0; i < count; ++i)
        if (SlotText(Block->VarNames + qsizetype(i) * Block->NameSize, Block->NameSize) == Key)
            return i;
    return -1;
}

QByteArray KeyOf(const QString &Name)
{
    return Win1252::Encode(QLatin1Char('%') + Name + QLatin1Char('%'));
}

} // namespace

QString GetInstallVar(const TInstallVarBlock *Block, const QString &Name)
{
    const int slot = FindSlot(Block, KeyOf(Name));
    if (slot < 0)
        return QString();
    return Win1252::Decode(SlotText(Block->VarValues + qsizetype(slot) * Block->ValueSize, Block->ValueSize));
}

bool SetInstallVar(TInstallVarBlock *Block, const QString &Name, const QString &Value)
{
    const QByteArray key = KeyOf(Name);
    int slot = FindSlot(Block, key);
    if (slot < 0) {
        const int used = SlotsInUse(Block);
        if (!Block || !Block->VarNames || !Block->VarValues || Block->NameSize <= 0 || Block->ValueSize <= 0
            || used >= Block->Capacity) {
            InstallSupport::ShowInstallWarning(
                QStringLiteral("The variable %1 could not be set: the installation's variable block is full.")
                    .arg(Name));
            return false;
        }
        slot = used;
        PutSlot(Block->VarNames + qsizetype(slot) * Block->NameSize, Block->NameSize, key);
        Block->VarCount = slot + 1;
    }
    PutSlot(Block->VarValues + qsizetype(slot) * Block->ValueSize, Block->ValueSize, Win1252::Encode(Value));
    return true;
}

int32_t RunWithVariables(const QStringList &Pairs, const std::function<int32_t(TInstallVarBlock *)> &Export,
                         QStringList &Changed)
{
    // Room for the variables an export may add beyond those given.
    constexpr int spareSlots = 8;
    QStringList names, values;
    int nameSize = 64, valueSize = 4096;
    for (const QString &pair : Pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        names.append(eq < 0 ? pair : pair.left(eq));
        values.append(eq < 0 ? QString() : pair.mid(eq + 1));
        nameSize = qMax(nameSize, int(Win1252::Encode(names.last()).size()) + 3);
        valueSize = qMax(valueSize, int(Win1252::Encode(values.last()).size()) + 1);
    }
    const int capacity = int(names.size()) + spareSlots;
    std::vector<char> nameSlots(size_t(capacity) * size_t(nameSize)), valueSlots(size_t(capacity) * size_t(valueSize));
    TInstallVarBlock block{};
    block.NameSize = nameSize;
    block.ValueSize = valueSize;
    block.Capacity = capacity;
    block.VarNames = nameSlots.data();
    block.VarValues = valueSlots.data();
    for (int i = 0; i < names.size(); ++i)
        SetInstallVar(&block, names.at(i), values.at(i));

    const std::vector<char> valuesBefore = valueSlots;
    const int countBefore = block.VarCount;
    const int32_t result = Export(&block);
    for (int i = 0; i < SlotsInUse(&block); ++i) {
        const size_t at = size_t(i) * size_t(valueSize);
        if (i < countBefore && std::memcmp(&valueSlots[at], &valuesBefore[at], size_t(valueSize)) == 0)
            continue;
        QString name = Win1252::Decode(SlotText(&nameSlots[size_t(i) * size_t(nameSize)], nameSize));
        if (name.size() >= 2 && name.startsWith(QLatin1Char('%')) && name.endsWith(QLatin1Char('%')))
            name = name.mid(1, name.size() - 2);
        Changed.append(name + QLatin1Char('=') + Win1252::Decode(SlotText(&valueSlots[at], valueSize)));
    }
    return result;
}

} // namespace InstallVars
