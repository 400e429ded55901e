#pragma once

/// \file
/// The five ways to get a registry; <crux/compat/registry.h> describes the two kinds.
///
///     IKRegistry* registry = nullptr;
///     _XCreateSysRegistry(HKEY_CURRENT_USER, u"Tallowin/Rudezo/6.0/common", &registry);
///     const int zoom = registry->GetInt(registry->GetRootKey(), u"Zoom", nullptr);
///     registry->Release();
///
/// Each function stores a registry with one reference for the caller in `out`, or null when it
/// fails; running out of memory gives `E_FAIL`. All of them are thread-safe. Late in the exit, from
/// a static object's destructor once Qt has begun to destroy its globals, the settings registries
/// cannot be made: their factories give `E_FAIL`, and `_XCreateRegFileEx` tries again at the next
/// call.
///
/// Both kinds of XML file have a root element "registry" with nested "key" elements, whose
/// attribute "id" is the key's name and whose other attributes are its values. A damaged file still
/// opens, with some of its values or none.

#include <crux/compat/registry.h>
#include <crux/compat/stream.h>
#include <crux/export.h>

#include <cstdint>

extern "C" {

/// A tree registry on the XML file at `path`, which it writes in UTF-16 and replaces whole.
///
/// `E_FAIL` when the file cannot be opened, or is missing and `create` is not set. Every tenth
/// change to any tree registry of the process saves the one that was changed. The file is not
/// locked: the last save wins.
///
/// What is saved reads back as it was set. So every text is escaped as it is written, even one
/// that already looks escaped ("&amp;" stays "&amp;"), and so is a key's name in "id", which may
/// hold anything. A value's name becomes part of an attribute's name, so it is made of the name
/// characters of <crux/compat/minixml.h>, and any other is refused. Keys go at most 511 levels
/// deep, as deep as the reader follows.
///
/// A file that was not read whole, being cut short, holding a syntax error, an element after its
/// root or bytes that are no UTF-8, is never written over: its changes stay in memory, and `Save`
/// gives `E_ACCESSDENIED`. Text outside the elements, and a stray last byte after UTF-16, hold
/// nothing of the tree and do not count.
CRUX_EXPORT HRESULT _XCreateRegFileEx2(const WCHAR* path, IKRegistry** out, BOOL create,
                                       BOOL readOnly);

/// A settings registry on the XML file at `path`, which it writes in UTF-8.
///
/// `E_FAIL` when the file is missing, whatever `create` says. The same three arguments always give
/// the first answer again: the same failure, or the same registry, which is saved at exit.
///
/// A `readOnly` registry reads the file once, and never waits on it: a FIFO or device at the path
/// is a missing file. Its changes stay in a private copy.
///
/// A value name without '_' is stored with one in front, so "x" and "_x" are the same value. Names
/// and texts must be ones that XML allows.
CRUX_EXPORT HRESULT _XCreateRegFileEx(const WCHAR* path, IKRegistry** out, BOOL create,
                                      BOOL readOnly);

/// A settings registry on the XML in `stream`, in the format of `_XCreateRegFileEx`.
///
/// The stream must outlive the registry, which takes no reference to it. Without a stream the
/// registry starts empty and saves nowhere. `E_FAIL` when the stream cannot be read, or no
/// temporary file can be made. The unnamed arguments are not used.
CRUX_EXPORT HRESULT _XCreateRegistry(IStream* stream, IKRegistry** out, BOOL, BOOL readOnly,
                                     std::uint64_t, DWORD, DWORD);

/// A settings registry on the user's settings, or on the machine's for `HKEY_LOCAL_MACHINE` and
/// `HKEY_CLASSES_ROOT`.
///
/// `subkey` is "organisation/application/group/...", or the same with backslashes, and may end
/// after any part. Below the classes root it leaves out the application, which is "Classes". An
/// empty subkey stands for the organisation "tallowin", or for the group "Tallowin" of the
/// organisation "Classes". Settings that cannot be read are empty.
CRUX_EXPORT HRESULT _XCreateSysRegistry(HKEY root, const WCHAR* subkey, IKRegistry** out);

/// A settings registry on the INI file at `path`, which need not exist.
///
/// Here and in `_XCreateSysRegistry`, a change gives `E_FAIL` when the file, grown by it, would not
/// fit on the disk or under the process's limit of file sizes, or when something other than a
/// regular file is at its path. Late in the exit, a change of any settings registry gives `E_FAIL`
/// when Qt can no longer name its file, whose name is not ASCII. Another program may keep a subkey
/// in a section of its own
/// ("[K\sub]"); such subkeys are listed, renamed and deleted with their key.
CRUX_EXPORT HRESULT _XCreateIniRegistry(const WCHAR* path, IKRegistry** out);

} // extern "C"
