#include "base/owncopy.h"

#include <QStringList>

namespace crux {
namespace {

// A literal's data is static, and raw data is owned by no one: neither has room of its own.
template <typename Data>
bool isBorrowed(const Data* data)
{
    return data->ref.isStatic() || data->alloc == 0;
}

template <typename Container>
Container ownCopies(Container items)
{
    for (auto& item : items)
        item = ownCopy(item);
    return items;
}

template <typename Map>
Map ownCopiesOfMap(const Map& map)
{
    Map copied;
    for (auto item = map.cbegin(); item != map.cend(); ++item)
        copied.insert(ownCopy(item.key()), ownCopy(item.value()));
    return copied;
}

} // namespace

QString ownCopy(const QString& text)
{
    if (text.isNull() || !isBorrowed(const_cast<QString&>(text).data_ptr()))
        return text;
    return text.isEmpty() ? QString::fromLatin1("") : QString(text.constData(), text.size());
}

QByteArray ownCopy(const QByteArray& bytes)
{
    if (bytes.isNull() || !isBorrowed(const_cast<QByteArray&>(bytes).data_ptr()))
        return bytes;
    return bytes.isEmpty() ? QByteArray("") : QByteArray(bytes.constData(), bytes.size());
}

QVariant ownCopy(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QString:
        return ownCopy(value.toString());
    case QMetaType::QByteArray:
        return ownCopy(value.toByteArray());
    case QMetaType::QStringList:
        return ownCopies(value.toStringList());
    case QMetaType::QVariantList:
        return ownCopies(value.toList());
    case QMetaType::QVariantMap:
        return ownCopiesOfMap(value.toMap());
    case QMetaType::QVariantHash:
        return ownCopiesOfMap(value.toHash());
    default:
        return value;
    }
}

} // namespace crux
