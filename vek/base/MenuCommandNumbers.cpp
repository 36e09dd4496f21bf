#include "vek/base/MenuCommandNumbers.h"

#include "vek/base/Registry.h"

namespace MenuCommandNumbers {

int NumberOf(const QString &ActionName)
{
    // FNV-1a over the name's UTF-8 bytes, kept to 31 bits.
    quint32 hash = 2166136261u;
    for (const char c : ActionName.toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    const int number = int(hash & 0x7FFFFFFFu);
    return number == 0 ? 1 : number;
}

bool RunCommandNumber(int Number)
{
    const auto &run = Registry::Entry<TRunCommandNumber>();
    return run ? run(Number) : false;
}

} // namespace MenuCommandNumbers
