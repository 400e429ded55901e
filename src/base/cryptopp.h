#pragma once

// Crypto++ sets itself up in static initialisers: it looks at the processor, picks its big-number
// routines and, through <iostream>, builds the C++ library's locales. Run at load, that touches
// more than half a megabyte of pages in every process that loads libcrux.so, most of which never
// enciphers. So the link of libcrux.so gathers those initialisers into a table of their own instead
// of the ones that the loader runs (src/layout.ld.in), and every use of Crypto++ runs them first:
//
//     prepareCryptoPP();
//     CryptoPP::CRC32 crc;

namespace crux {

/// Runs Crypto++'s static initialisers once, if the link held them back. Any thread may call it.
void prepareCryptoPP();

} // namespace crux
