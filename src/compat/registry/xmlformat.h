#pragma once

// The file of the tree registry: UTF-16 after a byte-order mark, with tabs for indentation.
//
//     <?xml version="1.0" encoding="unicode" standalone="no" ?>
//     <registry _Top="1">
//         <key id="Tools" _Path="/tmp" _="the default value" />
//     </registry>
//
// The reader also takes UTF-8, and makes a key of any element.

#include "compat/registry/keytree.h"

#include <string_view>

namespace crux::xmlformat {

/// Whether a value can have this name, which becomes part of an attribute's name. Key names and
/// data may hold anything.
bool canHoldValueName(std::u16string_view name);

/// Adds what the file `bytes` holds to the empty `root`. `S_FALSE` when the file is damaged and
/// some of it may be missing from the tree; `E_FAIL` when memory ran out.
HRESULT read(std::string_view bytes, KRegKey& root);

/// The units of the file for the tree at `root`, mark included.
std::u16string write(const KRegKey& root);

} // namespace crux::xmlformat
