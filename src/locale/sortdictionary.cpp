/*
 * Orders UTF-16 code units by their position in a dictionary file of the resources.
 * loadCustomizeDict() fills one table for the whole process, and compareCustomizeDict() only looks
 * weights up in it, so loading has to come first.
 */
#include <crux/locale/sortdictionary.h>

#include <crux/runtime/i18n.h>

#include "base/files/wholefile.h"
#include "base/once.h"
#include "locale/sortdictionary_p.h"

#include <QHash>

#include <algorithm>

namespace crux::locale {
namespace {

constexpr int kCodeDigits = 4;

// The weight of a code unit is the number of the last line that names it.
QHash<ushort, int>& customizeDict()
{
    static Once<QHash<ushort, int>> weights;
    return weights.get();
}

std::optional<QByteArray> readDictionaryFile()
{
    const QString resources = i18n::getFilePath(QStringLiteral("resource"), QString());
    if (resources.isEmpty())
        return std::nullopt;
    return readWholeFile(resources + QLatin1String("/sortdict/sortdict.txt"));
}

// 0 for a line that does not begin with a code.
ushort codeOf(const QByteArray& line)
{
    // Only the first four characters count: "4E00" followed by anything gives 0x4E00.
    return QString::fromUtf8(line).leftRef(kCodeDigits).toUShort(nullptr, 16);
}

} // namespace

bool isChineseLocaleName(const QString& name)
{
    return name.startsWith(QLatin1String("zh_"));
}

void loadCustomizeDict()
{
    // A failed read leaves the table empty, so the next call tries again. Any file that was read,
    // even an empty one, yields at least one line and thus an entry.
    if (loadCustomizeDictSuccess())
        return;
    if (const std::optional<QByteArray> content = readDictionaryFile()) {
        int weight = 0;
        // Lines without a code still use up a weight; they all land under the key 0.
        for (const QByteArray& line : content->split('\n'))
            customizeDict().insert(codeOf(line), weight++);
    }
}

bool loadCustomizeDictSuccess()
{
    return !customizeDict().isEmpty();
}

int compareCustomizeDict(ushort a, ushort b)
{
    const QHash<ushort, int>& weights = customizeDict();
    // A unit that is not listed weighs 0, the same as one named only by the first line, so the two
    // compare equal. Weights 2 and 5 differ by -3, which is clamped to -1.
    const int difference = weights.value(a) - weights.value(b);
    return std::clamp(difference, -1, 1);
}

} // namespace crux::locale
