#pragma once

// Bounds that more than one reader of outside bytes keeps.

namespace crux {

/// How many levels of elements, of registry keys, or of values inside values may lie inside one
/// another. Qt's DOM, its reader of serialised values and our own tree walks are recursive, so a
/// deeper file would overflow the stack.
constexpr int kMaxNestingDepth = 512;

} // namespace crux
