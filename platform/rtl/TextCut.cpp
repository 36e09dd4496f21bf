/*
 * Shortens text by UTF-16 units, one more when the cut would split a surrogate pair.
 */
#include "platform/rtl/TextCut.h"

namespace TextCut {

QString CutToSize(const QString &Text, int Size)
{
    if (Size <= 0 || Text.size() <= Size)
        return Text;
    return Text.left(Text.at(Size - 1).isHighSurrogate() ? Size - 1 : Size);
}

} // namespace TextCut
