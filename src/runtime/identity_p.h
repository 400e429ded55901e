#pragma once

namespace crux {

/// Lets the next `init` store a new identity. The strings stay until then.
void markUninitialised();

} // namespace crux
