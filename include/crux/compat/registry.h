#pragma once

/// \file
/// An emulated registry: a tree of keys, each of which holds named texts.
///
///     IKRegistry* registry = nullptr; // from <crux/compat/registryfactories.h>
///     _XCreateIniRegistry(u"options.ini", &registry);
///     HKEY key = nullptr;
///     if (SUCCEEDED(registry->CreateKey(registry->GetRootKey(), u"View\\Zoom", &key))) {
///         registry->SetInt(key, u"Percent", 120);
///         registry->CloseKey(key);
///     }
///     registry->Release(); // saves
///
/// There are two kinds, and each function says where they differ:
///
/// - The *tree* registry holds a whole file in memory. It matches names without regard to case and
///   lists them in the order of their making. A text that it returns is valid until its key or
///   value is changed.
/// - A *settings* registry works on a `QSettings`. It matches names exactly and lists them sorted.
///   A key exists only while some value lies below it, '/' separates keys like '\', and a value
///   name with '/' reaches into a subkey. The texts that it returns are never null: they are cut to
///   1023 units, in buffers that the next reading call overwrites.
///
/// What a registry accepts, it gives back unchanged. So a name or a text that its file format
/// cannot hold is refused with `E_INVALIDARG`, as is a null key. A null text is the empty text, and
/// every `status` may be null. `QueryInterface` always gives `E_NOTIMPL`. A registry and its keys
/// are used by one thread at a time.

#include <crux/compat/unknown.h>
#include <crux/export.h>

#include <cstddef>
#include <cstdint>

/// A key of the registry that handed it out, or one of the three roots below.
using HKEY = struct HKEY__*;

/// The roots of the system-style settings. They are not sign-extended.
///@{
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(std::uintptr_t{0x80000000}))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(std::uintptr_t{0x80000001}))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(std::uintptr_t{0x80000002}))
///@}

/// Thrown by `SetBinary` and `GetBinary`, and by nothing else.
struct CRUX_EXPORT MbxException {
    const char* message; ///< "mbx - encode error" or "mbx - decode error"
    HRESULT code;        ///< `E_INVALIDARG`
};
static_assert(sizeof(MbxException) == 16 && offsetof(MbxException, code) == 8);

struct IKRegistry : IUnknown {
    /// The root key, which is valid as long as the registry.
    virtual HKEY GetRootKey() = 0;

    /// Opens the backslash-separated `path` below `parent`, whether or not it exists yet.
    ///
    /// `E_FAIL` and a null handle for a key more than 511 levels deep. An empty path fails likewise
    /// in the tree, and names the parent in settings.
    virtual HRESULT CreateKey(HKEY parent, const WCHAR* path, HKEY* out) = 0;

    /// Opens an existing key. `E_FAIL` when there is none: the tree then stores null in `out`, and
    /// settings leave it alone.
    virtual HRESULT OpenKey(HKEY parent, const WCHAR* path, HKEY* out) = 0;

    /// Ends the use of a handle, which may be null or the root. Always `S_OK`.
    virtual HRESULT CloseKey(HKEY key) = 0;

    /// Removes a key with all that is below it.
    ///
    /// The tree gives `E_INVALIDARG` when there is none, and handles of removed keys become
    /// invalid. Settings then remove the value of that path, if any; an empty path empties
    /// `parent`.
    virtual HRESULT DeleteKey(HKEY parent, const WCHAR* path) = 0;

    /// Creates or replaces a value. The empty name is the key's default value, which INI files and
    /// the system-style settings cannot hold.
    virtual HRESULT SetString(HKEY key, const WCHAR* name, const WCHAR* data) = 0;

    /// Removes a value. The tree gives `E_INVALIDARG` when there is none; settings give `E_NOTIMPL`
    /// for the handle of `GetRootKey`.
    virtual HRESULT DeleteValue(HKEY key, const WCHAR* name) = 0;

    /// The name of the subkey at `index`. Past the last one the tree gives null and
    /// `ERROR_NO_MORE_ITEMS`, and settings give `E_INVALIDARG`.
    virtual const WCHAR* EnumKey(HKEY key, int index, HRESULT* status) = 0;

    /// The text of a value. `E_INVALIDARG` when there is none, with null from the tree and the
    /// empty text from settings. For a null key the tree leaves `status` alone.
    virtual const WCHAR* GetString(HKEY key, const WCHAR* name, HRESULT* status) = 0;

    /// The text of the value at `index`, with its name in `name` unless that is null. Ends like
    /// `EnumKey`.
    virtual const WCHAR* EnumValue(HKEY key, int index, const WCHAR** name, HRESULT* status) = 0;

    /// Writes the changes. The last `Release` does so too, and so does the end of the process while
    /// a host still holds the registry. After a failure they are kept for the next attempt.
    ///
    /// A file or stream that could not be read to its end is never written over: changes to it give
    /// `E_ACCESSDENIED`. A read-only registry keeps its changes to itself; the tree then gives
    /// `E_ACCESSDENIED` and settings give `S_OK`. A tree without changes gives `S_FALSE`.
    virtual HRESULT Save() = 0;

    /// Renames a key. `E_INVALIDARG` for the root, the key's own name or a name with a separator.
    ///
    /// The tree also refuses the name of a sibling. Settings merge the key into that sibling, give
    /// an empty key the value "default", and leave the handle on the old name.
    virtual HRESULT RenameKey(HKEY key, const WCHAR* newName) = 0;

    /// Renames a value. `E_INVALIDARG` when there is none, or for its own name.
    ///
    /// The tree also refuses the name of another value, and the root's values. Settings replace the
    /// other value.
    virtual HRESULT RenameValue(HKEY key, const WCHAR* oldName, const WCHAR* newName) = 0;

    /// Stores `value` as decimal text.
    virtual HRESULT SetInt(HKEY key, const WCHAR* name, int value) = 0;

    /// The value as a number, with the status of `GetString`; 0 when it is missing or no number.
    virtual int GetInt(HKEY key, const WCHAR* name, HRESULT* status) = 0;

    /// Stores `*length` bytes as Base64, two characters to a unit. Throws `MbxException` for a null
    /// pointer or more than 512 MiB.
    virtual HRESULT SetBinary(HKEY key, const WCHAR* name, const std::uint8_t* bytes,
                              const DWORD* length) = 0;

    /// Decodes a whole value into `buffer` and returns `buffer`; pass null to learn only `length`.
    ///
    /// The bytes come back padded with zeros to a multiple of three, and `length` counts the
    /// padding. It is left alone for a missing value, and by settings for an empty one. Throws
    /// `MbxException` for a text of odd length.
    virtual std::uint8_t* GetBinary(HKEY key, const WCHAR* name, std::uint8_t* buffer,
                                    DWORD* length, HRESULT* status) = 0;

protected:
    ~IKRegistry() = default;
};

/// What every registry implements. It adds nothing.
struct IKRegistry2 : IKRegistry {
protected:
    ~IKRegistry2() = default;
};
