#pragma once

#include <crux/compat/stream.h>

#include <optional>
#include <string>
#include <string_view>

namespace crux {

struct StreamContent {
    std::string bytes;
    bool isComplete = true; ///< false when the stream gave less than its size
};

/// All that `stream` holds, or nothing when one of its calls fails or it is too large.
std::optional<StreamContent> readContent(IStream& stream);

/// Leaves `stream` holding exactly `bytes`, or returns the first failure. The stream is cut only
/// after it has taken all of them.
HRESULT replaceContent(IStream& stream, std::string_view bytes);

} // namespace crux
