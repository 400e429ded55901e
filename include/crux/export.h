#pragma once

/// Marks what hosts may link against. Every other symbol of the library is hidden.
#define CRUX_EXPORT __attribute__((visibility("default")))
