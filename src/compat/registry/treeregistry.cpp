/*
 * Serves keys and values from a tree in memory, turning handles straight into node addresses.
 * Paths go through FindKey, which walks or builds one level at a time, and names match in any
 * case. Each change is followed by SetModified, where the subclass can save. Strings handed out
 * point into the nodes, so they may not be used after that node changes or goes, and a handle dies
 * with its key or an ancestor of it.
 */
#include "compat/registry/treeregistry.h"

#include "base/comobject.h"
#include "compat/registry/xmlformat.h"

#include <algorithm>

namespace crux {
namespace {

constexpr WCHAR kSeparator = u'\\';

KRegKey* keyOf(HKEY handle)
{
    return reinterpret_cast<KRegKey*>(handle);
}

// A null name therefore means the value with the empty name.
std::u16string_view textOf(const WCHAR* text)
{
    return text ? text : u"";
}

// The first key or value of that name in any case, or null.
template <typename Item>
Item* findNamed(const std::vector<std::unique_ptr<Item>>& items, std::u16string_view name)
{
    const QStringView sought(name.data(), name.size());
    for (const auto& item : items) {
        if (item->name.size() == name.size()
            && sought.compare(QStringView(item->name), Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

// The item must be in the vector, since erasing the end iterator is undefined. It is destroyed
// here.
template <typename Item>
void erase(std::vector<std::unique_ptr<Item>>& items, const Item* item)
{
    items.erase(std::find_if(items.begin(), items.end(),
                             [item](const auto& owned) { return owned.get() == item; }));
}

template <typename Item>
const Item* enumerate(const std::vector<std::unique_ptr<Item>>* items, int index, HRESULT* status)
{
    // A negative index turns into a huge unsigned number and fails here like one past the end.
    const bool exists = items && static_cast<std::size_t>(index) < items->size();
    setOptional(status, exists ? S_OK : items ? ERROR_NO_MORE_ITEMS : E_INVALIDARG);
    return exists ? (*items)[index].get() : nullptr;
}

} // namespace

// One leading backslash is skipped. Any other makes a component, if only an empty one.
KRegKey* KRegistry::FindKey(KRegKey& start, std::u16string_view path, bool create)
{
    if (path.empty())
        return nullptr;
    if (path.front() == kSeparator)
        path.remove_prefix(1);
    // Counted up front because an empty rest is not yet the end: "a\" has two levels, the second a
    // key with an empty name.
    const auto levels = 1 + std::count(path.begin(), path.end(), kSeparator);
    // Checked before the walk, so a path that is too deep creates none of its keys.
    if (start.depth + levels > kMaxKeyDepth)
        return nullptr;

    KRegKey* key = &start;
    for (auto remaining = levels; key && remaining > 0; --remaining) {
        const std::u16string_view name = path.substr(0, path.find(kSeparator));
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        KRegKey* child = findNamed(key->children, name);
        if (!child && create) {
            child = &key->addChild(name);
            SetModified();
        }
        key = child;
    }
    return key;
}

HRESULT KRegistry::openPath(HKEY parent, const WCHAR* path, bool create, HKEY* out)
{
    if (!parent || !out)
        return E_INVALIDARG;
    *out = reinterpret_cast<HKEY>(FindKey(*keyOf(parent), textOf(path), create));
    return *out ? S_OK : E_FAIL;
}

HKEY KRegistry::GetRootKey()
{
    return reinterpret_cast<HKEY>(&m_root);
}

HRESULT KRegistry::CreateKey(HKEY parent, const WCHAR* path, HKEY* out)
{
    return openPath(parent, path, true, out);
}

HRESULT KRegistry::OpenKey(HKEY parent, const WCHAR* path, HKEY* out)
{
    return openPath(parent, path, false, out);
}

// A handle owns and counts nothing, so the key and its other handles stay usable.
HRESULT KRegistry::CloseKey(HKEY)
{
    return S_OK;
}

HRESULT KRegistry::DeleteKey(HKEY parent, const WCHAR* path)
{
    const KRegKey* const key = parent ? FindKey(*keyOf(parent), textOf(path), false) : nullptr;
    if (!key)
        return E_INVALIDARG;
    // A found key lies at least one level below the handle passed in, so it has a parent; the root
    // cannot be reached here.
    erase(key->parent->children, key);
    SetModified();
    return S_OK;
}

HRESULT KRegistry::SetString(HKEY key, const WCHAR* name, const WCHAR* data)
{
    // Only the name is checked: it becomes part of an XML attribute name, while the data is
    // escaped when written.
    if (!key || !xmlformat::canHoldValueName(textOf(name)))
        return E_INVALIDARG;
    if (KRegValue* const value = findNamed(keyOf(key)->values, textOf(name)))
        value->data = textOf(data);
    else
        keyOf(key)->addValue(textOf(name), textOf(data));
    SetModified();
    return S_OK;
}

HRESULT KRegistry::DeleteValue(HKEY key, const WCHAR* name)
{
    const KRegValue* const value = key ? findNamed(keyOf(key)->values, textOf(name)) : nullptr;
    if (!value)
        return E_INVALIDARG;
    erase(keyOf(key)->values, value);
    SetModified();
    return S_OK;
}

const WCHAR* KRegistry::EnumKey(HKEY key, int index, HRESULT* status)
{
    const KRegKey* const child = enumerate(key ? &keyOf(key)->children : nullptr, index, status);
    return child ? child->name.c_str() : nullptr;
}

const WCHAR* KRegistry::GetString(HKEY key, const WCHAR* name, HRESULT* status)
{
    if (!key)
        return nullptr;
    const KRegValue* const value = findNamed(keyOf(key)->values, textOf(name));
    setOptional(status, value ? S_OK : E_INVALIDARG);
    return value ? value->data.c_str() : nullptr;
}

const WCHAR* KRegistry::EnumValue(HKEY key, int index, const WCHAR** name, HRESULT* status)
{
    const KRegValue* const value = enumerate(key ? &keyOf(key)->values : nullptr, index, status);
    if (!value)
        return nullptr;
    setOptional(name, value->name.c_str());
    return value->data.c_str();
}

// The key itself is among the siblings searched, so a new name that differs only in case is
// refused. The root is ruled out before its missing parent would be read.
HRESULT KRegistry::RenameKey(HKEY key, const WCHAR* newName)
{
    // No path could reach a name with a separator.
    if (!key || key == GetRootKey() || !newName || QStringView(newName).contains(kSeparator)
        || findNamed(keyOf(key)->parent->children, newName))
        return E_INVALIDARG;
    keyOf(key)->name = newName;
    SetModified();
    return S_OK;
}

HRESULT KRegistry::RenameValue(HKEY key, const WCHAR* oldName, const WCHAR* newName)
{
    if (!key || key == GetRootKey() || !xmlformat::canHoldValueName(textOf(newName)))
        return E_INVALIDARG;
    KRegValue* const value = findNamed(keyOf(key)->values, textOf(oldName));
    if (!value || findNamed(keyOf(key)->values, textOf(newName)))
        return E_INVALIDARG;
    value->name = textOf(newName);
    SetModified();
    return S_OK;
}

// The buffer comes back even when no value was found and nothing was written to it. With a null
// buffer the call only reports the length, which tells how large a buffer to pass.
std::uint8_t* KRegistry::GetBinary(HKEY key, const WCHAR* name, std::uint8_t* buffer, DWORD* length,
                                   HRESULT* status)
{
    if (const WCHAR* const text = GetString(key, name, status))
        decodeBinary(text, buffer, length);
    return buffer;
}

} // namespace crux
